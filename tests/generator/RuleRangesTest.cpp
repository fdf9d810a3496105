/*
 * Checks FitRulesToWindowRanges one row at a time. Each FitCase pairs the rules as loaded with the
 * rules the fit must leave, and the single parameterized test fits a copy in place and compares
 * the whole struct. The rows cover defaults, values already at a range end, values below or above
 * a range, the extremes of the 64-bit type, and class masks with bits outside the known classes.
 */
#include "generator/RuleRanges.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// The ends of the int64_t range, so rows can check that the fit lands inside a window's range even
// from the very end of the type, e.g. a Length of Smallest must come out as 4.
constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();

// One row: rules as read in, and the exact rules the fit must produce from them.
struct FitCase {
    const char* name;
    PasswordRules loaded;
    PasswordRules fitted;
};

class FitRules : public testing::TestWithParam<FitCase> {};

// The row is copied first because the fit works in place. Comparing the whole struct means a fit
// that changes any field it should leave alone also fails the row.
TEST_P(FitRules, BringsLoadedRulesIntoTheWindowsRanges) {
    PasswordRules rules = GetParam().loaded;
    FitRulesToWindowRanges(rules);
    EXPECT_EQ(rules, GetParam().fitted);
}

// Each row names only the fields that differ from the defaults.

INSTANTIATE_TEST_SUITE_P(
    Cases, FitRules,
    testing::Values(FitCase{"DefaultsStay", {}, {}},
                    FitCase{"NoLimitsStay", {.MaxEqual = -1, .MaxSequence = -1}, {.MaxEqual = -1, .MaxSequence = -1}},
                    FitCase{"RangeEndsStay",
                            {.Option = 2,
                             .CharacterClasses = 8,
                             .SpecialCharacters = u"!",
                             .Length = 4,
                             .MaxEqual = 1,
                             .MaxSequence = 1},
                            {.Option = 2,
                             .CharacterClasses = 8,
                             .SpecialCharacters = u"!",
                             .Length = 4,
                             .MaxEqual = 1,
                             .MaxSequence = 1}},
                    FitCase{"OptionFiveIsAllowed", {.Option = 5}, {.Option = 2}},
                    FitCase{"OptionZeroIsAllowed", {.Option = 0}, {.Option = 2}},
                    FitCase{"TooShort", {.Length = 2}, {.Length = 4}},
                    FitCase{"SmallestLength", {.Length = Smallest}, {.Length = 4}},
                    FitCase{"LongLengthIsLeftToTheLimit", {.Length = 500}, {.Length = 500}},
                    FitCase{"EqualZeroAndSequenceSeven", {.MaxEqual = 0, .MaxSequence = 7}, {.MaxEqual = 1}},
                    FitCase{"EqualNineSequenceMinusFive", {.MaxEqual = 9, .MaxSequence = -5}, {.MaxSequence = 1}},
                    FitCase{
                        "MinusTwoIsNoNoLimit", {.MaxEqual = -2, .MaxSequence = -2}, {.MaxEqual = 1, .MaxSequence = 1}},
                    FitCase{"ExtremeLimits", {.MaxEqual = Largest, .MaxSequence = Smallest}, {.MaxSequence = 1}},
                    FitCase{"NoClassGetsAllClasses", {.CharacterClasses = 0}, {}},
                    FitCase{"OnlyUnknownBitsGetAllClasses", {.CharacterClasses = 48}, {}},
                    FitCase{"UnknownBitBesideAClassStays", {.CharacterClasses = 17}, {.CharacterClasses = 17}},
                    FitCase{"ShortSpecialSetStays",
                            {.CharacterClasses = 8, .SpecialCharacters = u"ab"},
                            {.CharacterClasses = 8, .SpecialCharacters = u"ab"}}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
