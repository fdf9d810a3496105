// quorix-cli in word mode, run as a separate process: passphrases checked word by word against the shipped list,
// the settings file's mode, the list of lists, the figure of the default passphrase rules, and each refusal.
#include "generator/PasswordRules.h"
#include "generator/WordList.h"
#include "platform/portable/Utf8.h"
#include "tests/cli/CliProcess.h"
#include "tests/cli/CliTestFiles.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

namespace fs = std::filesystem;

constexpr char FilePlaceholder[] = "{file}";

fs::path SourceFolder() {
#ifdef _WIN32
    // On Windows the drive Z: is prefixed by literal concatenation, which needs QUORIX_SOURCE_DIR
    // to expand to a string literal.
    return fs::path("Z:" QUORIX_SOURCE_DIR);
#else
    return fs::path(QUORIX_SOURCE_DIR);
#endif
}

std::string SettingsWith(const std::string& passwordKeys) {
    // Builds a settings file with Language = auto under [General] and the given keys under
    // [Password], lines ended by CRLF; the caller's keys must carry their own line ends.
    return "[General]\r\nLanguage = auto\r\n\r\n[Password]\r\n" + passwordKeys;
}

std::set<std::string> ShippedWords(const char* file) {
    // Binary mode keeps each line's bytes as written; a file that cannot be opened gives an empty
    // set, which the size check in the test catches.
    std::ifstream in(SourceFolder() / "wordlists" / fs::u8path(file), std::ios::binary);
    std::set<std::string> words;
    for (std::string line; std::getline(in, line);) {
        words.insert(line);
    }
    return words;
}

// --- Passphrases as the options and the settings file ask ---------------------------------------------------------

struct PhraseCase {
    const char* name;
    std::vector<std::string> args;
    std::string settings; // a settings file for FilePlaceholder, or nothing
    std::size_t words;
    std::string separator;
    const char* list; // the shipped file the words come from
    bool additions;   // a capital, a digit and a special character added ("must contain" of all four classes)
};

class CliPassphrases : public testing::TestWithParam<PhraseCase> {};

TEST_P(CliPassphrases, EveryWordComesFromTheList) {
    const PhraseCase& c = GetParam();
    // Every row builds a TestFile, even with no settings text; With passes the args on, where
    // FilePlaceholder stands for the file.
    TestFile settings(c.settings, ".ini", FilePlaceholder);
    const ProcessResult result = RunCliProgram(settings.With(c.args));
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const std::set<std::string> words = ShippedWords(c.list);
    // Guards the word checks below: the shipped lists hold about 7,800 words each, so a smaller
    // set means the file was not read as expected.
    ASSERT_GT(words.size(), 7000u);
    const std::vector<std::string> lines = Lines(result.Out);
    // Every row asks for 20 passphrases with -n 20, one per line.
    EXPECT_EQ(lines.size(), 20u);
    for (const std::string& line : lines) {
        std::vector<std::string> parts;
        // Splits on every occurrence of the separator: "ab-cd-ef" with "-" gives three parts;
        // substr with npos as the end takes the rest. Each row's separator is non-empty.
        for (std::size_t at = 0;;) {
            const std::size_t end = line.find(c.separator, at);
            parts.push_back(line.substr(at, end - at));
            if (end == std::string::npos) {
                break;
            }
            at = end + c.separator.size();
        }
        ASSERT_EQ(parts.size(), c.words) << line;
        int capitals = 0, added = 0;
        for (std::string part : parts) {
            // A capital can only be the first letter of a word; it is lowered and counted so the
            // word can be looked up.
            if (part[0] >= 'A' && part[0] <= 'Z') {
                part[0] = static_cast<char>(part[0] - 'A' + 'a');
                ++capitals;
            }
            // Trailing bytes outside a to z are the added digit and special character; each is
            // counted and taken off before the lookup.
            while (!part.empty() && !(part.back() >= 'a' && part.back() <= 'z')) {
                part.pop_back();
                ++added;
            }
            EXPECT_TRUE(words.count(part)) << part << " in " << line;
        }
        EXPECT_EQ(capitals, c.additions ? 1 : 0) << line;
        // With additions there is exactly one capital and two appended characters in the whole
        // passphrase, not per word.
        EXPECT_EQ(added, c.additions ? 2 : 0) << line;
    }
}

