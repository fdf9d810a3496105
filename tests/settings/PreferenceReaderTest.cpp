/*
 * Tests for the preference reader, which turns a file's bytes into a list of comment, group and
 * key entries and answers look-ups from it. LoadPreferenceBytes picks the encoding: a UTF-8 or
 * UTF-16 mark, well-formed UTF-8 without a mark, or else ISO-8859-1, refusing UTF-16 or UTF-32
 * that does not decode. It then parses the lines. SelectGroup sets which group ReadTextValue and
 * ReadIntegerValue search, and they fall back to the caller's default when nothing is found.
 * ExamineGroups/NextGroup and ExamineKeys/NextKey walk the entries in file order, and GroupName,
 * KeyName and KeyValue report where the cursors stand. Most cases are table rows, each run as its
 * own named test.
 */
#include "settings/PreferenceReader.h"
#include "tests/common/TestNames.h"
#include "tests/common/Utf16File.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name
using quorix::test::Utf16File;

using namespace std::string_literals;

// No row expects this text as a real value, so the look-up test can tell "not found" apart from
// any found text, the empty string included.
constexpr char16_t Fallback[] = u"<fallback>";

// A refused load fails the test here, but the reader is still returned so the calling test goes on
// and reports its own checks too.
PreferenceReader Load(std::string_view bytes) {
    PreferenceReader reader;
    EXPECT_TRUE(LoadPreferenceBytes(reader, bytes));
    return reader;
}

// ---- Text look-ups from whole files ----

struct LookupCase {
    const char* name;
    std::string bytes;
    std::optional<std::u16string> group; // selected before the look-up; none: look right after opening
    std::u16string key;
    std::u16string expected; // Fallback when the key must not be found
};

class PreferenceLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PreferenceLookupTest, ReadsTextValue) {
    const LookupCase& c = GetParam();
    PreferenceReader reader = Load(c.bytes);
    // Without a group the look-up runs straight after loading, which searches the top part before
    // the first header (see TopPartRightAfterOpening and TopPartStopsAtHeader).
    if (c.group) {
        SelectGroup(reader, *c.group);
    }
    EXPECT_EQ(ReadTextValue(reader, c.key, Fallback), c.expected);
}

