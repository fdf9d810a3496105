#include "generator/PasswordRules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorix {
namespace {

TEST(PasswordRulesTest, DefaultsMatchTheWindowStart) {
    PasswordRules rules;
    EXPECT_EQ(rules.Option, OptionRequired);
    EXPECT_EQ(rules.CharacterClasses, 15);
    EXPECT_EQ(rules.SpecialCharacters, u"!#$%&()[]{}<>+-*/=?@^~");
    EXPECT_EQ(rules.SpecialCharacters.size(), 22u);
    EXPECT_EQ(rules.Length, 12);
    EXPECT_EQ(rules.MaxEqual, 4);
    EXPECT_EQ(rules.MaxSequence, 3);
}

TEST(PasswordRulesTest, ClassSetsLeaveOutLookAlikes) {
    const std::u16string upper = UpperSet;
    const std::u16string lower = LowerSet;
    EXPECT_EQ(std::u16string(DigitSet).size(), 10u);
    EXPECT_EQ(upper.size(), 24u);
    EXPECT_EQ(lower.size(), 25u);
    EXPECT_EQ(upper.find_first_of(u"IO"), std::u16string::npos);
    EXPECT_EQ(lower.find(u'l'), std::u16string::npos);
    EXPECT_NE(lower.find(u'i'), std::u16string::npos);
    EXPECT_NE(lower.find(u'o'), std::u16string::npos);
}

struct PoolCase {
    const char* name;
    friend void PrintTo(const PoolCase& c, std::ostream* os) { *os << c.name; }
    std::int64_t classes;
    std::u16string special;
    std::u16string expected;
};

class PoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolTest, ConcatenatesTheSelectedSetsInClassOrder) {
    const PoolCase& c = GetParam();
    EXPECT_EQ(BuildCharacterPool(c.classes, c.special), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, PoolTest,
    ::testing::Values(PoolCase{"Default", AllClasses, DefaultSpecialSet,
                               u"0123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz!#$%&()[]{}<>+-*/=?@^~"},
                      PoolCase{"Digits_only", ClassDigits, u"!!", u"0123456789"},
                      PoolCase{"Lower_and_special", ClassLower | ClassSpecial, u"?", u"abcdefghijkmnopqrstuvwxyz?"},
                      PoolCase{"Duplicates_stay", ClassSpecial, u"!!!!", u"!!!!"},
                      PoolCase{"Digit_in_special_set", ClassDigits | ClassSpecial, u"7", u"01234567897"},
                      PoolCase{"Surrogate_pair_is_two_positions", ClassSpecial, u"\U0001F600", u"\xD83D\xDE00"},
                      PoolCase{"Special_empty", ClassSpecial, u"", u""},
                      PoolCase{"Unknown_bits_only", 16 | 32, u"!", u""},
                      PoolCase{"Unknown_bits_ignored", 16 | ClassUpper, u"!", u"ABCDEFGHJKLMNPQRSTUVWXYZ"}),
    [](const ::testing::TestParamInfo<PoolCase>& info) { return std::string(info.param.name); });

TEST(PasswordRulesTest, DefaultPoolHasEightyOnePositions) {
    EXPECT_EQ(BuildCharacterPool(AllClasses, DefaultSpecialSet).size(), 81u);
}

// Each row: a pool, a character and the first position it holds there (PreparedPool::None for none). The pool
// is also searched directly, so the table and the search must agree.
struct FirstPositionCase {
    const char* name;
    friend void PrintTo(const FirstPositionCase& c, std::ostream* os) { *os << c.name; }
    std::u16string pool;
    char16_t c;
    std::size_t expected;
};

class FirstPositionTest : public ::testing::TestWithParam<FirstPositionCase> {};

TEST_P(FirstPositionTest, IsWhereTheCharacterFirstStands) {
    const FirstPositionCase& c = GetParam();
    const PreparedPool pool(c.pool);
    EXPECT_EQ(pool.FirstPosition(c.c), c.expected);
    EXPECT_EQ(pool.FirstPosition(c.c), c.pool.find(c.c));
    EXPECT_EQ(pool.Text(), c.pool);
}

std::u16string LongPool() {
    std::u16string pool(70000, u'\u00e9'); // more positions than the table can hold
    pool[69998] = u'x';
    pool[69999] = u'x';
    return pool;
}

INSTANTIATE_TEST_SUITE_P(
    Pools, FirstPositionTest,
    ::testing::Values(FirstPositionCase{"First_of_the_pool", u"0123456789!", u'0', 0},
                      FirstPositionCase{"Last_of_the_pool", u"0123456789!", u'!', 10},
                      FirstPositionCase{"Digit_repeated_in_special_set", u"01234567897", u'7', 7},
                      FirstPositionCase{"Special_repeated", u"ab!!c!", u'!', 2},
                      FirstPositionCase{"Missing", u"abc", u'z', PreparedPool::None},
                      FirstPositionCase{"Zero_unit_missing", u"abc", u'\0', PreparedPool::None},
                      FirstPositionCase{"Zero_unit_present", std::u16string(u"a\0b", 3), u'\0', 1},
                      FirstPositionCase{"Last_ASCII_unit", u"ab\u007f", u'\u007f', 2},
                      FirstPositionCase{"Beyond_ASCII", u"a\u00a7b\u00a7", u'\u00a7', 1},
                      FirstPositionCase{"Surrogate_half", u"\xD83D\xDE00", u'\xDE00', 1},
                      FirstPositionCase{"Empty_pool", u"", u'a', PreparedPool::None},
                      FirstPositionCase{"Long_pool_searched", LongPool(), u'x', 69998},
                      FirstPositionCase{"Long_pool_missing", LongPool(), u'y', PreparedPool::None}),
    [](const ::testing::TestParamInfo<FirstPositionCase>& info) { return std::string(info.param.name); });

TEST(PasswordRulesTest, PreparedPoolsCompareByText) {
    EXPECT_EQ(PreparedPool(u"abc"), PreparedPool(u"abc"));
    EXPECT_FALSE(PreparedPool(u"abc") == PreparedPool(u"abd"));
    EXPECT_EQ(PreparedPool(), PreparedPool(u""));
}

struct LimitCase {
    const char* name;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
    std::size_t poolLength;
    std::int64_t maxEqual;
    std::int64_t expected;
};

class LengthLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LengthLimitTest, IsTheProductCappedAtEighty) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(ComputeLengthLimit(c.poolLength, c.maxEqual), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, LengthLimitTest,
                         ::testing::Values(LimitCase{"Default", 81, 4, 80}, LimitCase{"Digits_once", 10, 1, 10},
                                           LimitCase{"Digits_four_times", 10, 4, 40},
                                           LimitCase{"Exactly_eighty", 20, 4, 80},
                                           LimitCase{"No_limit", 10, NoLimit, 80},
                                           LimitCase{"No_limit_empty_pool", 0, NoLimit, 80},
                                           LimitCase{"Empty_pool", 0, 4, 0}, LimitCase{"MaxEqual_zero", 10, 0, 0},
                                           LimitCase{"MaxEqual_other_negative", 10, -5, 0},
                                           LimitCase{"Huge_MaxEqual_does_not_overflow", 3, INT64_MAX, 80},
                                           LimitCase{"Huge_pool", std::size_t{1} << 40, 4, 80}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorix
