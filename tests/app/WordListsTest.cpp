// Which word lists are offered and which one is used: the folders, the default list of a language, the lists found
// in made-up folders, and the word-mode values a settings file brings.
#include "app/portable/WordLists.h"
#include "generator/RuleRanges.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <map>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// A copy whose program folder lies outside the given program-files folder finds lists only beside
// itself; one inside it also gets the wordlists folder under its roaming settings, listed after
// the program's own.
TEST(WordListFolders, BesideTheProgramAndBesideTheSettingsOfAnInstalledCopy) {
    const SettingsLocation portable = LocateSettings(u"D:\\Tools\\Quorix\\", u"C:\\Program Files\\", u"C:\\A\\");
    EXPECT_EQ(WordListFolders(u"D:\\Tools\\Quorix\\", portable),
              std::vector<std::u16string>{u"D:\\Tools\\Quorix\\wordlists\\"});
    const SettingsLocation installed =
        LocateSettings(u"C:\\Program Files\\Quorix\\", u"C:\\Program Files\\", u"C:\\Users\\u\\AppData\\Roaming\\");
    EXPECT_EQ(WordListFolders(u"C:\\Program Files\\Quorix\\", installed),
              (std::vector<std::u16string>{u"C:\\Program Files\\Quorix\\wordlists\\",
                                           u"C:\\Users\\u\\AppData\\Roaming\\Quorix\\wordlists\\"}));
    // A default SettingsLocation adds nothing, and the folder is built with the program folder's
    // own separator, here a slash, ending in one too.
    EXPECT_EQ(WordListFolders(u"/opt/quorix/", SettingsLocation{}),
              std::vector<std::u16string>{u"/opt/quorix/wordlists/"});
    // An empty program folder yields no folder at all, not a bare relative one.
    EXPECT_TRUE(WordListFolders(u"", SettingsLocation{}).empty());
}

// One row: the interface language, the list name stored in the rules (empty when none is chosen)
// and the name expected in use.
struct DefaultCase {
    const char* name;
    std::u16string language;
    std::u16string stored;
    std::u16string used;
};

class WordListInUseTest : public testing::TestWithParam<DefaultCase> {};

TEST_P(WordListInUseTest, IsTheStoredListOrTheLanguagesOrEnglish) {
    PasswordRules rules;
    rules.WordList = GetParam().stored;
    EXPECT_EQ(WordListInUse(rules, GetParam().language), GetParam().used);
}

// A stored name wins even where the language has its own list; otherwise the language name is used
// only when it matches a list exactly, letter case included, so French and "deutsch" both fall
// back to English.
INSTANTIATE_TEST_SUITE_P(Cases, WordListInUseTest,
                         testing::Values(DefaultCase{"German", u"Deutsch", u"", u"Deutsch"},
                                         DefaultCase{"BrazilianPortuguese", u"Portugu\u00EAs (Brasil)", u"",
                                                     u"Portugu\u00EAs (Brasil)"},
                                         DefaultCase{"LanguageWithoutAList", u"Fran\u00E7ais", u"", u"English"},
                                         DefaultCase{"English", u"English", u"", u"English"},
                                         DefaultCase{"LetterCaseOfTheLanguageCounts", u"deutsch", u"", u"English"},
                                         DefaultCase{"StoredListWins", u"Deutsch", u"Meine", u"Meine"}),
                         test::RowName{});

// ---- Lists found in made-up folders ----

std::string ListBytes(std::size_t words) {
    // Three letters per word, the last changing fastest: i = 0 gives "aaa", 27 gives "abb", 676
    // gives "baa"; words stay distinct below 17,576, and each ends with a newline.
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        text += {static_cast<char>('a' + i / 676 % 26), static_cast<char>('a' + i / 26 % 26),
                 static_cast<char>('a' + i % 26), '\n'};
    }
    return text;
}

// Each folder's files by path, and what reading each gives.
std::map<std::u16string, std::vector<FoundTextFile>> Folders;
// Set whole by the test before FindWordLists runs; the two fakes below answer from them.
std::map<std::u16string, std::pair<WordFileReading, std::string>> Files;

std::vector<FoundTextFile> ListFake(std::u16string_view folder) {
    // operator[] turns an unknown folder into an empty listing, inserting an empty entry into
    // Folders.
    return Folders[std::u16string(folder)];
}

WordFileReading ReadFake(std::u16string_view path, std::string& bytes) {
    // at throws std::out_of_range for a path the test did not set up, so an unexpected read ends
    // the test rather than yielding empty bytes.
    const auto& [reading, content] = Files.at(std::u16string(path));
    bytes = content;
    return reading;
}

// Results come in folder order and, within a folder, in listing order; unusable files stay in the
// result with their problem, while a device name and a name already found in an earlier folder,
// compared without letter case, are dropped.
TEST(FindWordLists, OffersUsableListsAndKeepsTheOthersWithTheirProblem) {
    Folders = {{u"P\\",
                {{u"Deutsch", u"P\\Deutsch.txt"},
                 {u"English", u"P\\English.txt"},
                 {u"Kaputt", u"P\\Kaputt.txt"},
                 {u"Klein", u"P\\Klein.txt"},
                 {u"Gesperrt", u"P\\Gesperrt.txt"},
                 {u"CON", u"P\\CON.txt"}}},
               {u"U\\", {{u"english", u"U\\english.txt"}, {u"Meine", u"U\\Meine.txt"}}}};
    Files = {{u"P\\Deutsch.txt", {WordFileReading::Read, ListBytes(1100)}},
             {u"P\\English.txt", {WordFileReading::Read, ListBytes(2000)}},
             {u"P\\Kaputt.txt", {WordFileReading::Read, ListBytes(1100) + "drop-down\n"}},
             {u"P\\Klein.txt", {WordFileReading::Read, ListBytes(10)}},
             {u"P\\Gesperrt.txt", {WordFileReading::NotOpened, ""}},
             {u"P\\CON.txt", {WordFileReading::Read, ListBytes(1100)}},
             {u"U\\english.txt", {WordFileReading::Read, ListBytes(1500)}},
             {u"U\\Meine.txt", {WordFileReading::Read, ListBytes(1200)}}};
    // Every listing and every read FindWordLists makes goes through these fakes and so comes from
    // the maps above.
    const WordListCalls fake{ListFake, ReadFake};
    const std::vector<FoundWordList> found = FindWordLists({u"P\\", u"U\\"}, fake);
    std::vector<std::u16string> names;
    for (const FoundWordList& list : found) {
        names.push_back(list.Name);
    }
    // A device name is no list; the user's "english" gives way to the program's "English".
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Deutsch", u"English", u"Kaputt", u"Klein", u"Gesperrt", u"Meine"}));
    ASSERT_EQ(found.size(), 6u);
    EXPECT_TRUE(found[0].Usable());
    EXPECT_EQ(found[1].Reading.List.Words.size(), 2000u);
    EXPECT_EQ(found[2].Reading.Problem, WordListProblem::NotAWord);
    // Lines count from 1: 1,100 word lines, then the broken one.
    EXPECT_EQ(found[2].Reading.Line, 1101u);
    EXPECT_EQ(found[2].Path, u"P\\Kaputt.txt");
    EXPECT_EQ(found[3].Reading.Problem, WordListProblem::TooFewWords);
    EXPECT_EQ(found[4].File, WordFileReading::NotOpened);
    EXPECT_FALSE(found[4].Usable());
    EXPECT_EQ(found[5].Path, u"U\\Meine.txt");

    // FindUsableList matches names without regard to letter case and returns nullptr both for a
    // list that cannot be used and for a name not found.
    ASSERT_NE(FindUsableList(found, u"ENGLISH"), nullptr);
    EXPECT_EQ(FindUsableList(found, u"ENGLISH")->Path, u"P\\English.txt");
    EXPECT_EQ(FindUsableList(found, u"Meine")->Reading.List.Name, u"Meine");
    EXPECT_EQ(FindUsableList(found, u"Kaputt"), nullptr);
    EXPECT_EQ(FindUsableList(found, u"Nirgends"), nullptr);
}

// ---- The word-mode values of a settings file, as the window shows them ----

struct FitCase {
    const char* name;
    std::int64_t words;
    std::u16string separator;
    std::u16string list;
    std::int64_t fittedWords;
    std::u16string fittedSeparator;
    std::u16string fittedList;
};

class FitWordModeTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitWordModeTest, BringsTheValuesIntoTheWindowsRanges) {
    const FitCase& c = GetParam();
    PasswordRules rules;
    rules.Words = c.words;
    rules.Separator = c.separator;
    rules.WordList = c.list;
    FitRulesToWindowRanges(rules);
    EXPECT_EQ(rules.Words, c.fittedWords);
    EXPECT_EQ(rules.Separator, c.fittedSeparator);
    EXPECT_EQ(rules.WordList, c.fittedList);
}

// Words are clamped to 3 through 20, negatives included; a separator loses its invisible
// characters, falls back to "-" when nothing is left, and is cut to four characters, a character
// beyond the basic plane counting as one although it takes two UTF-16 units; a list name with a
// path, a device name or a colon is emptied, leaving the choice to WordListInUse.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitWordModeTest,
    testing::Values(
        FitCase{"DefaultsStay", 6, u"-", u"", 6, u"-", u""},
        FitCase{"RangeEndsStay", 3, u"\U0001F600\u00B7+-", u"Deutsch", 3, u"\U0001F600\u00B7+-", u"Deutsch"},
        FitCase{"TooFewWords", 2, u"-", u"", 3, u"-", u""}, FitCase{"TooManyWords", 300, u"-", u"", 20, u"-", u""},
        FitCase{"NegativeWords", -5, u"-", u"", 3, u"-", u""}, FitCase{"EmptySeparator", 6, u"", u"", 6, u"-", u""},
        FitCase{"InvisibleCharactersLeaveTheSeparator", 6, u"\u200B.\u200B", u"", 6, u".", u""},
        FitCase{"OnlyInvisibleCharacters", 6, u"\u200B\u00A0", u"", 6, u"-", u""},
        FitCase{"LongSeparatorCut", 6, u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", u"", 6,
                u"\U0001F600\U0001F600\U0001F600\U0001F600", u""},
        FitCase{"ListPathRefused", 6, u"-", u"..\\secret", 6, u"-", u""},
        FitCase{"ListDeviceRefused", 6, u"-", u"NUL", 6, u"-", u""},
        FitCase{"ListWithColonRefused", 6, u"-", u"C:list", 6, u"-", u""}),
    test::RowName{});

} // namespace
} // namespace quorix