// Example: in OneLatin1ByteMakesTheFileLatin1 the lone E4 is not valid UTF-8, so the whole file is
// ISO-8859-1 and the later C3 A4 reads as two characters, U+00C3 U+00A4, not as "ä". Names match
// ignoring ASCII case only (LowercaseHeader, NonAsciiCaseDiffers). For duplicate groups or keys
// the first one wins. A line without "=" is a key with an empty value (FlagIsEmptyKey).
const LookupCase LookupCases[] = {
    {"BomBeforeHeader", "\xEF\xBB\xBF[General]\r\nkey=v\r\n", u"General", u"key", u"v"},
    {"BomUtf8Value", "\xEF\xBB\xBFkey=\xC3\xA4\r\n", std::nullopt, u"key", u"\u00E4"},
    {"BomInvalidUtf8",
     "\xEF\xBB\xBFkey=a\xFF"
     "b\r\n",
     std::nullopt, u"key", u"a\uFFFDb"},
    {"Latin1Byte", "key=\xE4\r\n", std::nullopt, u"key", u"\u00E4"},
    // Without a mark, well-formed UTF-8 is UTF-8 (today's Notepad saves so); one byte that is not makes the whole file
    // ISO-8859-1.
    {"Utf8WithoutMark", "key=\xC3\xA4\r\n", std::nullopt, u"key", u"\u00E4"},
    {"Utf8WithoutMarkEuroAndPair", "[G]\r\nkey=\xE2\x82\xAC\xF0\x9F\x98\x80\r\n", u"G", u"key", u"\u20AC\U0001F600"},
    {"Utf8WithoutMarkInName",
     "[Gr\xC3\xBC\xC3\x9F"
     "e]\nk=1\n",
     u"Gr\u00FC\u00DFe", u"k", u"1"},
    {"OneLatin1ByteMakesTheFileLatin1", "a=\xE4\nkey=\xC3\xA4\n", std::nullopt, u"key", u"\u00C3\u00A4"},
    {"OverlongFormIsLatin1", "key=\xC0\xAF\n", std::nullopt, u"key", u"\u00C0\u00AF"},
    {"EncodedSurrogateIsLatin1", "key=\xED\xA0\x80\n", std::nullopt, u"key", u"\u00ED\u00A0\u0080"},
    {"TruncatedSequenceAtTheEndIsLatin1", "key=a\xE2\x82", std::nullopt, u"key", u"a\u00E2\u0082"},
    // UTF-16 with its mark, either byte order; a pair stays one character, a NUL still ends a line.
    {"Utf16LittleEndian", Utf16File(u"[G]\r\nkey = \u00E4\u20AC\U0001F600\r\n"), u"G", u"key",
     u"\u00E4\u20AC\U0001F600"},
    {"Utf16BigEndian", Utf16File(u"[G]\r\nkey = \u00E4\u20AC\U0001F600\r\n", true), u"G", u"key",
     u"\u00E4\u20AC\U0001F600"},
    {"Utf16HeaderRightAfterMark", Utf16File(u"[General]\nkey=v"), u"General", u"key", u"v"},
    {"Utf16NulEndsLine", Utf16File(std::u16string(u"[G]\nkey=ab\0cd\n", 14)), u"G", u"key", u"ab"},
    {"Utf16MarkAlone", "\xFF\xFE", std::nullopt, u"key", Fallback},
    {"Latin1NameMatches",
     "[Gr\xFC\xDF"
     "e]\nk=1\n",
     u"Gr\u00FC\u00DFe", u"k", u"1"},
    {"NonAsciiCaseDiffers", "[\xC4]\nk=1\n", u"\u00E4", u"k", Fallback},
    {"BomOnlyTwoBytesIsLatin1", "\xEF\xBBk=1\n", std::nullopt, u"\u00EF\u00BBk", u"1"},
    {"LowercaseHeader", "[general]\nkey=v\n", u"General", u"key", u"v"},
    {"UnclosedHeader", "[General\nkey=v\n", u"General", u"key", u"v"},
    {"SpacedHeaderNotFound", "[ General ]\nkey=v\n", u"General", u"key", Fallback},
    {"SpacedHeaderByOwnName", "[ General ]\nkey=v\n", u" General ", u"key", u"v"},
    {"TextAfterBracketIgnored", "[General] ; note\nkey=v\n", u"General", u"key", u"v"},
    {"IndentedHeader", " \t[General]\nkey=v\n", u"General", u"key", u"v"},
    {"UppercaseKey", "[General]\nLANGUAGE=de\n", u"general", u"Language", u"de"},
    {"NoSpaces", "[G]\nkey=value\n", u"G", u"key", u"value"},
    {"SpacesAroundEquals", "[G]\nkey = value\n", u"G", u"key", u"value"},
    {"TabsAndSpacesEverywhere", "[G]\n \t key \t= \t value \t \n", u"G", u"key", u"value"},
    {"InnerSpacesKept", "[G]\nmy key = a  b\n", u"G", u"my key", u"a  b"},
    {"SemicolonInValue", "[G]\nkey = a ; b\n", u"G", u"key", u"a ; b"},
    {"EqualsInValue", "[G]\nkey = a=b\n", u"G", u"key", u"a=b"},
    {"QuotesKept", "[G]\nkey = \"x\"\n", u"G", u"key", u"\"x\""},
    {"CommentedKey", "[G]\n; key = 1\n", u"G", u"key", Fallback},
    {"IndentedComment", "[G]\n  ;key = 1\n", u"G", u"key", Fallback},
    {"CommentBetweenKeys", "[G]\na=1\n;note\nkey=2\n", u"G", u"key", u"2"},
    {"EmptyValue", "[G]\nkey =\n", u"G", u"key", u""},
    {"BlankValue", "[G]\nkey = \t \n", u"G", u"key", u""},
    {"NoEqualsCrLf", "[G]\r\nflag\r\nkey=v\r\n", u"G", u"key", u"v"},
    {"NoEqualsLf", "[G]\nflag\nkey=v\n", u"G", u"key", u"v"},
    {"NoEqualsCr", "[G]\rflag\rkey=v\r", u"G", u"key", u"v"},
    {"FlagIsEmptyKey", "[G]\rflag\rkey=v\r", u"G", u"flag", u""},
    {"NulEndsLine", std::string("[G]\0key=v\0tail", 15), u"G", u"key", u"v"},
    {"NulValueEnd", std::string("[G]\nkey=ab\0cd\n", 14), u"G", u"key", u"ab"},
    {"BlankLinesSkipped", "\r\n\r\n[G]\r\n\r\n\n\rkey=v", u"G", u"key", u"v"},
    {"NoFinalLineEnd", "[G]\nkey=v", u"G", u"key", u"v"},
    {"DuplicateKeyFirstWins", "[G]\nkey=1\nkey=2\n", u"G", u"key", u"1"},
    {"DuplicateGroupFirstWins", "[G]\na=1\n[G]\nkey=2\n", u"G", u"key", Fallback},
    {"WrongGroup", "[General]\nLength=5\n[Password]\n", u"Password", u"Length", Fallback},
    {"TopPartRightAfterOpening", "top=1\n[G]\nkey=2\n", std::nullopt, u"top", u"1"},
    {"TopPartStopsAtHeader", "top=1\n[G]\nkey=2\n", std::nullopt, u"key", Fallback},
    {"TopPartHiddenBySelection", "top=1\n[G]\nkey=2\n", u"G", u"top", Fallback},
    {"TopPartByEmptyName", "top=1\n[G]\nkey=2\n", u"", u"top", u"1"},
    {"MissingGroup", "[G]\nkey=2\n", u"Other", u"key", Fallback},
    {"EmptyFile", "", std::nullopt, u"key", Fallback},
};

