#include "generator/Strength.h"

#include "StrengthOracle.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

PasswordRules Rules(std::int64_t mode, std::int64_t classes, std::u16string special, std::int64_t length,
                    std::int64_t maxEqual, std::int64_t maxSequence) {
    PasswordRules rules;
    rules.Option = mode;
    rules.CharacterClasses = classes;
    rules.SpecialCharacters = std::move(special);
    rules.Length = length;
    rules.MaxEqual = maxEqual;
    rules.MaxSequence = maxSequence;
    return rules;
}

std::string Describe(const PasswordRules& r) {
    std::string special(r.SpecialCharacters.begin(), r.SpecialCharacters.end());
    return (r.Option == OptionRequired ? "required" : "allowed") + std::string(" classes ") +
           std::to_string(r.CharacterClasses) + " special \"" + special + "\" L" + std::to_string(r.Length) + " E" +
           std::to_string(r.MaxEqual) + " S" + std::to_string(r.MaxSequence);
}

// Every figure against the exact law: lower bounds at or below it, brackets around it, exact figures on it.
void ExpectHonest(const PasswordRules& rules, const oracle::OracleLaw& law, const StrengthMethods& methods) {
    const StrengthFigure f = ComputeStrength(rules, methods);
    if (law.Probability.empty()) {
        // No password can be made: the figure says so, or claims nothing (0 bits).
        if (f.Kind != StrengthKind::NoPassword) {
            EXPECT_EQ(f.MinEntropyBits, 0.0);
        }
        return;
    }
    ASSERT_NE(f.Kind, StrengthKind::NoPassword);
    const std::u32string pool = oracle::PoolOf(rules);
    const std::set<char32_t> distinct(pool.begin(), pool.end());
    EXPECT_EQ(f.Kind, distinct.size() == pool.size() ? StrengthKind::Proven : StrengthKind::Rough);
    constexpr double Tolerance = 1e-9;
    EXPECT_NEAR(f.NaiveBits, static_cast<double>(rules.Length) * std::log2(static_cast<double>(distinct.size())),
                Tolerance);
    EXPECT_LE(f.MinEntropyBits, law.MinEntropy + Tolerance);
    EXPECT_LE(f.ShannonLowBits, law.Shannon + Tolerance);
    EXPECT_GE(f.ShannonHighBits, law.Shannon - Tolerance);
    EXPECT_LE(f.MinEntropyBits, f.ShannonLowBits + Tolerance);
    if (f.MinEntropyExact) {
        EXPECT_NEAR(f.MinEntropyBits, law.MinEntropy, Tolerance);
    }
    if (f.ShannonExact) {
        EXPECT_NEAR(f.ShannonLowBits, law.Shannon, Tolerance);
        EXPECT_EQ(f.ShannonLowBits, f.ShannonHighBits);
    }
}

struct OraclePool {
    const char* name;
    std::int64_t classes;
    std::u16string special;
    std::vector<std::int64_t> lengths;
};

class StrengthOracleTest : public testing::TestWithParam<OraclePool> {};

