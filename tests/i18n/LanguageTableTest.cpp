/*
 * Checks the built-in English language table and the functions that fill and read a LanguageTable.
 * The fixture loads the built-in table before each test. The free tests build a table by hand,
 * calling BeginGroup before SetText, since a SetText with no current group stores nothing. The
 * tests show that group names and keys are stored upper-cased, that lookups read only the main
 * group, and that a missing or empty text yields TextNotFound. A parameterised table lists which
 * backslash sequences UnescapeText resolves and which it leaves as they are.
 */
#include "i18n/LanguageTable.h"

#include "platform/system/TextCase.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

class BuiltInLanguageTest : public ::testing::Test {
protected:
    // Each test gets a freshly loaded table, so edits made by one test never reach another.
    void SetUp() override { LoadBuiltInLanguage(table); }
    LanguageTable table;
};

// The keys of 1.00, in their order: every language file of 1.00 holds them. Keys added since are marked as such.
constexpr std::u16string_view FirstReleaseKeys[] = {
    u"optRequired", u"optAllowed", u"digits",     u"upper",       u"lower",   u"special", u"length",  u"chars",
    u"max",         u"equal",      u"seq",        u"new",         u"copy",    u"for",     u"seconds", u"f1",
    u"clip",        u"errIniFind", u"errIniRead", u"errIniWrite", u"errCopy", u"errHelp"};

TEST_F(BuiltInLanguageTest, HoldsOneGroupWithAllItsKeysFromTheFirstReleaseAndTheLaterOnes) {
    ASSERT_EQ(table.Groups.size(), 1u);
    const auto& [name, texts] = *table.Groups.begin();
    EXPECT_EQ(name, u"WINMAIN");
    // The two pairs not counted are the group pair at the front and the end pair at the back. A
    // key that appeared twice would collapse into one map entry and leave the count one short.
    EXPECT_EQ(texts.size(), BuiltInEnglishTable().size() - 2) << "every pair but the two markers, no key twice";
    for (std::u16string_view key : FirstReleaseKeys) {
        // The group stores keys upper-cased, so the raw first-release key is upper-cased before it
        // is counted.
        EXPECT_EQ(texts.count(UpperCaseText(key)), 1u) << std::string(key.begin(), key.end());
    }
    EXPECT_NE(LookupText(table, u"errClear"), TextNotFound); // one of the later keys
}

// Every key of the built-in table has a text: a key without one would show the marker in English.
TEST_F(BuiltInLanguageTest, EveryKeyHasAText) {
    const auto pairs = BuiltInEnglishTable();
    // This guard keeps pairs.size() - 2 from wrapping around on a table with fewer than two pairs.
    ASSERT_GE(pairs.size(), 2u);
    // subspan(1, size - 2) skips the leading group pair and the trailing end pair, leaving only
    // text pairs.
    for (const BuiltInText& pair : pairs.subspan(1, pairs.size() - 2)) {
        SCOPED_TRACE(std::string(pair.Key.begin(), pair.Key.end()));
        EXPECT_FALSE(pair.Text.empty());
        EXPECT_NE(LookupText(table, pair.Key), TextNotFound);
        // The table holds each text with its backslash sequences resolved, so the expected value
        // is the unescaped raw text.
        EXPECT_EQ(LookupText(table, pair.Key), UnescapeText(pair.Text));
    }
}

