// quorix-cli run as a separate process: option cases with property checks over every printed password, each
// kind of bad input, help and version, and a reader that leaves early.
#include "generator/PasswordRules.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/Utf8.h"
#include "tests/cli/CliProcess.h"
#include "tests/cli/CliTestFiles.h"
#include "tests/common/TestNames.h"
#include "tests/common/Utf16File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

namespace fs = std::filesystem;

constexpr char SettingsPlaceholder[] = "{settings}";

// A settings file written for one test and removed at its end; empty content writes no file.
class SettingsFile : public TestFile {
public:
    explicit SettingsFile(const std::string& content) : TestFile(content, ".ini", SettingsPlaceholder) {}
};

std::string RulesFile(const std::string& passwordGroup) {
    return "\xEF\xBB\xBF[General]\r\nLanguage = auto\r\nSeconds in clipboard = 10\r\n\r\n[Password]\r\n" +
           passwordGroup;
}

// The text as a file saved as UTF-16, little-endian, with its byte-order mark (Notepad's "Unicode").
std::string Utf16Le(std::u16string_view text) {
    return Utf16File(text);
}

// --- Passwords made as asked --------------------------------------------------------------------------------------

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    std::string settings; // content of the file named by {settings}; empty: none
    std::size_t count;
    PasswordRules rules; // what every password must obey
};

PasswordRules Rules(std::int64_t option, std::int64_t classes, std::u16string special, std::int64_t length,
                    std::int64_t maxEqual, std::int64_t maxSequence) {
    return PasswordRules{.Option = option,
                         .CharacterClasses = classes,
                         .SpecialCharacters = std::move(special),
                         .Length = length,
                         .MaxEqual = maxEqual,
                         .MaxSequence = maxSequence};
}

// One element per character (code point).
std::u32string Characters(std::u16string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        points.push_back(NextCodePoint(text, i));
    }
    return points;
}

std::int64_t LongestRun(const std::u32string& password) {
    std::int64_t longest = 0;
    std::int64_t up = 0;
    std::int64_t down = 0;
    for (std::size_t i = 1; i < password.size(); ++i) {
        up = password[i] == password[i - 1] + 1 ? up + 1 : 0;
        down = password[i] + 1 == password[i - 1] ? down + 1 : 0;
        longest = std::max({longest, up, down});
    }
    return longest;
}

// The rules counted in characters: a character beyond U+FFFF is one, printed whole.
void CheckPassword(const std::u16string& text, const PasswordRules& rules) {
    const std::u32string pool = Characters(BuildCharacterPool(rules));
    const std::u32string password = Characters(text);
    EXPECT_EQ(static_cast<std::int64_t>(password.size()), rules.Length);
    std::map<char32_t, std::int64_t> uses;
    for (char32_t c : password) {
        EXPECT_NE(pool.find(c), std::u32string::npos) << "a character outside the pool: " << CodePointName(c);
        ++uses[c];
    }
    if (rules.MaxEqual != NoLimit) {
        for (auto [c, n] : uses) {
            const auto positions = std::count(pool.begin(), pool.end(), c);
            EXPECT_LE(n, rules.MaxEqual * positions) << "character " << static_cast<int>(c) << " used too often";
        }
    }
    if (rules.MaxSequence != NoLimit) {
        EXPECT_LE(LongestRun(password), rules.MaxSequence);
    }
    if (rules.Option == OptionRequired) {
        for (const CharacterClass& c : ClassSetsOf(rules)) {
            EXPECT_NE(password.find_first_of(Characters(c.Set)), std::u32string::npos)
                << "class " << c.Bit << " missing";
        }
    }
}

class CliOptions : public testing::TestWithParam<OptionCase> {};

TEST_P(CliOptions, EveryPasswordObeysTheRules) {
    const OptionCase& c = GetParam();
    SettingsFile settings(c.settings);
    const ProcessResult result = RunCliProgram(settings.With(c.args));
    EXPECT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    const std::vector<std::string> lines = Lines(result.Out);
    ASSERT_EQ(lines.size(), c.count);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::u16string password = Utf8ToUtf16(line);
        EXPECT_EQ(Utf16ToUtf8(password), line) << "not UTF-8";
        CheckPassword(password, c.rules);
    }
    // Random passwords of these lengths do not repeat.
    std::vector<std::string> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