// RowName names each generated test after its row's name field.
INSTANTIATE_TEST_SUITE_P(Files, PreferenceLookupTest, ::testing::ValuesIn(LookupCases), quorix::test::RowName{});

// ---- Integer values ----

struct IntegerCase {
    const char* name;
    std::string value;
    std::int64_t expected;
};

class PreferenceIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(PreferenceIntegerTest, ReadsIntegerValue) {
    // The value follows "key = ", so only the characters after the spaces reach the number
    // parsing.
    PreferenceReader reader = Load("[G]\nkey = " + GetParam().value + "\n");
    // Stops the row if the group cannot be selected, so a failed selection is not mistaken for a
    // parsing result.
    ASSERT_TRUE(SelectGroup(reader, u"G"));
    EXPECT_EQ(ReadIntegerValue(reader, u"key", 99), GetParam().expected);
}

constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();

// An optional single sign and then decimal digits are read up to the first other character, and no
// digits at all gives 0. Values beyond the 64-bit range stop at its ends instead of wrapping:
// "9223372036854775808" gives Max64, and OverflowThenLetters shows this holds when letters follow.
const IntegerCase IntegerCases[] = {
    {"Plain", "12", 12},
    {"TrailingLetters", "12abc", 12},
    {"Letters", "abc", 0},
    {"Empty", "", 0},
    {"Negative", "-5", -5},
    {"Plus", "+7", 7},
    {"HexPrefix", "0x10", 0},
    {"LeadingZeros", "007", 7},
    {"SpaceAfterSign", "- 5", 0},
    {"TwoSigns", "+-5", 0},
    {"TrailingSpaces", "42  ", 42},
    {"LargestValue", "9223372036854775807", Max64},
    {"SmallestValue", "-9223372036854775808", Min64},
    {"OneAboveLargest", "9223372036854775808", Max64},
    {"OneBelowSmallest", "-9223372036854775809", Min64},
    {"FarAboveRange", "123456789012345678901234567890", Max64},
    {"FarBelowRange", "-99999999999999999999999999999999", Min64},
    {"OverflowThenLetters", "99999999999999999999x", Max64},
};

INSTANTIATE_TEST_SUITE_P(Values, PreferenceIntegerTest, ::testing::ValuesIn(IntegerCases), quorix::test::RowName{});

// ---- Bytes that are no text ----

struct NotTextCase {
    const char* name;
    std::string bytes;
};

class PreferenceNotTextTest : public ::testing::TestWithParam<NotTextCase> {};

// Bytes that start like UTF-16 or UTF-32 but do not decode leave the reader unopened, marked
// Refused and NotText, with no entries. Every later call then answers as if the file were empty.
TEST_P(PreferenceNotTextTest, IsRefusedWithoutEntries) {
    PreferenceReader reader;
    EXPECT_FALSE(LoadPreferenceBytes(reader, GetParam().bytes));
    EXPECT_FALSE(reader.Opened);
    EXPECT_TRUE(reader.Refused);
    EXPECT_TRUE(reader.NotText);
    EXPECT_TRUE(reader.Entries.empty());
    EXPECT_FALSE(SelectGroup(reader, u"G"));
    EXPECT_EQ(ReadTextValue(reader, u"key", Fallback), Fallback);
}