// The keys of 1.00 come first and are the only ones marked as from the first release: a key added later and
// marked as from 1.00 would show the marker in every older language file instead of its English text. The plural
// forms come last, and they are exactly the keys that end in a form's suffix.
TEST_F(BuiltInLanguageTest, OnlyTheKeysOfTheFirstReleaseAreMarkedAsSuch) {
    const auto pairs = BuiltInEnglishTable();
    std::size_t index = 0;
    bool formSeen = false;
    for (const BuiltInText& pair : pairs.subspan(1, pairs.size() - 2)) {
        // Age is decided by position: the first 22 pairs must be exactly FirstReleaseKeys, in
        // order.
        const bool firstRelease = index < std::size(FirstReleaseKeys);
        const bool form = pair.Key.ends_with(u"_one") || pair.Key.ends_with(u"_few") || pair.Key.ends_with(u"_many");
        // formSeen latches once the first form key appears. From then on every pair is expected to
        // be PluralForm, so an ordinary key placed after the forms fails the check below.
        formSeen = formSeen || form;
        SCOPED_TRACE(std::string(pair.Key.begin(), pair.Key.end()));
        // The expected age is chosen by a worked rule: index 5 gives FirstRelease; a later
        // "clip_one" gives PluralForm; a later key that comes before any form gives AddedLater.
        EXPECT_EQ(pair.Age, firstRelease ? TextAge::FirstRelease
                            : formSeen   ? TextAge::PluralForm
                                         : TextAge::AddedLater);
        // This ties the age to the suffix in both directions: a form key must be PluralForm, and a
        // PluralForm must end in _one, _few or _many.
        EXPECT_EQ(form, pair.Age == TextAge::PluralForm);
        if (firstRelease) {
            EXPECT_EQ(pair.Key, FirstReleaseKeys[index]);
        }
        ++index;
    }
}

TEST_F(BuiltInLanguageTest, TableIsFramedByGroupAndEndPairs) {
    const auto pairs = BuiltInEnglishTable();
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs.front().Key, u"_GROUP_");
    EXPECT_EQ(pairs.front().Text, u"WinMain");
    EXPECT_EQ(pairs.back().Key, u"_END_");
    EXPECT_TRUE(pairs.back().Text.empty());
    for (const BuiltInText& pair : pairs.subspan(1, pairs.size() - 2)) {
        // Any group or end marker inside the table would start a second group or cut the table
        // short.
        EXPECT_NE(pair.Key, GroupMarkerKey) << "one group only";
        EXPECT_NE(pair.Key, EndMarkerKey) << "the end marker ends the table";
    }
}

TEST_F(BuiltInLanguageTest, ErrIniFindHasThreeLineFeedsAndItsPlaceholder) {
    const std::u16string text = LookupText(table, u"errIniFind");
    // The three line feeds come from the three \n sequences in the raw text, which are resolved to
    // real line feeds when the table is loaded.
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 3);
    EXPECT_EQ(text, u"INI file\n%s\nnot found.\nThe file is created automatically on exiting the program.");
    EXPECT_NE(LookupText(table, u"clip").find(u"%s"), std::u16string::npos);
}

TEST_F(BuiltInLanguageTest, LookupIgnoresTheCaseOfTheKey) {
    const std::u16string expected = u"Error reading INI file.";
    for (const char16_t* key : {u"errIniRead", u"ERRINIREAD", u"errinireAD", u"eRrInIrEaD"})
        EXPECT_EQ(LookupText(table, key), expected);
}

TEST_F(BuiltInLanguageTest, MissingOrEmptyTextGivesTheMarker) {
    EXPECT_EQ(LookupText(table, u"noSuchKey"), TextNotFound);
    // Keys are compared in full, so a trailing blank makes a different key.
    EXPECT_EQ(LookupText(table, u"errIniRead "), TextNotFound); // spaces are significant
    // A lower-case name reaches the same upper-cased main group, so this SetText replaces the
    // loaded text of "digits".
    BeginGroup(table, u"winmain");
    SetText(table, u"digits", u"");
    // An empty stored text is answered with the marker, just like an absent key.
    EXPECT_EQ(LookupText(table, u"digits"), TextNotFound);
}

TEST(LanguageTableTest, EmptyTableAnswersWithTheMarker) {
    const LanguageTable table;
    // The marker is spelled out here so that any change to its text is noticed.
    EXPECT_EQ(LookupText(table, u"digits"), std::u16string(u"##### String not found! #####"));
}

TEST(LanguageTableTest, OnlyTheMainGroupIsRead) {
    LanguageTable table;
    BeginGroup(table, u"Other");
    SetText(table, u"digits", u"Ziffern");
    // Only the main group is searched, so texts stored under any other group are never found.
    EXPECT_EQ(LookupText(table, u"digits"), TextNotFound);
}