const std::u16string kSpecial = DefaultSpecialSet;

INSTANTIATE_TEST_SUITE_P(
    Cases, CliOptions,
    testing::Values(
        OptionCase{"Defaults", {}, "", 1, Rules(1, 15, kSpecial, 12, 4, 3)},
        OptionCase{"TwentyOfSixteenWithoutSpecial",
                   {"-n", "20", "-l", "16", "--classes", "dul"},
                   "",
                   20,
                   Rules(1, 7, kSpecial, 16, 4, 3)},
        OptionCase{"LongForms",
                   {"--count=5", "--length=30", "--required", "--classes=su"},
                   "",
                   5,
                   Rules(1, 10, kSpecial, 30, 4, 3)},
        OptionCase{"AllowedDigitsEachOnce",
                   {"--allowed", "--classes", "d", "-l", "10", "--max-equal", "1", "-n", "30", "--min-bits", "0"},
                   "",
                   30,
                   Rules(2, 1, kSpecial, 10, 1, 3)},
        OptionCase{"LowercaseShortRuns",
                   {"--classes", "l", "--max-sequence", "1", "-l", "40", "-n", "30"},
                   "",
                   30,
                   Rules(1, 4, kSpecial, 40, 4, 1)},
        OptionCase{"NoLimits",
                   {"--max-equal", "-1", "--max-sequence", "-1", "-l", "80", "-n", "5"},
                   "",
                   5,
                   Rules(1, 15, kSpecial, 80, -1, -1)},
        OptionCase{"WholePoolOnce",
                   {"--classes", "du", "--max-equal", "1", "-l", "34", "-n", "10"},
                   "",
                   10,
                   Rules(1, 3, kSpecial, 34, 1, 3)},
        OptionCase{"OwnSpecialSet",
                   {"--classes", "s", "--special", "#+-", "-l", "12", "-n", "10", "--min-bits", "0"},
                   "",
                   10,
                   Rules(1, 8, u"#+-", 12, 4, 3)},
        OptionCase{"NonAsciiSpecialSet",
                   {"--classes", "ds", "--special", "\xC3\xA4\xC3\xB6\xE2\x82\xAC", "-n", "20"},
                   "",
                   20,
                   Rules(1, 9, u"\u00E4\u00F6\u20AC", 12, 4, 3)},
        // Four characters beyond U+FFFF: four positions, each used once at most, printed whole.
        OptionCase{"SpecialSetBeyondFfff",
                   {"--classes", "ds", "--special", "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83",
                    "--max-equal", "1", "-l", "14", "-n", "20", "--min-bits", "0"},
                   "",
                   20,
                   Rules(1, 9, u"\U0001F600\U0001F601\U0001F602\U0001F603", 14, 1, 3)},
        OptionCase{"SettingsFileSpecialSetBeyondFfff",
                   {"--settings", SettingsPlaceholder, "-n", "10"},
                   RulesFile("Character classes = 12\r\nSpecial characters = \xF0\x9F\x98\x80\xF0\x9F\x98\x81"
                             "\xF0\x9F\x98\x82\r\nLength = 10\r\nMaxEqual = 2\r\nMaxSequence = 1\r\n"),
                   10,
                   Rules(1, 12, u"\U0001F600\U0001F601\U0001F602", 10, 2, 1)},
        OptionCase{"DefaultLengthLoweredToTheLimit",
                   {"--classes", "d", "--max-equal", "1", "-n", "5", "--min-bits", "0"},
                   "",
                   5,
                   Rules(1, 1, kSpecial, 10, 1, 3)},
        OptionCase{"SettingsFileRules",
                   {"--settings", SettingsPlaceholder, "-n", "10"},
                   RulesFile("Option = 2\r\nCharacter classes = 4\r\nSpecial characters = !?\r\nLength = 20\r\n"
                             "MaxEqual = 1\r\nMaxSequence = 1\r\n"),
                   10,
                   Rules(2, 4, u"!?", 20, 1, 1)},
        OptionCase{
            "SettingsFileClampedLikeTheWindow",
            {"--settings", SettingsPlaceholder, "-n", "10", "--min-bits", "0"},
            RulesFile("Option = 5\r\nCharacter classes = 0\r\nLength = 2\r\nMaxEqual = 9\r\nMaxSequence = 0\r\n"),
            10,
            Rules(2, 15, kSpecial, 4, 4, 1)},
        OptionCase{"SettingsFileLengthLoweredToTheLimit",
                   {"--settings", SettingsPlaceholder, "-n", "3"},
                   RulesFile("Length = 500\r\nCharacter classes = 1\r\nMaxEqual = 2\r\n"),
                   3,
                   Rules(1, 1, kSpecial, 20, 2, 3)},
        OptionCase{"SettingsFileNoLimit",
                   {"--settings", SettingsPlaceholder, "-l", "80", "-n", "3"},
                   RulesFile("Character classes = 1\r\nMaxEqual = -1\r\nMaxSequence = -1\r\n"),
                   3,
                   Rules(1, 1, kSpecial, 80, -1, -1)},
        OptionCase{"OptionsOverrideTheSettingsFile",
                   {"--settings", SettingsPlaceholder, "--classes", "ul", "--required", "-l", "16", "-n", "5"},
                   RulesFile("Option = 2\r\nCharacter classes = 1\r\nLength = 6\r\nMaxSequence = 1\r\n"),
                   5,
                   Rules(1, 6, kSpecial, 16, 4, 1)},
        OptionCase{"SettingsFileSignedAndBeyond64Bits",
                   {"--settings", SettingsPlaceholder, "-n", "3"},
                   RulesFile("Length = +20 \r\nMaxEqual = 99999999999999999999\r\nMaxSequence =\t-5\r\n"),
                   3,
                   Rules(1, 15, kSpecial, 20, 4, 1)},
        OptionCase{"SettingsFileWithoutGeneral",
                   {"--settings", SettingsPlaceholder},
                   "[Password]\nLength = 9\nSpecial characters = ;=\n",
                   1,
                   Rules(1, 15, u";=", 9, 4, 3)},
        // Saved by Notepad: as "Unicode" (UTF-16 with its mark), and as UTF-8 without a mark.
        OptionCase{"SettingsFileSavedAsUtf16",
                   {"--settings", SettingsPlaceholder, "-n", "5"},
                   Utf16Le(u"[Password]\r\nCharacter classes = 12\r\nSpecial characters = \u20AC\u00E4\r\n"
                           u"Length = 20\r\n"),
                   5,
                   Rules(1, 12, u"\u20AC\u00E4", 20, 4, 3)},
        OptionCase{
            "SettingsFileInUtf8WithoutMark",
            {"--settings", SettingsPlaceholder, "-n", "5"},
            "[Password]\r\nCharacter classes = 12\r\nSpecial characters = \xE2\x82\xAC\xC3\xA4\r\nLength = 20\r\n",
            5,
            Rules(1, 12, u"\u20AC\u00E4", 20, 4, 3)}),
    quorix::test::RowName{});