// Each row breaks one rule of UTF-16: an even number of bytes after the mark, and every surrogate
// high then low. A high surrogate at the very end has no partner either.
INSTANTIATE_TEST_SUITE_P(Files, PreferenceNotTextTest,
                         ::testing::Values(NotTextCase{"OddLength", Utf16File(u"[G]\nkey=v\n") + "k"},
                                           NotTextCase{"OddLengthBigEndian", Utf16File(u"[G]\nkey=v\n", true) + "k"},
                                           NotTextCase{"MarkAndOneByte", "\xFF\xFEk"},
                                           NotTextCase{"LoneHighSurrogate", Utf16File(u"[G]\nkey=a\xD83D"
                                                                                      u"b\n")},
                                           NotTextCase{"LoneLowSurrogate", Utf16File(u"[G]\nkey=a\xDE00"
                                                                                     u"b\n",
                                                                                     true)},
                                           NotTextCase{"HighSurrogateAtTheEnd", Utf16File(u"[G]\nkey=a\xD83D")},
                                           NotTextCase{"PairInTheWrongOrder", Utf16File(u"key=\xDE00\xD83D")},
                                           // FF FE 00 00 begins UTF-32: not read as UTF-16 that starts with a NUL.
                                           NotTextCase{"Utf32LittleEndian",
                                                       std::string("\xFF\xFE\0\0[\0\0\0G\0\0\0]\0\0\0", 16)},
                                           NotTextCase{"Utf32MarkAlone", std::string("\xFF\xFE\0\0", 4)}),
                         quorix::test::RowName{});

// A refused load must not leave NotText set. The next load of good bytes opens the reader and
// reads as usual.
TEST(PreferenceReaderTest, ReloadAfterBytesThatAreNoTextReadsAgain) {
    PreferenceReader reader;
    EXPECT_FALSE(LoadPreferenceBytes(reader, "\xFF\xFEk"));
    ASSERT_TRUE(LoadPreferenceBytes(reader, "key=v"));
    EXPECT_TRUE(reader.Opened);
    EXPECT_FALSE(reader.NotText);
    EXPECT_EQ(ReadTextValue(reader, u"key", Fallback), u"v");
}

// ---- Where a character of the text lies in the file ----

struct OffsetCase {
    const char* name;
    std::string bytes;
    PreferenceEncoding encoding;
    std::size_t fileOffset; // of the "X" in the file's bytes
};

class PreferenceOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

// reader.Text is the decoded text. FileOffsetOf maps an index in it back to the byte offset in the
// original file, which differs whenever the encodings use different lengths.
TEST_P(PreferenceOffsetTest, GivesTheOffsetInTheFile) {
    PreferenceReader reader = Load(GetParam().bytes);
    EXPECT_EQ(reader.Encoding, GetParam().encoding);
    const std::size_t at = reader.Text.find('X');
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(FileOffsetOf(reader, at), GetParam().fileOffset);
}

// Worked offsets: with a UTF-8 mark, 3 bytes for the mark, 2 for "k=", 2 for "ä" and 4 for the
// emoji put X at 11. In the UTF-16 little-endian row, "k", "=", "ä" and the surrogate pair take 5
// units of 2 bytes after the 2-byte mark, which gives 12.
INSTANTIATE_TEST_SUITE_P(Files, PreferenceOffsetTest,
                         ::testing::Values(OffsetCase{"Utf8WithMark", "\xEF\xBB\xBFk=\xC3\xA4\xF0\x9F\x98\x80X",
                                                      PreferenceEncoding::Utf8WithMark, 3 + 2 + 2 + 4},
                                           OffsetCase{"Utf8", "k=\xC3\xA4\xF0\x9F\x98\x80X", PreferenceEncoding::Utf8,
                                                      2 + 2 + 4},
                                           OffsetCase{"Latin1", "k=\xE4\xFFX", PreferenceEncoding::Latin1, 4},
                                           OffsetCase{"Ascii", "k=abX", PreferenceEncoding::Utf8, 4},
                                           OffsetCase{"Utf16LittleEndian", Utf16File(u"k=\u00E4\U0001F600X"),
                                                      PreferenceEncoding::Utf16LittleEndian, 2 + 2 * 5},
                                           OffsetCase{"Utf16BigEndian", Utf16File(u"k=\u20ACX", true),
                                                      PreferenceEncoding::Utf16BigEndian, 2 + 2 * 3}),
                         quorix::test::RowName{});