// Both modes, every MaxEqual and MaxSequence of the window and of a settings file, for each pool and length.
TEST_P(StrengthOracleTest, FiguresAgreeWithTheEnumeratedLaw) {
    const OraclePool& p = GetParam();
    for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
        for (std::int64_t length : p.lengths) {
            for (std::int64_t maxEqual : {1, 2, 3, 4, -1}) {
                for (std::int64_t maxSequence : {0, 1, 2, 3, -1}) {
                    const PasswordRules rules = Rules(mode, p.classes, p.special, length, maxEqual, maxSequence);
                    SCOPED_TRACE(Describe(rules));
                    const oracle::OracleLaw law = oracle::Enumerate(rules);
                    // every method: the exact ones of small rules, the chains, the cheap bounds alone, and the
                    // bounds taken past the step budget (none left: every method that counts its steps gives way)
                    for (StrengthMethods methods :
                         {StrengthMethods{}, StrengthMethods{false, true, true}, StrengthMethods{false, false, false},
                          StrengthMethods{.Budget = 0}}) {
                        SCOPED_TRACE(std::string("small exact ") + (methods.SmallExact ? "on" : "off") +
                                     ", chains and types " + (methods.Chains ? "on" : "off") + ", budget " +
                                     std::to_string(methods.Budget));
                        ExpectHonest(rules, law, methods);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, StrengthOracleTest,
    testing::Values(OraclePool{"Consecutive3", ClassSpecial, u"abc", {3, 4, 5}},
                    OraclePool{"Consecutive4", ClassSpecial, u"abcd", {3, 4, 5}},
                    OraclePool{"Consecutive6", ClassSpecial, u"abcdef", {3, 4, 5}},
                    OraclePool{"Scattered5", ClassSpecial, u"a#c%e", {3, 4, 5}},
                    OraclePool{"Repeated", ClassSpecial, u"aabc", {3, 4, 5}},
                    OraclePool{"RepeatedTwice", ClassSpecial, u"abab", {3, 4, 5}},
                    OraclePool{"DropsControls", ClassSpecial, u"x\ty\u200Bz{", {3, 4, 5}},
                    OraclePool{"SurrogatePairs", ClassSpecial, u"\U0001F600\U0001F601\U0001F602!", {3, 4, 5}},
                    OraclePool{"DigitsAndSpecial", ClassDigits | ClassSpecial, u"!#$%", {3}},
                    OraclePool{"DigitsOverlapping", ClassDigits | ClassSpecial, u"9:;0", {3}}),
    quorix::test::RowName{});

// The values measured for the design (prototype, brute force and 10^7 draws of the real generator): the figure
// stays at or below the min-entropy, within a bit of it, and the Shannon bracket holds the value.
struct ReferenceCase {
    const char* name;
    PasswordRules rules;
    double minEntropyLow, minEntropyHigh; // the known range of the min-entropy
    double shannonLow, shannonHigh;       // the known range of the Shannon entropy
    double naive;
    double unit; // the last digit of the table's values
};

class StrengthReferenceTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(StrengthReferenceTest, MatchesTheMeasuredValues) {
    const ReferenceCase& c = GetParam();
    const StrengthFigure f = ComputeStrength(c.rules);
    const double Rounding = c.unit / 2 + 1e-9;
    EXPECT_EQ(f.Kind, StrengthKind::Proven);
    EXPECT_NEAR(f.NaiveBits, c.naive, 0.006);
    EXPECT_LE(f.MinEntropyBits, c.minEntropyHigh + Rounding);
    EXPECT_GE(f.MinEntropyBits, c.minEntropyLow - 1.0); // at most a bit below the truth up to length 20
    EXPECT_LE(f.ShannonLowBits, c.shannonLow + Rounding);
    EXPECT_GE(f.ShannonHighBits, c.shannonHigh - Rounding);
    if (f.MinEntropyExact) {
        EXPECT_NEAR(f.MinEntropyBits, c.minEntropyLow, Rounding);
    }
    if (f.ShannonExact) {
        EXPECT_NEAR(f.ShannonLowBits, c.shannonLow, Rounding);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StrengthDesign, StrengthReferenceTest,
    testing::Values(ReferenceCase{"RequiredDefault", PasswordRules{}, 74.925, 74.925, 75.5884, 75.5887, 76.08, 0.001},
                    ReferenceCase{"AllowedDefault", Rules(OptionAllowed, AllClasses, DefaultSpecialSet, 12, 4, 3),
                                  75.83, 75.86, 76.078, 76.078, 76.08, 0.01},
                    ReferenceCase{"RequiredDigits8", Rules(OptionRequired, ClassDigits, u"", 8, 1, 3), 20.789, 20.789,
                                  20.789, 20.789, 26.58, 0.001},
                    ReferenceCase{"AllowedDigits8", Rules(OptionAllowed, ClassDigits, u"", 8, 1, 3), 20.206, 20.206,
                                  20.789, 20.789, 26.58, 0.001},
                    ReferenceCase{"RequiredLower16", Rules(OptionRequired, ClassLower, u"", 16, 1, 1), 65.153, 65.153,
                                  65.153, 65.153, 74.30, 0.001},
                    ReferenceCase{"AllowedLower16", Rules(OptionAllowed, ClassLower, u"", 16, 1, 1), 64.51, 64.62,
                                  65.06, 65.21, 74.30, 0.01},
                    ReferenceCase{"RequiredDigitsCapitals20",
                                  Rules(OptionRequired, ClassDigits | ClassUpper, u"", 20, 2, 2), 98.59, 98.59, 100.54,
                                  100.57, 101.75, 0.01},
                    ReferenceCase{"AllowedDigitsCapitals20",
                                  Rules(OptionAllowed, ClassDigits | ClassUpper, u"", 20, 2, 2), 97.06, 97.42, 100.540,
                                  100.541, 101.75, 0.001},
                    ReferenceCase{"AllowedDigits4", Rules(OptionAllowed, ClassDigits, u"", 4, 2, 1), 12.8138, 12.8138,
                                  13.1818, 13.1818, 13.29, 0.0001},
                    ReferenceCase{"RequiredFiveLetters", Rules(OptionRequired, ClassSpecial, u"abcde", 5, 2, 1),
                                  10.6675, 10.6675, 10.8553, 10.8553, 11.61, 0.0001}),
    quorix::test::RowName{});

// Rules the generator refuses have no figure.
struct NoPasswordCase {
    const char* name;
    PasswordRules rules;
};

class StrengthNoPasswordTest : public testing::TestWithParam<NoPasswordCase> {};

TEST_P(StrengthNoPasswordTest, HasNoFigure) {
    const StrengthFigure f = ComputeStrength(GetParam().rules);
    EXPECT_EQ(f.Kind, StrengthKind::NoPassword);
    EXPECT_EQ(f.MinEntropyBits, 0.0);
    EXPECT_EQ(f.NaiveBits, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, StrengthNoPasswordTest,
    testing::Values(NoPasswordCase{"LengthZero", Rules(OptionRequired, AllClasses, DefaultSpecialSet, 0, 4, 3)},
                    NoPasswordCase{"NoClass", Rules(OptionAllowed, 0, DefaultSpecialSet, 12, 4, 3)},
                    NoPasswordCase{"OnlyUnknownBits", Rules(OptionAllowed, 16, DefaultSpecialSet, 12, 4, 3)},
                    NoPasswordCase{"EmptySpecialAlone", Rules(OptionRequired, ClassSpecial, u"", 12, 4, 3)},
                    NoPasswordCase{"OnlyControlCharacters", Rules(OptionAllowed, ClassSpecial, u"\t\n\u200B", 4, 4, 3)},
                    NoPasswordCase{"TooLong", Rules(OptionAllowed, AllClasses, DefaultSpecialSet, 81, 4, 3)},
                    NoPasswordCase{"TooFewUses", Rules(OptionAllowed, ClassDigits, u"", 11, 1, 3)},
                    NoPasswordCase{"MaxEqualZero", Rules(OptionRequired, ClassDigits, u"", 4, 0, 3)},
                    NoPasswordCase{"MaxEqualNegative", Rules(OptionRequired, ClassDigits, u"", 4, -2, 3)},
                    NoPasswordCase{"MaxSequenceNegative", Rules(OptionAllowed, ClassDigits, u"", 4, 2, -2)},
                    NoPasswordCase{"FewerCharactersThanClasses", Rules(OptionRequired, AllClasses, u"!#$%", 3, 4, 3)}),
    quorix::test::RowName{});

// The rules the window allows at their hardest, and the lengths up to 80: every figure finite and ordered, none
// above the naive figure.
TEST(StrengthTest, EveryWindowRuleHasAnOrderedFigure) {
    const std::u16string hundred = [] {
        std::u16string s;
        for (char16_t c = 0xA1; s.size() < 100; ++c) {
            s.push_back(c);
        }
        return s;
    }();
    for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
        for (std::int64_t length : {4, 12, 20, 40, 80}) {
            for (std::int64_t maxEqual = 1; maxEqual <= 4; ++maxEqual) {
                for (std::int64_t maxSequence = 1; maxSequence <= 3; ++maxSequence) {
                    for (const std::u16string& special : {std::u16string(DefaultSpecialSet), hundred}) {
                        PasswordRules rules = Rules(mode, AllClasses, special, length, maxEqual, maxSequence);
                        SCOPED_TRACE(Describe(rules));
                        const StrengthFigure f = ComputeStrength(rules);
                        ASSERT_EQ(f.Kind, StrengthKind::Proven);
                        EXPECT_TRUE(std::isfinite(f.ShannonHighBits));
                        EXPECT_GT(f.MinEntropyBits, 0.0);
                        EXPECT_LE(f.MinEntropyBits, f.ShannonLowBits);
                        EXPECT_LE(f.ShannonLowBits, f.ShannonHighBits);
                        EXPECT_LE(f.ShannonHighBits, f.NaiveBits + 1e-9);
                    }
                }
            }
        }
    }
}

// Allowed mode at the length limit, where a pass can reach a dead end: the bounds for larger pools stay at or below
// the exact chain, itself checked against the enumeration above on smaller rules.
TEST(StrengthTest, DeadEndBoundsStayBelowTheExactChain) {
    for (const std::u16string special : {u"abcdef", u"abcdefg", u"ab#def%h"}) {
        const std::int64_t n = static_cast<std::int64_t>(special.size());
        for (std::int64_t maxEqual : {1, 2, 3}) {
            for (std::int64_t length = (n - 1) * maxEqual + 1; length <= n * maxEqual; ++length) {
                for (std::int64_t maxSequence : {1, 2, 3}) {
                    const PasswordRules rules =
                        Rules(OptionAllowed, ClassSpecial, special, length, maxEqual, maxSequence);
                    SCOPED_TRACE(Describe(rules));
                    const StrengthFigure exact = ComputeStrength(rules);
                    if (!exact.MinEntropyExact) {
                        continue; // more states than the exact chain takes
                    }
                    const StrengthFigure bound = ComputeStrength(rules, StrengthMethods{false, false, false});
                    EXPECT_LE(bound.MinEntropyBits, exact.MinEntropyBits + 1e-9);
                    EXPECT_LE(bound.ShannonLowBits, exact.ShannonLowBits + 1e-9);
                    EXPECT_GE(bound.ShannonHighBits, exact.ShannonHighBits - 1e-9);
                }
            }
        }
    }
}

// Special sets far larger than the window's field, from a settings file: every rule still has a figure, in order
// (the cheap bounds; a hang would end the test by its time-out).
TEST(StrengthTest, HugeSpecialSetsHaveAFigure) {
    std::u16string consecutive, repeated;
    for (char16_t c = 0x4E00; consecutive.size() < 20000; ++c) {
        consecutive.push_back(c);
        repeated.push_back(static_cast<char16_t>(0x4E00 + consecutive.size() % 3000));
    }
    for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
        for (const std::u16string& special : {consecutive, repeated}) {
            for (auto [maxEqual, maxSequence] : {std::pair{1, 1}, {4, 3}, {1, 78}, {-1, 0}}) {
                PasswordRules rules = Rules(mode, AllClasses, special, 80, maxEqual, maxSequence);
                SCOPED_TRACE(Describe(rules).substr(0, 40) + " E" + std::to_string(maxEqual) + " S" +
                             std::to_string(maxSequence));
                const StrengthFigure f = ComputeStrength(rules);
                EXPECT_NE(f.Kind, StrengthKind::NoPassword);
                EXPECT_LE(f.MinEntropyBits, f.ShannonLowBits);
                EXPECT_LE(f.ShannonLowBits, f.ShannonHighBits);
                EXPECT_LE(f.ShannonHighBits, f.NaiveBits + 1e-9);
                EXPECT_TRUE(std::isfinite(f.ShannonHighBits));
            }
        }
    }
}

// A special set of `size` distinct characters of consecutive codes (from U+4E00: no control, no surrogate), so that
// every character has run neighbours.
std::u16string ConsecutiveSpecial(std::size_t size) {
    std::u16string s;
    for (char16_t c = 0x4E00; s.size() < size; ++c) {
        s.push_back(c);
    }
    return s;
}

// The hardest rules a settings file can give: special sets of 1,000 and 30,000 characters with every class,
// length 80, both modes, every MaxEqual and MaxSequence. The work stays within the budget, counted in steps; where
// a method would go past it, the figure is the cheaper bound, still at or below the one worked out without a budget.
TEST(StrengthBudgetTest, TheHardestRulesStayWithinTheBudget) {
    int hits = 0;
    for (std::size_t size : {1000u, 30000u}) {
        const std::u16string special = ConsecutiveSpecial(size);
        for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
            for (std::int64_t maxEqual : {1, 2, 3, 4, -1}) {
                for (std::int64_t maxSequence : {0, 1, 2, 3, -1}) {
                    const PasswordRules rules = Rules(mode, AllClasses, special, 80, maxEqual, maxSequence);
                    SCOPED_TRACE(std::to_string(size) + " special, " +
                                 (mode == OptionRequired ? "required" : "allowed") + " E" + std::to_string(maxEqual) +
                                 " S" + std::to_string(maxSequence));
                    StrengthWork work;
                    const StrengthFigure f = ComputeStrength(rules, StrengthMethods{}, work);
                    EXPECT_LE(work.Steps, StrengthStepBudget);
                    ASSERT_EQ(f.Kind, StrengthKind::Proven);
                    if (!work.BudgetHit) {
                        continue;
                    }
                    ++hits;
                    StrengthWork unbounded;
                    const StrengthFigure full =
                        ComputeStrength(rules, StrengthMethods{.Budget = std::uint64_t{1} << 40}, unbounded);
                    EXPECT_GT(unbounded.Steps, StrengthStepBudget);
                    EXPECT_LE(f.MinEntropyBits, full.MinEntropyBits + 1e-9);
                    EXPECT_LE(f.ShannonLowBits, full.ShannonLowBits + 1e-9);
                    EXPECT_GE(f.ShannonHighBits, full.ShannonHighBits - 1e-9);
                }
            }
        }
    }
    EXPECT_GT(hits, 0); // the budget is reached by some of these rules, or the test would show nothing about it
}

struct BudgetCase {
    const char* name;
    PasswordRules rules;
    bool budgetHit;
};

class StrengthBudgetRows : public testing::TestWithParam<BudgetCase> {};

// Past the budget the figure is the cheaper bound the left-out method would have sharpened: here the one the figure
// has without the chains. A proven bound, not marked rough; the min-entropy stays exact where it was.
TEST_P(StrengthBudgetRows, PastTheBudgetTheCheaperBoundIsShown) {
    const BudgetCase& c = GetParam();
    StrengthWork work;
    const StrengthFigure f = ComputeStrength(c.rules, StrengthMethods{}, work);
    EXPECT_EQ(work.BudgetHit, c.budgetHit);
    EXPECT_LE(work.Steps, StrengthStepBudget);
    EXPECT_EQ(f.Kind, StrengthKind::Proven);
    if (!c.budgetHit) {
        return;
    }
    const StrengthFigure cheaper = ComputeStrength(c.rules, StrengthMethods{.Chains = false});
    EXPECT_EQ(f.MinEntropyBits, cheaper.MinEntropyBits);
    EXPECT_EQ(f.ShannonLowBits, cheaper.ShannonLowBits);
    EXPECT_EQ(f.ShannonHighBits, cheaper.ShannonHighBits);
    EXPECT_TRUE(f.MinEntropyExact);
    EXPECT_FALSE(f.ShannonExact);
    // the same figure from the entry point the window and quorix-cli call
    const StrengthFigure shown = ComputeStrength(c.rules);
    EXPECT_EQ(shown.MinEntropyBits, f.MinEntropyBits);
    EXPECT_EQ(shown.ShannonLowBits, f.ShannonLowBits);
    EXPECT_EQ(shown.ShannonHighBits, f.ShannonHighBits);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, StrengthBudgetRows,
    testing::Values(
        // the chain over profiles at MaxEqual 4 and length 80 without a run limit: about 12 million steps
        BudgetCase{"AllowedEqual4NoRunLimitSpecial1000",
                   Rules(OptionAllowed, AllClasses, ConsecutiveSpecial(1000), 80, 4, -1), true},
        BudgetCase{"AllowedEqual4NoRunLimitSpecial30000",
                   Rules(OptionAllowed, AllClasses, ConsecutiveSpecial(30000), 80, 4, -1), true},
        BudgetCase{"AllowedEqual4NoRunLimitDefaultSet", Rules(OptionAllowed, AllClasses, DefaultSpecialSet, 80, 4, -1),
                   true},
        // the rules of the report: each character once, runs of two, every run start of 30,000 characters
        BudgetCase{"RequiredOnceRunsOfTwoSpecial30000",
                   Rules(OptionRequired, AllClasses, ConsecutiveSpecial(30000), 80, 1, 1), false},
        BudgetCase{"AllowedEqual3NoRunLimitSpecial30000",
                   Rules(OptionAllowed, AllClasses, ConsecutiveSpecial(30000), 80, 3, -1), false},
        // the exact chain of a small set at the length limit, where a dead end is possible, still fits
        BudgetCase{"AllowedDeadEndEightCharacters", Rules(OptionAllowed, ClassSpecial, u"abcdefgh", 16, 2, 1), false}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