// --- Bad input: status 2, one line on standard error, nothing on standard output ---------------------------------

struct BadCase {
    const char* name;
    std::vector<std::string> args;
    std::string settings;
    std::string named; // the option or argument the message names
};

class CliBadInput : public testing::TestWithParam<BadCase> {};

TEST_P(CliBadInput, IsRefusedWithOneLineNamingIt) {
    const BadCase& c = GetParam();
    SettingsFile settings(c.settings);
    const ProcessResult result = RunCliProgram(settings.With(c.args));
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
    EXPECT_TRUE(result.Err.starts_with("quorix-cli: ")) << result.Err;
    EXPECT_NE(result.Err.find(c.named), std::string::npos) << result.Err;
}

#ifdef _WIN32
constexpr char NullDevice[] = "NUL";
#else
constexpr char NullDevice[] = "/dev/null";
#endif

// The text (ASCII) as a file saved as UTF-16, little-endian, with its byte-order mark.
std::string Utf16Le(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string Oversized(std::size_t size) {
    std::string content = RulesFile("Length = 10\r\n");
    content.append(size - content.size(), ';');
    return content;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBadInput,
    testing::Values(
        BadCase{"UnknownOption", {"--colour"}, "", "--colour"}, BadCase{"UnknownShortOption", {"-x"}, "", "-x"},
        BadCase{"ExtraArgument", {"-n", "2", "twelve"}, "", "twelve"},
        BadCase{"ExtraArgumentsInTheOrderGiven", {"one", "-n", "2", "two", "three"}, "", ": one two three ("},
        BadCase{"CountNotANumber", {"-n", "abc"}, "", "--count"}, BadCase{"CountZero", {"-n", "0"}, "", "--count"},
        BadCase{"CountNegative", {"--count", "-3"}, "", "--count"},
        BadCase{"CountFraction", {"-n", "1.5"}, "", "--count"},
        BadCase{"CountBeyond64Bits", {"-n", "99999999999999999999"}, "", "--count"},
        BadCase{"CountWithoutValue", {"-n"}, "", "--count"},
        BadCase{"CountTwice", {"-n", "1", "-n", "2"}, "", "--count is given 2 times; give it once"},
        BadCase{
            "SpecialThreeTimes", {"--special", "ab", "--special=cd", "--special", "ef"}, "", "--special is given 3"},
        BadCase{"LengthThree", {"-l", "3"}, "", "--length"}, BadCase{"LengthEightyOne", {"-l", "81"}, "", "--length"},
        BadCase{"LengthWithSpace", {"-l", " 12"}, "", "--length"},
        BadCase{"LengthAboveTheRulesLimit", {"-l", "11", "--classes", "d", "--max-equal", "1"}, "", "--length"},
        BadCase{"ClassesUnknownLetter", {"--classes", "dx"}, "", "--classes"},
        BadCase{"ClassesEmpty", {"--classes", ""}, "", "--classes"},
        BadCase{"SpecialEmpty", {"--special", ""}, "", "--special"},
        // Controls and invisible characters are named by their code, not printed.
        BadCase{"SpecialLineBreak", {"--special", "ab\ncd"}, "", "--special: holds U+000A"},
        BadCase{"SpecialEscape",
                {"--special", "\x1b"
                              "abc"},
                "",
                "--special: holds U+001B"},
        BadCase{"SpecialRightToLeftOverride",
                {"--special", "ab\xE2\x80\xAE"
                              "cd"},
                "",
                "U+202E"},
        BadCase{"SpecialZeroWidthSpace",
                {"--special", "\xE2\x80\x8B"
                              "abcd"},
                "",
                "U+200B"},
        BadCase{"SpecialVariationSelector", {"--special", "\xE2\x9D\xA4\xEF\xB8\x8F"}, "", "U+FE0F"},
        BadCase{"SpecialTag", {"--special", "#\xF3\xA0\x80\x81"}, "", "U+E0001"},
        // Characters that show as nothing or change their neighbour, and spaces other than U+0020.
        BadCase{"SpecialCombiningAcute", {"--special", "ae\xCC\x81"}, "", "--special: holds U+0301"},
        BadCase{"SpecialSkinTone", {"--special", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}, "", "U+1F3FD"},
        BadCase{"SpecialNoBreakSpace", {"--special", "a\xC2\xA0"}, "", "U+00A0"},
        BadCase{"SettingsSpecialHangulFiller",
                {"--settings", SettingsPlaceholder},
                RulesFile("Special characters = ab\xE3\x85\xA4"
                          "cd\r\n"),
                "U+3164"},
        // Half of a surrogate pair: bytes from a POSIX shell, a lone UTF-16 unit in a Windows command line.
        BadCase{"SpecialLoneSurrogate",
                {"--special", "ab\xED\xA0\xBD"
                              "cd"},
                "",
                "--special: holds U+D83D"},
        BadCase{"SettingsSpecialZeroWidthSpace",
                {"--settings", SettingsPlaceholder},
                RulesFile("Special characters = ab\xE2\x80\x8B"
                          "cd\r\n"),
                "U+200B"},
        BadCase{"SettingsSpecialControlOfLatin1", // no byte-order mark: byte 0x85 is the control U+0085
                {"--settings", SettingsPlaceholder},
                "[Password]\r\nSpecial characters = ab\x85"
                "cd\r\n",
                "U+0085"},
        BadCase{"SettingsSpecialRefusedEvenWhenOverridden",
                {"--settings", SettingsPlaceholder, "--special", "abcd"},
                RulesFile("Special characters = ab\x1b"
                          "cd\r\n"),
                "U+001B"},
        BadCase{"MaxEqualZero", {"--max-equal", "0"}, "", "--max-equal"},
        BadCase{"MaxEqualFive", {"--max-equal", "5"}, "", "--max-equal"},
        BadCase{"MaxEqualMinusTwo", {"--max-equal", "-2"}, "", "--max-equal"},
        BadCase{"MaxSequenceZero", {"--max-sequence", "0"}, "", "--max-sequence"},
        BadCase{"MaxSequenceFour", {"--max-sequence", "4"}, "", "--max-sequence"},
        BadCase{"MaxSequenceWord", {"--max-sequence", "three"}, "", "--max-sequence"},
        BadCase{"RequiredAndAllowed", {"--required", "--allowed"}, "", "--required and --allowed exclude each other"},
        BadCase{"SettingsMissing", {"--settings", "no-such-folder/Quorix.ini"}, "", "--settings"},
        BadCase{"SettingsEmptyPath", {"--settings", ""}, "", "--settings"},
        BadCase{"SettingsFolder", {"--settings", "."}, "", "is a folder"},
        BadCase{"SettingsDevice", {"--settings", NullDevice}, "", "device"},
        BadCase{"SettingsUtf16OfOddLength",
                {"--settings", SettingsPlaceholder},
                Utf16Le(RulesFile("Length = 20\r\n").substr(3)) + "x",
                "is not text"},
        // A broken special set, named by its key and where it lies in the file: bytes that are not UTF-8 (they would
        // be U+FFFD), a NUL (it would cut the set short), half of a surrogate pair written as UTF-8.
        BadCase{"SettingsSpecialNotUtf8",
                {"--settings", SettingsPlaceholder},
                RulesFile("Special characters = ab\xFF"
                          "cd\r\n"),
                "'Special characters' in [Password], at byte offset 95 of the file, is not UTF-8"},
        BadCase{"SettingsSpecialWithNul",
                {"--settings", SettingsPlaceholder},
                RulesFile(std::string("Special characters = ab\0cd\r\n", 28)),
                "'Special characters' in [Password], at byte offset 95 of the file, holds U+0000"},
        BadCase{"SettingsSpecialEncodedSurrogate",
                {"--settings", SettingsPlaceholder},
                RulesFile("Special characters = ab\xED\xA0\xBD"
                          "cd\r\n"),
                "at byte offset 95 of the file, is not UTF-8"},
        BadCase{"SettingsLengthCutByNul",
                {"--settings", SettingsPlaceholder},
                RulesFile(std::string("Length = 1\0"
                                      "2\r\n",
                                      14)),
                "'Length = 1U+00002' in [Password]"},
        BadCase{"SettingsSpecialWithNulInUtf16",
                {"--settings", SettingsPlaceholder},
                Utf16Le(std::u16string(u"[Password]\r\nSpecial characters = ab\0cd\r\n", 40)),
                "at byte offset 72 of the file, holds U+0000"},
        BadCase{"SettingsSavedAsUtf16WithoutMark",
                {"--settings", SettingsPlaceholder},
                Utf16Le("[Password]\r\nLength = 20\r\n").substr(2),
                "UTF-16"},
        BadCase{"SettingsLengthWord",
                {"--settings", SettingsPlaceholder},
                RulesFile("Length = abc\r\n"),
                "'Length = abc' in [Password]"},
        BadCase{"SettingsLengthEmpty",
                {"--settings", SettingsPlaceholder},
                RulesFile("Length =\r\n"),
                "'Length = ' in [Password]"},
        BadCase{"SettingsLengthFraction",
                {"--settings", SettingsPlaceholder},
                RulesFile("Length = 12.5\r\n"),
                "'Length = 12.5'"},
        BadCase{"SettingsOptionWord",
                {"--settings", SettingsPlaceholder},
                RulesFile("Option = required\r\n"),
                "'Option = required'"},
        BadCase{"SettingsMaxEqualWord",
                {"--settings", SettingsPlaceholder},
                RulesFile("MaxEqual = none\r\n"),
                "'MaxEqual = none'"},
        BadCase{"SettingsMaxSequenceHexadecimal",
                {"--settings", SettingsPlaceholder},
                RulesFile("MaxSequence = $2\r\n"),
                "'MaxSequence = $2'"},
        BadCase{"SettingsClassesWithEscape",
                {"--settings", SettingsPlaceholder},
                RulesFile("Character classes = 7\x1B[2J\r\n"),
                "'Character classes = 7U+001B[2J'"},
        // A value is shown with the characters that reorder the message named by their code, and cut after 40.
        BadCase{"SettingsLengthWithRightToLeftOverride",
                {"--settings", SettingsPlaceholder},
                RulesFile("Length = 1\xE2\x80\xAE"
                          "2\r\n"),
                "'Length = 1U+202E2' in [Password]"},
        // Every code point that does not show as itself, by its code; a character beyond U+FFFF whole.
        BadCase{"SettingsLengthWithArabicLetterMarkAndEmoji",
                {"--settings", SettingsPlaceholder},
                RulesFile("Length = \xF0\x9F\x98\x80\xD8\x9C"
                          "2\xCC\x81\r\n"),
                "'Length = \xF0\x9F\x98\x80U+061C2U+0301' in [Password]"},
        BadCase{"SettingsLengthLongValueCut",
                {"--settings", SettingsPlaceholder},
                RulesFile("Length = 0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP\r\n"),
                "'Length = 0123456789abcdefghijklmnopqrstuvwxyzABCD...' in [Password]"},
        BadCase{"SettingsWithoutPasswordGroup",
                {"--settings", SettingsPlaceholder},
                "[General]\r\nLanguage = auto\r\n",
                "[Password]"},
        BadCase{"SettingsEmptyFile", {"--settings", SettingsPlaceholder}, " ", "[Password]"},
        BadCase{"SettingsAboveOneMiB", {"--settings", SettingsPlaceholder}, Oversized(1024 * 1024 + 1), "1 MiB"}),
    quorix::test::RowName{});

// An argument that no option takes is refused with every option, help and version included (those stand alone).
INSTANTIATE_TEST_SUITE_P(
    ExtraArgument, CliBadInput,
    testing::Values(BadCase{"Version", {"--version", "extra"}, "", "--version takes no other argument"},
                    BadCase{"VersionAfterAnOption", {"-n", "2", "--version"}, "", "(given with: -n 2)"},
                    BadCase{"VersionTwice", {"--version", "--version"}, "", "--version takes no other argument"},
                    BadCase{"Help", {"--help", "extra"}, "", "--help takes no other argument"},
                    BadCase{"ShortHelpWithAnOption", {"-h", "--count", "3"}, "", "-h takes no other argument"},
                    BadCase{"Count", {"--count", "2", "extra"}, "", ": extra ("},
                    BadCase{"Length", {"--length", "12", "extra"}, "", ": extra ("},
                    BadCase{"Classes", {"--classes", "dul", "extra"}, "", ": extra ("},
                    BadCase{"Special", {"--special", "#!", "extra"}, "", ": extra ("},
                    BadCase{"MaxEqual", {"--max-equal", "2", "extra"}, "", ": extra ("},
                    BadCase{"MaxSequence", {"--max-sequence", "2", "extra"}, "", ": extra ("},
                    BadCase{"MinBits", {"--min-bits", "0", "extra"}, "", ": extra ("},
                    BadCase{"Strength", {"--strength", "extra"}, "", ": extra ("},
                    BadCase{"Required", {"--required", "extra"}, "", ": extra ("},
                    BadCase{"Allowed", {"--allowed", "extra"}, "", ": extra ("},
                    BadCase{"Settings", {"--settings", "Quorix.ini", "extra"}, "", ": extra ("}),
    quorix::test::RowName{});

// A settings path that names a device of Windows is refused as one, before anything is opened: Windows opens the
// device for such a name in every folder and with any extension. (The POSIX build gives the same answers.)
INSTANTIATE_TEST_SUITE_P(
    DeviceName, CliBadInput,
    testing::Values(
        BadCase{"Console", {"--settings", "CON"}, "", "'CON' names the device CON, not a file"},
        BadCase{"PrinterPortLowerCase", {"--settings", "lpt1"}, "", "names the device LPT1"},
        BadCase{"NullWithExtensionInAFolder", {"--settings", "no-such-folder/nul.ini"}, "", "names the device NUL"},
        BadCase{"AuxiliaryWithBlanks", {"--settings", "aux  .ini"}, "", "names the device AUX"},
        BadCase{"PortInTheDeviceNamespace", {"--settings", "\\\\.\\COM1"}, "", "is the path of a device"},
        BadCase{"PipeInTheDeviceNamespace", {"--settings", "//./pipe/quorix"}, "", "is the path of a device"}),
    quorix::test::RowName{});

#ifndef _WIN32
// Windows hands a program its arguments as UTF-16, so only a POSIX system can pass bytes that are not UTF-8.
TEST(CliBadInputBytes, SpecialSetThatIsNotUtf8IsRefused) {
    const ProcessResult result = RunCliProgram({"--special", "ab\xFF\xFE"});
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("--special"), std::string::npos) << result.Err;
}
#endif