// A key absent from the selected group returns the given default unchanged, even a negative one.
TEST(PreferenceReaderTest, MissingIntegerKeyGivesDefault) {
    PreferenceReader reader = Load("[G]\nother=1\n");
    SelectGroup(reader, u"G");
    EXPECT_EQ(ReadIntegerValue(reader, u"key", -42), -42);
}

// ---- Reader state ----

TEST(PreferenceReaderTest, FileWithOnlyByteOrderMarkOpensEmpty) {
    // A file holding only the UTF-8 mark still opens. ExamineGroups succeeds, but there is no
    // group to step to.
    PreferenceReader reader = Load("\xEF\xBB\xBF");
    EXPECT_TRUE(reader.Opened);
    EXPECT_TRUE(reader.Entries.empty());
    EXPECT_TRUE(ExamineGroups(reader));
    EXPECT_FALSE(NextGroup(reader));
}

TEST(PreferenceReaderTest, EntriesKeepKindsNamesAndRawValues) {
    // Entries keep raw text: the header "[A]x" is named "A" because text after "]" is dropped. The
    // key "k =  v  " keeps its trailing spaces in the entry while the leading ones go. "bare" has
    // no "=", so it becomes a key with an empty value.
    PreferenceReader reader = Load(";  two spaces\n[A]x\nk =  v  \nbare\n");
    using Kind = PreferenceEntry::Kind;
    ASSERT_EQ(reader.Entries.size(), 4u);
    EXPECT_EQ(reader.Entries[0].EntryKind, Kind::Comment);
    EXPECT_EQ(reader.Entries[0].Name, " two spaces"); // only one space after ";" is dropped
    EXPECT_EQ(reader.Entries[1].EntryKind, Kind::Group);
    EXPECT_EQ(reader.Entries[1].Name, "A");
    EXPECT_EQ(reader.Entries[2].EntryKind, Kind::Key);
    EXPECT_EQ(reader.Entries[2].Name, "k");
    EXPECT_EQ(reader.Entries[2].Value, "v  ");
    EXPECT_EQ(reader.Entries[3].Name, "bare");
    EXPECT_EQ(reader.Entries[3].Value, "");
}

// After a failed SelectGroup every look-up and key walk finds nothing, neither the earlier group A
// nor the top part, until a selection succeeds again. "b" selects "[B]" because case is ignored.
TEST(PreferenceReaderTest, FailedSelectionHidesPreviousGroupUntilNextSuccess) {
    PreferenceReader reader = Load("[A]\nkey=a\n[B]\nkey=b\n");
    ASSERT_TRUE(SelectGroup(reader, u"A"));
    EXPECT_FALSE(SelectGroup(reader, u"Missing"));
    EXPECT_EQ(ReadTextValue(reader, u"key", u"d"), u"d");
    EXPECT_EQ(ReadIntegerValue(reader, u"key", 5), 5);
    EXPECT_FALSE(ExamineKeys(reader));
    EXPECT_FALSE(NextKey(reader));
    EXPECT_TRUE(SelectGroup(reader, u"b"));
    EXPECT_EQ(ReadTextValue(reader, u"key", u"d"), u"b");
}

// ExamineGroups undoes a failed selection and puts the reader back on the top part, whose group
// name is empty, so "top" is found again.
TEST(PreferenceReaderTest, ExamineGroupsClearsMissingFlagAndReturnsToTopPart) {
    PreferenceReader reader = Load("top=t\n[A]\nkey=a\n");
    SelectGroup(reader, u"Missing");
    EXPECT_TRUE(ExamineGroups(reader));
    EXPECT_EQ(ReadTextValue(reader, u"top", u"d"), u"t");
    EXPECT_EQ(GroupName(reader), u"");
}

