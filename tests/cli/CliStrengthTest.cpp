// quorix-cli's strength figure as a separate process: --strength prints the figures of the final rules with two
// decimals (lower bounds rounded down, upper bounds up), --min-bits refuses rules below the floor.
#include "generator/Strength.h"
#include "tests/cli/CliProcess.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// The number after `label` in the output and before " bits" (or " to "), -1 when absent.
double NumberAfter(const std::string& out, const std::string& label) {
    // Only the first occurrence of the label counts. strtod reads the longest number that starts
    // right after it and stops at the space before "bits" or "to", so "at least 74.92 bits" gives
    // 74.92.
    std::size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::strtod(out.c_str() + at + label.size(), nullptr);
}

// 1,000 special characters of consecutive codes from U+4E00, as the rules hold them and as UTF-8 for the command
// line: with every class, length 80, MaxEqual 4 and no run limit, the figure's exact Shannon chain is past the step
// budget, so the figure is the cheaper bound; quorix-cli shows that one, as the window does.
std::u16string ThousandSpecial() {
    // Code units 0x4E00 through 0x51E7: one thousand consecutive codes, all in the Basic
    // Multilingual Plane and none of them surrogates.
    std::u16string s;
    for (char16_t c = 0x4E00; s.size() < 1000; ++c) {
        s.push_back(c);
    }
    return s;
}