TEST(CliSettingsSize, AFileOfExactlyOneMiBIsRead) {
    SettingsFile settings(Oversized(1024 * 1024));
    const ProcessResult result = RunCliProgram(settings.With({"--settings", SettingsPlaceholder}));
    EXPECT_EQ(result.Status, 0) << result.Err;
    ASSERT_EQ(Lines(result.Out).size(), 1u);
    EXPECT_EQ(Lines(result.Out)[0].size(), 10u);
}

#ifndef _WIN32
// The settings file is opened once, without waiting, and the open file is checked. A program that looked at the
// path first and opened it afterwards could find a pipe where it had seen a file, and wait for a writer for ever.
// A link swapped between a settings file and a FIFO gives it that chance on every run. (Windows has no FIFO in
// its file system, so this is a test of the POSIX build; under Wine a device such as NUL stands in for it, see
// SettingsDevice.)
TEST(CliSettingsSwapped, ALinkSwappedBetweenFileAndFifoNeverHangs) {
    const fs::path folder = fs::temp_directory_path() / "quorix-cli-test-swap";
    fs::remove_all(folder);
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path file = folder / "Quorix.ini";
    const fs::path fifo = folder / "pipe";
    const fs::path link = folder / "link";
    const fs::path next = folder / "next";
    std::ofstream(file, std::ios::binary) << RulesFile("Length = 20\r\n");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(file, link);

    int read = 0;
    int refused = 0;
    {
        // Swaps the link until the end of the test, also when an assertion ends it early.
        struct Swapper {
            std::atomic<bool> done = false;
            std::thread thread;
            ~Swapper() {
                done = true;
                thread.join();
            }
        } swapper;
        swapper.thread = std::thread([&] {
            for (bool toFifo = true; !swapper.done; toFifo = !toFifo) {
                std::error_code ignored;
                fs::remove(next, ignored);
                fs::create_symlink(toFifo ? fifo : file, next, ignored);
                fs::rename(next, link, ignored); // atomic: the link always exists
            }
        });
        const std::u8string path = link.u8string();
        for (int run = 0; run < 100; ++run) {
            const ProcessResult result = RunCliProgram({"--settings", std::string(path.begin(), path.end())});
            if (result.Status == 0) {
                ++read;
                EXPECT_EQ(result.Out.size(), 21u) << result.Out;
            } else {
                ++refused;
                ASSERT_EQ(result.Status, 2) << "run " << run << " did not end by itself: " << result.Err;
                EXPECT_NE(result.Err.find("is not a file"), std::string::npos) << result.Err;
            }
        }
    }
    fs::remove_all(folder);
    RecordProperty("read", read);
    RecordProperty("refused", refused);
}
#endif