// Rows cover the default list, a list chosen by name in any letter case, the list of the settings'
// language when no list is named, the settings' own Word list key, and options --words and
// --separator overriding the file's values.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPassphrases,
    testing::Values(
        PhraseCase{"DefaultList", {"--words", "6", "-n", "20"}, "", 6, "-", "English.txt", true},
        PhraseCase{"MayContain", {"--words", "4", "-n", "20", "--allowed"}, "", 4, "-", "English.txt", false},
        PhraseCase{"ListByName",
                   {"--words", "20", "-n", "20", "--word-list", "Deutsch", "--separator", " "},
                   "",
                   20,
                   " ",
                   "Deutsch.txt",
                   true},
        PhraseCase{"ListByNameInOtherCase",
                   {"--words", "4", "-n", "20", "--word-list", "portugu\xC3\xAAs (brasil)", "--allowed"},
                   "",
                   4,
                   "-",
                   "Portugu\xC3\xAAs (Brasil).txt",
                   false},
        PhraseCase{
            "ListOfTheSettingsLanguage",
            {"--settings", FilePlaceholder, "-n", "20", "--allowed"},
            "[General]\r\nLanguage = Deutsch\r\n[Password]\r\nPassphrase = 1\r\nWords = 5\r\nSeparator = \xC2\xB7\r\n",
            5,
            "\xC2\xB7",
            "Deutsch.txt",
            false},
        PhraseCase{"SettingsModeWithItsList",
                   {"--settings", FilePlaceholder, "-n", "20"},
                   SettingsWith("Passphrase = 1\r\nWords = 3\r\nSeparator = ++\r\nWord list = English\r\n"),
                   3,
                   "++",
                   "English.txt",
                   true},
        PhraseCase{"OptionsOverTheSettingsMode",
                   {"--settings", FilePlaceholder, "-n", "20", "--words", "7", "--separator", "."},
                   SettingsWith("Passphrase = 1\r\nWords = 3\r\nSeparator = ++\r\nOption = 2\r\n"),
                   7,
                   ".",
                   "English.txt",
                   false}),
    RowName{});

