// The oracle's law is the generator's: 10^6 passwords of the real generator, drawn with fixed seeds, against the
// enumerated law by a chi-squared test. The same sample against "every valid password alike" must fail, or the
// test could not tell the two apart.
#include "generator/Generator.h"
#include "generator/SeededSource.h"

#include "StrengthOracle.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

constexpr int Samples = 1'000'000;
// Random draws one password may take: the rules below need a few dozen at most (forced characters, fill, shuffle,
// another attempt now and then). A generator that draws far more is broken, and the sample stops there instead of
// running into the time-out of the test.
constexpr std::int64_t MostDrawsPerPassword = 1000;

// The seeded source, counting its draws.
struct CountingSource {
    SeededSource Seeded;
    std::int64_t Draws = 0;

    std::uint64_t UpTo(std::uint64_t n) {
        ++Draws;
        return Seeded.UpTo(n);
    }
    bool Failed() const { return Seeded.Failed(); }
    void ClearFailure() { Seeded.ClearFailure(); }
    void WipeUsed() { Seeded.WipeUsed(); }
};

struct LawCase {
    const char* name;
    std::int64_t mode;
    std::int64_t classes;
    std::u16string special;
    std::int64_t length, maxEqual, maxSequence;
    std::uint32_t seed;
};

// Chi-squared statistic of the counts against the law (cells below 5 expected merged into one), as the standard
// normal z of the Wilson-Hilferty approximation: about N(0, 1) when the law is right.
double ChiSquaredZ(const std::map<std::u32string, int>& counts, const std::map<std::u32string, double>& law) {
    double chi = 0, restExpected = 0, restObserved = 0;
    int cells = 0;
    for (const auto& [text, p] : law) {
        auto found = counts.find(text);
        double observed = found == counts.end() ? 0 : found->second;
        double expected = p * Samples;
        if (expected < 5) {
            restExpected += expected;
            restObserved += observed;
            continue;
        }
        chi += (observed - expected) * (observed - expected) / expected;
        ++cells;
    }
    if (restExpected > 0) {
        chi += (restObserved - restExpected) * (restObserved - restExpected) / restExpected;
        ++cells;
    }
    const double df = cells - 1;
    const double v = 2 / (9 * df);
    return (std::cbrt(chi / df) - (1 - v)) / std::sqrt(v);
}

class StrengthLawTest : public testing::TestWithParam<LawCase> {};

TEST_P(StrengthLawTest, GeneratorFollowsTheEnumeratedLaw) {
    const LawCase& c = GetParam();
    PasswordRules rules;
    rules.Option = c.mode;
    rules.CharacterClasses = c.classes;
    rules.SpecialCharacters = c.special;
    rules.Length = c.length;
    rules.MaxEqual = c.maxEqual;
    rules.MaxSequence = c.maxSequence;
    const oracle::OracleLaw law = oracle::Enumerate(rules);
    ASSERT_FALSE(law.Probability.empty());

    const PreparedPool pool(rules); // as the window keeps it
    CountingSource random{SeededSource(c.seed)};
    std::unordered_map<std::u16string, int> drawn;
    // Bounded: the first password that is not made, or that takes far more draws than these rules need, fails the
    // test at once.
    for (int i = 0; i < Samples; ++i) {
        const std::int64_t drawsBefore = random.Draws;
        GeneratedPassword password = GeneratePassword(c.mode, rules, pool, random);
        ASSERT_EQ(password.Status, GenerationStatus::Generated) << "password " << i;
        ASSERT_LE(random.Draws - drawsBefore, MostDrawsPerPassword) << "password " << i;
        ++drawn[password.Text];
    }
    std::map<std::u32string, int> counts;
    for (const auto& [text, n] : drawn) {
        std::u32string wide(text.begin(), text.end()); // the test sets are in the BMP
        EXPECT_TRUE(law.Probability.count(wide)) << "a password the law does not hold";
        counts[wide] += n;
    }
    EXPECT_LT(ChiSquaredZ(counts, law.Probability), 4.5); // p > 3e-6

    std::map<std::u32string, double> uniform;
    for (const auto& [text, p] : law.Probability) {
        uniform[text] = 1.0 / static_cast<double>(law.Probability.size());
    }
    EXPECT_GT(ChiSquaredZ(counts, uniform), 10.0);
}

INSTANTIATE_TEST_SUITE_P(
    SmallRules, StrengthLawTest,
    testing::Values(LawCase{"AllowedRepeatsAndRuns", OptionAllowed, ClassSpecial, u"abcd", 4, 2, 1, 11},
                    LawCase{"RequiredFiveLetters", OptionRequired, ClassSpecial, u"abcde", 5, 2, 1, 12},
                    LawCase{"RequiredOverlappingDigit", OptionRequired, ClassDigits | ClassSpecial, u"9:;0", 3, 1, 1,
                            13},
                    LawCase{"AllowedRepeatedCharacter", OptionAllowed, ClassSpecial, u"aabc", 4, 1, 1, 14}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