// --- Rules that cannot make a password: status 1 ------------------------------------------------------------------

struct ImpossibleCase {
    const char* name;
    std::vector<std::string> args;
    std::string settings;
    std::string says; // a part of the message, its counts in their English forms
};

class CliImpossible : public testing::TestWithParam<ImpossibleCase> {};

TEST_P(CliImpossible, GivesStatusOneAndNoPassword) {
    SettingsFile settings(GetParam().settings);
    const ProcessResult result = RunCliProgram(settings.With(GetParam().args));
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(Lines(result.Err).size(), 1u) << result.Err;
    EXPECT_NE(result.Err.find("these rules"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find(GetParam().says), std::string::npos) << result.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliImpossible,
    testing::Values(ImpossibleCase{"TwoCharactersOnceEach",
                                   {"--classes", "s", "--special", "ab", "--max-equal", "1"},
                                   "",
                                   "at most 2 characters (2 to choose from, at most 1 use of each)"},
                    ImpossibleCase{"OneCharacterTwice",
                                   {"--classes", "s", "--special", "a", "--max-equal", "2"},
                                   "",
                                   "at most 2 characters (1 to choose from, at most 2 uses of each)"},
                    ImpossibleCase{"OneCharacterOnce",
                                   {"--classes", "s", "--special", "a", "--max-equal", "1"},
                                   "",
                                   "at most 1 character (1 to choose from, at most 1 use of each)"},
                    ImpossibleCase{"EmptySpecialSetAlone",
                                   {"--settings", SettingsPlaceholder},
                                   RulesFile("Character classes = 8\r\nSpecial characters =\r\n"),
                                   "these rules"}),
    quorix::test::RowName{});

// --- Help, version, a reader that leaves ------------------------------------------------------------------------

TEST(CliHelp, NamesEveryOptionWithItsRange) {
    const ProcessResult result = RunCliProgram({"--help"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    for (const char* text : {"--count", "--length", "--required", "--allowed", "--classes", "--special", "--max-equal",
                             "--max-sequence", "--settings", "--version", "1 or more", "from 4 to",
                             "1 to 4, or -1 for no limit", "1 to 3, or -1 for no limit", "Exit status"}) {
        EXPECT_NE(result.Out.find(text), std::string::npos) << text;
    }
    // What --max-equal counts: positions of the pool, so a character listed twice may appear twice as often.
    EXPECT_NE(result.Out.find("uses of one position of the pool at most"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("twice as often"), std::string::npos) << result.Out;
    // What the special set leaves out.
    for (const char* text : {"shows as itself", "combining marks", "every space but U+0020", "unassigned"}) {
        EXPECT_NE(result.Out.find(text), std::string::npos) << text;
    }
    // The option lines hold the options and what they do, not the parser's notes on them (CLI11 appends
    // " Excludes: --allowed" or " Needs: --special" to an option's line); a description may say "excludes" in words.
    for (const char* note : {" Excludes: -", " Needs: -"}) {
        EXPECT_EQ(result.Out.find(note), std::string::npos) << note << '\n' << result.Out;
    }
}

TEST(CliVersion, PrintsNameAndVersion) {
    const ProcessResult result = RunCliProgram({"--version"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Out, "quorix-cli 1.00\n");
    EXPECT_EQ(result.Err, "");
}

TEST(CliClosedPipe, EndsQuietlyWithStatusZero) {
    const ProcessResult result = RunCliReadingOneLine({"-n", "100000000"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Out.size(), 13u) << result.Out;
}

} // namespace
} // namespace quorix::test