// A settings file's mode gives way to an option of character passwords.
TEST(CliPassphraseSettings, LengthTurnsTheSettingsModeOff) {
    TestFile settings(SettingsWith("Passphrase = 1\r\nWords = 3\r\n"), ".ini", FilePlaceholder);
    // --length wins over Passphrase = 1 in the file, so one 17-character password is printed.
    const ProcessResult result = RunCliProgram(settings.With({"--settings", FilePlaceholder, "--length", "17"}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    const std::vector<std::string> lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 17u);
}

// A settings file without the keys of word mode makes passwords of characters, as before.
TEST(CliPassphraseSettings, AFileWithoutTheKeysMakesPasswords) {
    TestFile settings(SettingsWith("Length = 15\r\n"), ".ini", FilePlaceholder);
    const ProcessResult result = RunCliProgram(settings.With({"--settings", FilePlaceholder}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    // 15 characters plus the newline.
    EXPECT_EQ(result.Out.size(), 16u) << result.Out;
}

// --- A list given as a file ----------------------------------------------------------------------------------------

std::string MadeUpList(std::size_t words) {
    std::string text = "\xEF\xBB\xBF";
    // Each line is a five-digit dice number, a tab and a word, ended by CRLF; the tests expect i
    // lines to count as i distinct words.
    for (std::size_t i = 0; i < words; ++i) {
        // Digits run from least to most significant in base 6: i = 7 gives "22111".
        for (std::size_t digit = 0, rest = i; digit < 5; ++digit, rest /= 6) { // dice numbers: five digits 1 to 6
            text += static_cast<char>('1' + rest % 6);
        }
        text += "\t";
        // The word is n = i + 1 in base 26, least significant letter first: i = 0 gives "b", i =
        // 25 gives "ab"; the last letter is never 'a', so no two words match.
        for (std::size_t n = i + 1; n > 0; n /= 26) {
            text += static_cast<char>('a' + n % 26);
        }
        text += "\r\n";
    }
    return text;
}

TEST(CliWordListFile, IsReadOnceAndUsed) {
    TestFile list(MadeUpList(2000), ".txt", FilePlaceholder);
    const ProcessResult result =
        RunCliProgram(list.With({"--words", "3", "--word-list", FilePlaceholder, "--allowed", "--strength"}));
    ASSERT_EQ(result.Status, 0) << result.Err;
    char expected[64];
    std::snprintf(expected, sizeof expected, "min-entropy: at least %.2f bits\n",
                  std::floor(3 * std::log2(2000.0) * 100) / 100);
    EXPECT_TRUE(result.Out.starts_with(expected)) << result.Out;
}

// --- The list of lists -----------------------------------------------------------------------------------------------

TEST(CliListWordLists, NamesTheShippedListsWithTheirWords) {
    const ProcessResult result = RunCliProgram({"--list-word-lists"});
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const std::vector<std::string> lines = Lines(result.Out);
    // Exactly the three shipped lists, each as name, tab, word count, tab, ending with its file;
    // English has 7,772 words, the other two 7,776.
    ASSERT_EQ(lines.size(), 3u) << result.Out;
    EXPECT_TRUE(lines[0].starts_with("Deutsch\t7776\t")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("English\t7772\t")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("Portugu\xC3\xAAs (Brasil)\t7776\t")) << lines[2];
    EXPECT_TRUE(lines[1].ends_with("English.txt")) << lines[1];
}

// --- The figure of the default passphrase rules ----------------------------------------------------------------------

struct FigureCase {
    const char* name;
    std::vector<std::string> args;
    double bits;
};

class CliPassphraseStrength : public testing::TestWithParam<FigureCase> {};

TEST_P(CliPassphraseStrength, IsExactForTheShippedList) {
    const ProcessResult result = RunCliProgram(GetParam().args);
    ASSERT_EQ(result.Status, 0) << result.Err;
    char expected[160];
    // Floored to two decimals, e.g. the must-contain figure of about 93.014 becomes 93.01; both
    // entropies are expected to print this same value.
    const double low = std::floor(GetParam().bits * 100) / 100;
    std::snprintf(expected, sizeof expected, "min-entropy: at least %.2f bits\nShannon entropy: %.2f bits\n", low, low);
    EXPECT_TRUE(result.Out.starts_with(expected)) << result.Out;
}

// Six words of 7,772; with "must contain" of all four classes also the place of the capital (6), the place and
// value of the digit (6 x 10) and of the special character (6 x 21: the default set less the separator "-").
const double SixWords = 6 * std::log2(7772.0);
INSTANTIATE_TEST_SUITE_P(
    Defaults, CliPassphraseStrength,
    testing::Values(FigureCase{"MustContain", {"--words", "6", "--strength"}, SixWords + std::log2(6.0 * 60 * 126)},
                    FigureCase{"MayContain", {"--words", "6", "--strength", "--allowed"}, SixWords}),
    RowName{});

// --- Refusals: status 2, one line naming the option -----------------------------------------------------------------

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string file; // a settings file or a list (by the extension of the row), for FilePlaceholder
    const char* extension;
    std::string named;
};

class CliPassphraseBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(CliPassphraseBadInput, IsRefusedWithOneLineNamingIt) {
    const BadCase& c = GetParam();
    TestFile file(c.file, c.extension, FilePlaceholder);
    const ProcessResult result = RunCliProgram(file.With(c.args));
    // Status 2 marks input refused with nothing printed; impossible rules use status 1 instead.
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
    EXPECT_TRUE(result.Err.starts_with("quorix-cli: ")) << result.Err;
    // named is a part of the message, so rows can check just the option or a short phrase.
    EXPECT_NE(result.Err.find(c.named), std::string::npos) << result.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliPassphraseBadInput,
    testing::Values(
        BadCase{"WordsTwo", {"--words", "2"}, "", "", "--words"},
        BadCase{"WordsTwentyOne", {"--words", "21"}, "", "", "--words"},
        BadCase{"WordsNotANumber", {"--words", "six"}, "", "", "--words"},
        BadCase{"WordsWithLength", {"--words", "6", "-l", "20"}, "", "", "--length does not apply"},
        BadCase{"WordsWithMaxEqual", {"--words", "6", "--max-equal", "2"}, "", "", "--max-equal does not apply"},
        BadCase{"WordsWithMaxSequence", {"--max-sequence", "2", "--words", "6"}, "", "", "--max-sequence does not"},
        BadCase{"SeparatorWithoutWords", {"--separator", "."}, "", "", "--separator applies to passphrases"},
        BadCase{"WordListWithoutWords", {"--word-list", "English"}, "", "", "--word-list applies to passphrases"},
        BadCase{"SeparatorWithLengthOverTheSettingsMode",
                {"--settings", FilePlaceholder, "--separator", ".", "-l", "12"},
                SettingsWith("Passphrase = 1\r\n"),
                ".ini",
                "--separator applies"},
        BadCase{"EmptySeparator", {"--words", "6", "--separator", ""}, "", "", "--separator"},
        BadCase{"SeparatorOfFive", {"--words", "6", "--separator", "-----"}, "", "", "--separator"},
        BadCase{"InvisibleSeparator", {"--words", "6", "--separator", "\xE2\x80\x8B"}, "", "", "U+200B"},
        BadCase{"UnknownList", {"--words", "6", "--word-list", "Klingon"}, "", "", "no word list named 'Klingon'"},
        BadCase{"ListNameOfADevice", {"--words", "6", "--word-list", "NUL"}, "", "", "no list name"},
        BadCase{"SettingsListUnknown",
                {"--settings", FilePlaceholder},
                SettingsWith("Passphrase = 1\r\nWord list = Klingon\r\n"),
                ".ini",
                "word list: no word list named 'Klingon'"},
        BadCase{"ListFileMissing", {"--words", "6", "--word-list", "no/such/list.txt"}, "", "", "cannot be opened"},
        BadCase{"ListFileTooFewWords",
                {"--words", "6", "--word-list", FilePlaceholder},
                MadeUpList(1000),
                ".txt",
                "holds 1000 distinct words, fewer than 1024"},
        BadCase{"ListFileBrokenLine",
                {"--words", "6", "--word-list", FilePlaceholder},
                MadeUpList(1500) + "drop-down\r\n",
                ".txt",
                "at line 1501 no word"},
        BadCase{"ListFileNotUtf8",
                {"--words", "6", "--word-list", FilePlaceholder},
                "abc\n\xC3\n" + MadeUpList(1500),
                ".txt",
                "not UTF-8 at line 2"},
        BadCase{"ListFileAboveOneMiB",
                {"--words", "6", "--word-list", FilePlaceholder},
                MadeUpList(1500) + std::string(1024 * 1024, '\n'),
                ".txt",
                "larger than 1 MiB"},
        BadCase{"ListWordListsNotAlone", {"--list-word-lists", "-n", "2"}, "", "", "--list-word-lists takes no other"}),
    RowName{});

// Windows hands a program its arguments as UTF-16, so only a POSIX system can pass bytes that are not UTF-8.
#ifndef _WIN32
TEST(CliPassphraseBadInputBytes, SeparatorThatIsNotUtf8IsRefused) {
    // Only status, empty output and the option name are checked here, not a one-line message.
    const ProcessResult result = RunCliProgram({"--words", "6", "--separator", "\xFF"});
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("--separator"), std::string::npos) << result.Err;
}
#endif

// Rules that cannot make a passphrase: status 1.
TEST(CliPassphraseImpossible, EverySpecialCharacterInTheSeparator) {
    // --special gives only +, which is also the separator, so no special character is left to add:
    // the rules are impossible, status 1 rather than the refusal's 2.
    const ProcessResult result =
        RunCliProgram({"--words", "4", "--classes", "ls", "--special", "+", "--separator", "+"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("cannot make a passphrase"), std::string::npos) << result.Err;
}

// --min-bits applies to passphrases as to passwords: three words of the English list give 38.77 bits.
TEST(CliPassphraseMinBits, ThreeWordsAreBelowTheDefaultFloor) {
    // Three words of 7,772 give 3 × 12.924 ≈ 38.77 bits, under the default floor of 40 named in
    // the message, so nothing is printed.
    const ProcessResult refused = RunCliProgram({"--words", "3", "--allowed"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_EQ(refused.Out, "");
    EXPECT_NE(refused.Err.find("38.77 bits, below --min-bits 40"), std::string::npos) << refused.Err;
    // Lowering --min-bits to 38 lets the same rules through.
    const ProcessResult made = RunCliProgram({"--words", "3", "--allowed", "--min-bits", "38"});
    EXPECT_EQ(made.Status, 0) << made.Err;
}

} // namespace
} // namespace quorix::test