TEST(LanguageTableTest, BeginGroupOnAnExistingGroupEmptiesIt) {
    LanguageTable table;
    BeginGroup(table, u"WinMain");
    SetText(table, u"digits", u"Digits");
    BeginGroup(table, u"Other");
    // Reopening the main group, even under a different case, clears everything stored in it
    // before.
    BeginGroup(table, u"WINMAIN");
    EXPECT_TRUE(table.Groups.at(u"WINMAIN").empty());
    EXPECT_EQ(LookupText(table, u"digits"), TextNotFound);
}

TEST(LanguageTableTest, SetTextTwiceKeepsTheSecondText) {
    LanguageTable table;
    BeginGroup(table, u"WinMain");
    SetText(table, u"new", u"first");
    SetText(table, u"NEW", u"second");
    EXPECT_EQ(LookupText(table, u"New"), u"second");
    // Both spellings map to the one upper-cased key, so the second SetText overwrites the first
    // instead of adding an entry.
    EXPECT_EQ(table.Groups.at(u"WINMAIN").size(), 1u);
}

TEST(LanguageTableTest, SetTextWithoutGroupStoresNothing) {
    LanguageTable table;
    // No BeginGroup has run, so there is no current group and the text is dropped.
    SetText(table, u"digits", u"Digits");
    EXPECT_TRUE(table.Groups.empty());
}

TEST(LanguageTableTest, ClearRemovesGroupsAndTheCurrentGroup) {
    LanguageTable table;
    LoadBuiltInLanguage(table);
    Clear(table);
    EXPECT_TRUE(table.Groups.empty());
    EXPECT_FALSE(table.CurrentGroup.has_value());
    // Clear resets CurrentGroup, so this SetText is dropped as well.
    SetText(table, u"digits", u"Digits");
    EXPECT_TRUE(table.Groups.empty());
}

TEST(LanguageTableTest, NamesAreUpperCasedBeyondAscii) {
    LanguageTable table;
    BeginGroup(table, u"gr\u00fc\u00dfe");
    SetText(table, u"\u00e4rger", u"x");
    // Upper-casing goes beyond ASCII: ü becomes Ü and ä becomes Ä, while ß is kept.
    ASSERT_EQ(table.Groups.count(u"GR\u00dc\u00dfE"), 1u); // sharp s has no one-letter capital and stays
    EXPECT_EQ(table.Groups.at(u"GR\u00dc\u00dfE").count(u"\u00c4RGER"), 1u);
}

// One row per case: a name for the test, the raw text, and the text that UnescapeText is expected
// to return.
struct UnescapeCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
};

class UnescapeTextTest : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeTextTest, Resolves) {
    EXPECT_EQ(UnescapeText(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnescapeTextTest,
    ::testing::Values(UnescapeCase{"Plain", u"Digits", u"Digits"}, UnescapeCase{"Empty", u"", u""},
                      UnescapeCase{"AllSequences", u"\\\"\\\\\\a\\b\\f\\n\\r\\t\\v", u"\"\\\a\b\f\n\r\t\v"},
                      UnescapeCase{"BackslashThenLineFeed", u"\\\\\\n", u"\\\n"},
                      UnescapeCase{"UnknownLetterStays", u"\\x41", u"\\x41"},
                      UnescapeCase{"CapitalNIsNoSequence", u"a\\Nb", u"a\\Nb"},
                      UnescapeCase{"TrailingBackslashStays", u"end\\", u"end\\"},
                      UnescapeCase{"OnlyBackslash", u"\\", u"\\"},
                      UnescapeCase{"UnknownThenSequence", u"\\q\\n", u"\\q\n"},
                      UnescapeCase{"BackslashBeforeBackslashSequence", u"\\z\\\\n", u"\\z\\n"},
                      UnescapeCase{"EscapedQuoteInsideText", u"say \\\"hi\\\"", u"say \"hi\""},
                      UnescapeCase{"NonAsciiUntouched", u"Gr\u00f6\u00dfe\\n\u0416", u"Gr\u00f6\u00dfe\n\u0416"}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
