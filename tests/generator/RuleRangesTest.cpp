#include "generator/RuleRanges.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();

struct FitCase {
    const char* name;
    PasswordRules loaded;
    PasswordRules fitted;
};

class FitRules : public testing::TestWithParam<FitCase> {};

TEST_P(FitRules, BringsLoadedRulesIntoTheWindowsRanges) {
    PasswordRules rules = GetParam().loaded;
    FitRulesToWindowRanges(rules);
    EXPECT_EQ(rules, GetParam().fitted);
}

const std::u16string kSpecial = DefaultSpecialSet;

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRules,
    testing::Values(FitCase{"DefaultsStay", {1, 15, kSpecial, 12, 4, 3}, {1, 15, kSpecial, 12, 4, 3}},
                    FitCase{"NoLimitsStay", {1, 15, kSpecial, 12, -1, -1}, {1, 15, kSpecial, 12, -1, -1}},
                    FitCase{"RangeEndsStay", {2, 8, u"!", 4, 1, 1}, {2, 8, u"!", 4, 1, 1}},
                    FitCase{"OptionFiveIsAllowed", {5, 15, kSpecial, 12, 4, 3}, {2, 15, kSpecial, 12, 4, 3}},
                    FitCase{"OptionZeroIsAllowed", {0, 15, kSpecial, 12, 4, 3}, {2, 15, kSpecial, 12, 4, 3}},
                    FitCase{"TooShort", {1, 15, kSpecial, 2, 4, 3}, {1, 15, kSpecial, 4, 4, 3}},
                    FitCase{"SmallestLength", {1, 15, kSpecial, Smallest, 4, 3}, {1, 15, kSpecial, 4, 4, 3}},
                    FitCase{"LongLengthIsLeftToTheLimit", {1, 15, kSpecial, 500, 4, 3}, {1, 15, kSpecial, 500, 4, 3}},
                    FitCase{"EqualZeroAndSequenceSeven", {1, 15, kSpecial, 12, 0, 7}, {1, 15, kSpecial, 12, 1, 3}},
                    FitCase{"EqualNineSequenceMinusFive", {1, 15, kSpecial, 12, 9, -5}, {1, 15, kSpecial, 12, 4, 1}},
                    FitCase{"MinusTwoIsNoNoLimit", {1, 15, kSpecial, 12, -2, -2}, {1, 15, kSpecial, 12, 1, 1}},
                    FitCase{"ExtremeLimits", {1, 15, kSpecial, 12, Largest, Smallest}, {1, 15, kSpecial, 12, 4, 1}},
                    FitCase{"NoClassGetsAllClasses", {1, 0, kSpecial, 12, 4, 3}, {1, 15, kSpecial, 12, 4, 3}},
                    FitCase{"OnlyUnknownBitsGetAllClasses", {1, 48, kSpecial, 12, 4, 3}, {1, 15, kSpecial, 12, 4, 3}},
                    FitCase{"UnknownBitBesideAClassStays", {1, 17, kSpecial, 12, 4, 3}, {1, 17, kSpecial, 12, 4, 3}},
                    FitCase{"ShortSpecialSetStays", {1, 8, u"ab", 12, 4, 3}, {1, 8, u"ab", 12, 4, 3}}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