// Every code lies between 0x800 and 0xFFFF, so each takes the three-byte UTF-8 form. For example,
// 0x4E00 becomes 0xE4, 0xB8, 0x80: 4 from bits 12 and up, 0x38 from the middle six bits, 0 from
// the low six.
std::string ThousandSpecialUtf8() {
    std::string s;
    for (char16_t c : ThousandSpecial()) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

// The test builds the figure itself from rules, so rules must equal what quorix-cli makes of args.
// Any difference shows up as a mismatch in the figures. name is the row's name in the test's
// output.
struct StrengthCase {
    const char* name;
    std::vector<std::string> args;
    PasswordRules rules; // the final rules the arguments make
};

class CliStrength : public testing::TestWithParam<StrengthCase> {};

// Compares the process's printed figures with ComputeStrength run in the test's own process on the
// expected rules.
TEST_P(CliStrength, PrintsTheFiguresRoundedOutwards) {
    const StrengthCase& c = GetParam();
    const ProcessResult result = RunCliProgram(c.args);
    const StrengthFigure f = ComputeStrength(c.rules);
    ASSERT_EQ(result.Status, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    // every line: a label, a number with two decimals, " bits"; the rough line only for rough figures
    const double minEntropy = NumberAfter(result.Out, "min-entropy: at least ");
    // Lower bounds are cut to two decimals: the printed value may be up to 0.01 below the true
    // one, but never above it.
    EXPECT_LE(minEntropy, f.MinEntropyBits);
    EXPECT_GT(minEntropy, f.MinEntropyBits - 0.01);
    const double shannonLow = NumberAfter(result.Out, "Shannon entropy: ");
    EXPECT_LE(shannonLow, f.ShannonLowBits);
    EXPECT_GT(shannonLow, f.ShannonLowBits - 0.01);
    // An exact Shannon figure is one number, so no " to " range may appear at all.
    if (f.ShannonExact) {
        EXPECT_EQ(result.Out.find(" to "), std::string::npos) << result.Out;
    } else {
        // The upper bound is rounded up: the printed value is at or above the true one, by less
        // than 0.01.
        const double shannonHigh = NumberAfter(result.Out, " to ");
        EXPECT_GE(shannonHigh, f.ShannonHighBits);
        EXPECT_LT(shannonHigh, f.ShannonHighBits + 0.01);
    }
    const double naive = NumberAfter(result.Out, "naive: ");
    // The naive figure has no direction of rounding, so it only has to lie within 0.01 either way.
    EXPECT_NEAR(naive, f.NaiveBits, 0.01);
    EXPECT_EQ(result.Out.find("rough: ") != std::string::npos, f.Kind == StrengthKind::Rough) << result.Out;
    // Three lines are min-entropy, Shannon and naive; a rough figure adds one more line.
    const std::size_t lines = std::count(result.Out.begin(), result.Out.end(), '\n');
    EXPECT_EQ(lines, f.Kind == StrengthKind::Rough ? 4u : 3u) << result.Out;
    // The min-entropy line must come directly before the Shannon line.
    EXPECT_NE(result.Out.find(" bits\nShannon entropy: "), std::string::npos) << result.Out;
}

// IgnoresMinBits shows that --strength prints even under a floor of 1000, with status 0. In
// PastTheStepBudget, "-1" is passed as a separate argument and must be taken as the value of
// --max-sequence, not as an option. RepeatedSpecialSet keeps "!!#1" as given, duplicate and digit
// included.
INSTANTIATE_TEST_SUITE_P(Cases, CliStrength,
                         testing::Values(StrengthCase{"Defaults", {"--strength"}, PasswordRules{}},
                                         StrengthCase{"IgnoresMinBits",
                                                      {"--strength", "--min-bits", "1000", "--allowed", "-l", "20"},
                                                      PasswordRules{.Option = OptionAllowed,
                                                                    .CharacterClasses = AllClasses,
                                                                    .SpecialCharacters = DefaultSpecialSet,
                                                                    .Length = 20,
                                                                    .MaxEqual = 4,
                                                                    .MaxSequence = 3}},
                                         StrengthCase{"WeakRules",
                                                      {"--strength", "--classes", "d", "-l", "8", "--max-equal", "1"},
                                                      PasswordRules{.Option = OptionRequired,
                                                                    .CharacterClasses = ClassDigits,
                                                                    .SpecialCharacters = DefaultSpecialSet,
                                                                    .Length = 8,
                                                                    .MaxEqual = 1,
                                                                    .MaxSequence = 3}},
                                         StrengthCase{"RepeatedSpecialSet",
                                                      {"--strength", "--classes", "ds", "--special", "!!#1"},
                                                      PasswordRules{.Option = OptionRequired,
                                                                    .CharacterClasses = ClassDigits | ClassSpecial,
                                                                    .SpecialCharacters = u"!!#1",
                                                                    .Length = 12,
                                                                    .MaxEqual = 4,
                                                                    .MaxSequence = 3}},
                                         StrengthCase{"PastTheStepBudget",
                                                      {"--strength", "--allowed", "-l", "80", "--max-sequence", "-1",
                                                       "--special", ThousandSpecialUtf8()},
                                                      PasswordRules{.Option = OptionAllowed,
                                                                    .CharacterClasses = AllClasses,
                                                                    .SpecialCharacters = ThousandSpecial(),
                                                                    .Length = 80,
                                                                    .MaxEqual = 4,
                                                                    .MaxSequence = -1}}),
                         quorix::test::RowName{});

// The default rules against the value measured for the design, 74.925 bits: shown as 74.92.
TEST(CliStrengthDefaults, ShowsTheMeasuredMinEntropyRoundedDown) {
    // The default rules print 74.92 for 74.925, which the test comment says was measured for the
    // design. The figure is cut, not rounded to 74.93.
    const ProcessResult result = RunCliProgram({"--strength"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_NE(result.Out.find("min-entropy: at least 74.92 bits\n"), std::string::npos) << result.Out;
    EXPECT_NE(result.Out.find("naive: 76.07 bits\n"), std::string::npos) << result.Out;
}

TEST(CliStrengthImpossible, GivesStatusOneAndNoFigure) {
    // Two special characters with --max-equal 1 at the default length: the test expects a refusal
    // of these rules with status 1 and nothing on standard output.
    const ProcessResult result = RunCliProgram({"--strength", "--classes", "s", "--special", "ab", "--max-equal", "1"});
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("these rules"), std::string::npos) << result.Err;
}

struct FloorCase {
    const char* name;
    std::vector<std::string> args;
    int status;
};

class CliMinBits : public testing::TestWithParam<FloorCase> {};

// Below the floor: status 1, nothing on standard output, one line naming the figure and the option.
TEST_P(CliMinBits, RefusesRulesBelowTheFloor) {
    // Status 0 means a normal run. The default count gives a single password, which is one line
    // ending in a newline.
    const FloorCase& c = GetParam();
    const ProcessResult result = RunCliProgram(c.args);
    EXPECT_EQ(result.Status, c.status) << result.Err;
    if (c.status == 0) {
        EXPECT_EQ(std::count(result.Out.begin(), result.Out.end(), '\n'), 1) << result.Out;
        EXPECT_EQ(result.Err, "");
        return;
    }
    // A refusal writes only the error line. No password reaches standard output.
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    EXPECT_TRUE(result.Err.starts_with("quorix-cli: ")) << result.Err;
    EXPECT_NE(result.Err.find("--min-bits"), std::string::npos) << result.Err;
    EXPECT_NE(result.Err.find(" bits"), std::string::npos) << result.Err;
}

// Eight digits allow at most 10^8 passwords, about 26.58 bits, which is under the default floor of
// 40 that the help text names. Four characters drawn from four specials allow at most 4^4 = 256
// passwords, that is 8 bits. The default rules' 74.925 bits lies between the floors 74 and 75.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliMinBits,
    testing::Values(FloorCase{"DefaultFloorRefusesEightDigits", {"--classes", "d", "-l", "8"}, 1},
                    FloorCase{"ZeroAllowsEightDigits", {"--classes", "d", "-l", "8", "--min-bits", "0"}, 0},
                    FloorCase{"FloorAboveTheDefaultRules", {"--min-bits", "75"}, 1},
                    FloorCase{"FloorJustBelowTheDefaultRules", {"--min-bits", "74"}, 0},
                    FloorCase{"FourSpecialCharactersRefused", {"-l", "4", "--classes", "s", "--special", "!#$%"}, 1}),
    quorix::test::RowName{});

// A floor value quorix-cli must reject as an argument, which is kept apart from rules that fall
// below a valid floor.
struct BadFloor {
    const char* name;
    std::string value;
};

class CliMinBitsBadInput : public testing::TestWithParam<BadFloor> {};

// Bad input gives status 2, while rules below the floor give status 1, so the two kinds of failure
// can be told apart.
TEST_P(CliMinBitsBadInput, IsRefusedWithStatusTwo) {
    const ProcessResult result = RunCliProgram({"--min-bits", GetParam().value});
    EXPECT_EQ(result.Status, 2);
    EXPECT_EQ(result.Out, "");
    EXPECT_NE(result.Err.find("--min-bits"), std::string::npos) << result.Err;
}

// The accepted values are whole numbers from 0 to 1000. Both ends are exceeded here, and the text
// and fraction forms are refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, CliMinBitsBadInput,
                         testing::Values(BadFloor{"AboveTheRange", "1001"}, BadFloor{"Negative", "-1"},
                                         BadFloor{"NotANumber", "forty"}, BadFloor{"Fraction", "40.5"}),
                         quorix::test::RowName{});

TEST(CliStrengthHelp, DescribesBothOptions) {
    const ProcessResult result = RunCliProgram({"--help"});
    EXPECT_EQ(result.Status, 0);
    // The help text must name both options, the range of --min-bits, the figure --min-bits is
    // measured against, and its default of 40.
    for (const char* text : {"--strength", "--min-bits", "from 0 to 1000", "min-entropy", "default 40"}) {
        EXPECT_NE(result.Out.find(text), std::string::npos) << text;
    }
}

} // namespace
} // namespace quorix::test