// Walks every group and key: "group:key=value" per key, "group" per group.
std::vector<std::u16string> Walk(PreferenceReader& reader) {
    std::vector<std::u16string> seen;
    // Walking starts before the first header, so the keys of the top part are never visited here.
    EXPECT_TRUE(ExamineGroups(reader));
    while (NextGroup(reader)) {
        seen.push_back(GroupName(reader));
        EXPECT_TRUE(ExamineKeys(reader));
        // Right after ExamineKeys the key cursor stands on the header itself, so KeyName is still
        // empty until the first NextKey.
        EXPECT_EQ(KeyName(reader), u""); // the cursor stands on the header
        while (NextKey(reader)) {
            seen.push_back(GroupName(reader) + u":" + KeyName(reader) + u"=" + KeyValue(reader));
        }
    }
    return seen;
}

TEST(PreferenceReaderTest, EnumerationVisitsDuplicatesInFileOrder) {
    // Trace: "top=0" lies before any header and is skipped, and ";c" is a comment. "k = 2 " is
    // trimmed to "2". "[g]" and the second "[G]" are separate groups, each visited in file order,
    // and the empty "[g]" yields no keys.
    PreferenceReader reader = Load("top=0\n[G]\nk=1\n;c\nk = 2 \n[g]\n[G]\nx=3\n");
    const std::vector<std::u16string> expected = {u"G", u"G:k=1", u"G:k=2", u"g", u"G", u"G:x=3"};
    EXPECT_EQ(Walk(reader), expected);
    EXPECT_FALSE(NextGroup(reader));
    // A failed NextGroup leaves the current group on the last one visited. Look-ups then read from
    // that second [G], so "x" gives "3".
    EXPECT_EQ(GroupName(reader), u"G"); // stays on the last group
    EXPECT_EQ(ReadTextValue(reader, u"x", u"d"), u"3");
}

TEST(PreferenceReaderTest, TopPartKeysAreEnumeratedAfterEmptySelection) {
    // Selecting the empty name chooses the top part. Its keys a and b are listed, the comment is
    // skipped, and c stays out because it belongs to [G].
    PreferenceReader reader = Load("a=1\n;c\nb=2\n[G]\nc=3\n");
    ASSERT_TRUE(SelectGroup(reader, u""));
    ASSERT_TRUE(ExamineKeys(reader));
    std::vector<std::u16string> keys;
    while (NextKey(reader)) {
        keys.push_back(KeyName(reader));
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"a", u"b"}));
}

// A default-constructed reader has never loaded anything, so every query gives its default or
// false.
TEST(PreferenceReaderTest, UnopenedReaderAnswersDefaultsAndFindsNothing) {
    PreferenceReader reader;
    EXPECT_FALSE(SelectGroup(reader, u""));
    EXPECT_FALSE(SelectGroup(reader, u"G"));
    EXPECT_EQ(ReadTextValue(reader, u"k", u"d"), u"d");
    EXPECT_EQ(ReadIntegerValue(reader, u"k", 3), 3);
    EXPECT_FALSE(ExamineGroups(reader));
    EXPECT_FALSE(NextGroup(reader));
    EXPECT_FALSE(ExamineKeys(reader));
    EXPECT_FALSE(NextKey(reader));
    EXPECT_EQ(GroupName(reader), u"");
    EXPECT_EQ(KeyName(reader), u"");
    EXPECT_EQ(KeyValue(reader), u"");
}

// Closing clears the entries, Opened and the GroupMissing flag left by the failed selection. A
// second load replaces the previous contents and resets CurrentGroup to NoEntry, so the look-up
// reads the new top part and finds "2".
TEST(PreferenceReaderTest, CloseDiscardsEverythingAndReloadReplaces) {
    PreferenceReader reader = Load("[G]\nk=1\n");
    SelectGroup(reader, u"Missing");
    ClosePreferenceFile(reader);
    EXPECT_FALSE(reader.Opened);
    EXPECT_TRUE(reader.Entries.empty());
    EXPECT_FALSE(reader.GroupMissing);
    EXPECT_EQ(ReadTextValue(reader, u"k", u"d"), u"d");

    LoadPreferenceBytes(reader, "[G]\nk=1\n");
    SelectGroup(reader, u"G");
    LoadPreferenceBytes(reader, "k=2\n");
    EXPECT_EQ(reader.CurrentGroup, NoEntry);
    EXPECT_EQ(ReadTextValue(reader, u"k", u"d"), u"2");
}

} // namespace
} // namespace quorix
