/*
 * Tests the rule defaults and the character pools built from them. The class sets leave look-alike
 * letters out, and BuildCharacterPool joins the chosen sets in class order, keeping duplicates.
 * PreparedPool counts positions by code point, and its FirstPosition answer must agree with a
 * plain walk. The special set keeps only characters a password may hold, reporting the first one
 * refused. ComputeLengthLimit caps pool size times MaxEqual at 80, and prepared pools compare by
 * their text.
 */
#include "generator/PasswordRules.h"
#include "platform/portable/CodePoints.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// The default special set has 22 characters. With 10 digits, 24 capitals and 25 lowercase letters
// it makes the 81-position default pool.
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
    std::int64_t classes;
    std::u16string special;
    std::u16string expected;
};

class PoolTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolTest, ConcatenatesTheSelectedSetsInClassOrder) {
    const PoolCase& c = GetParam();
    // Designated initialisers leave every other rule at its default, so only the classes and the
    // special set vary.
    EXPECT_EQ(BuildCharacterPool({.CharacterClasses = c.classes, .SpecialCharacters = c.special}), c.expected);
}

// The order is digits, capitals, lowercase, then special. A digit repeated in the special set
// stays, giving "01234567897". Controls, invisibles, tags and a lone surrogate are dropped, while
// a pair stays whole. Bits 16 and 32 select nothing.
INSTANTIATE_TEST_SUITE_P(
    Classes, PoolTest,
    ::testing::Values(PoolCase{"Default", AllClasses, DefaultSpecialSet,
                               u"0123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz!#$%&()[]{}<>+-*/=?@^~"},
                      PoolCase{"Digits_only", ClassDigits, u"!!", u"0123456789"},
                      PoolCase{"Lower_and_special", ClassLower | ClassSpecial, u"?", u"abcdefghijkmnopqrstuvwxyz?"},
                      PoolCase{"Duplicates_stay", ClassSpecial, u"!!!!", u"!!!!"},
                      PoolCase{"Digit_in_special_set", ClassDigits | ClassSpecial, u"7", u"01234567897"},
                      PoolCase{"Surrogate_pair_stays_whole", ClassSpecial, u"\U0001F600", u"\xD83D\xDE00"},
                      PoolCase{"Controls_and_invisibles_left_out", ClassDigits | ClassSpecial,
                               u"a\n\t\x1b\u200B\u202Eb\u2028\uFE0F\U000E0041\xDC00"
                               u"c",
                               u"0123456789abc"},
                      PoolCase{"Special_empty", ClassSpecial, u"", u""},
                      PoolCase{"Unknown_bits_only", 16 | 32, u"!", u""},
                      PoolCase{"Unknown_bits_ignored", 16 | ClassUpper, u"!", u"ABCDEFGHJKLMNPQRSTUVWXYZ"}),
    quorix::test::RowName{});

// The default pool has 10 + 24 + 25 + 22 = 81 positions.
TEST(PasswordRulesTest, DefaultPoolHasEightyOnePositions) {
    EXPECT_EQ(BuildCharacterPool(PasswordRules{}).size(), 81u);
}

// Each row: a pool, a character and the first position it holds there (PreparedPool::None for none). The pool
// is also searched directly, so the table and the search must agree.
struct FirstPositionCase {
    const char* name;
    std::u16string pool;
    // A code point, so it can name a character beyond U+FFFF or half of a pair.
    char32_t c;
    std::size_t expected;
};

class FirstPositionTest : public ::testing::TestWithParam<FirstPositionCase> {};

// The first position of c found by walking the positions one by one.
std::size_t SearchPositions(const PreparedPool& pool, char32_t c) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (pool[i] == c) {
            return i;
        }
    }
    return PreparedPool::None;
}

TEST_P(FirstPositionTest, IsWhereTheCharacterFirstStands) {
    const FirstPositionCase& c = GetParam();
    const PreparedPool pool(c.pool);
    EXPECT_EQ(pool.FirstPosition(c.c), c.expected);
    // Both answers must agree for every row, including the long pool, where the table cannot hold
    // every position.
    EXPECT_EQ(pool.FirstPosition(c.c), SearchPositions(pool, c.c));
    // The prepared pool keeps its text as given, NUL units included.
    EXPECT_EQ(pool.Text(), c.pool);
}

std::u16string LongPool() {
    std::u16string pool(70000, u'\u00e9'); // more positions than the table can hold
    // Two 'x' sit at the end, so the search must return the earlier one, 69998.
    pool[69998] = u'x';
    pool[69999] = u'x';
    return pool;
}

// Zero_unit_present passes the length 3 explicitly, since reading the literal as a string would
// stop at the NUL. After_a_pair finds '!' at position 2 although it is the fifth unit. The low
// half of a pair is no position of its own, so Half_of_a_pair_is_none finds nothing.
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
                      FirstPositionCase{"Pair_is_one_position", u"a\U0001F600b\U0001F600", U'\U0001F600', 1},
                      FirstPositionCase{"After_a_pair", u"\U0001F600\U0001F601!", U'!', 2},
                      FirstPositionCase{"Half_of_a_pair_is_none", u"\U0001F600", U'\xDE00', PreparedPool::None},
                      FirstPositionCase{"Beyond_ffff_in_a_pool_without_pairs", u"abc", U'\U0001F600',
                                        PreparedPool::None},
                      FirstPositionCase{"Empty_pool", u"", u'a', PreparedPool::None},
                      FirstPositionCase{"Long_pool_searched", LongPool(), u'x', 69998},
                      FirstPositionCase{"Long_pool_missing", LongPool(), u'y', PreparedPool::None}),
    quorix::test::RowName{});

// A position is a code point: a pair is one position, a lone surrogate of a pool given as text one of its own.
TEST(PasswordRulesTest, PreparedPoolPositionsAreCodePoints) {
    // Two pairs and two ASCII letters take six units but only four positions.
    const PreparedPool pairs(u"a\U0001F600\U00010000b");
    EXPECT_TRUE(pairs.HasPairs());
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0], U'a');
    EXPECT_EQ(pairs[1], U'\U0001F600');
    EXPECT_EQ(pairs[2], U'\U00010000');
    EXPECT_EQ(pairs[3], U'b');
    EXPECT_EQ(pairs.Wide(), U"a\U0001F600\U00010000b");

    // A leading low surrogate and a trailing high one pair with nothing. Each is its own position,
    // giving three positions and no pairs.
    const PreparedPool lone(std::u16string{u'x', char16_t(0xDE00), char16_t(0xD83D)});
    EXPECT_FALSE(lone.HasPairs());
    EXPECT_EQ(lone.size(), 3u);
    EXPECT_EQ(lone[2], U'\xD83D');

    // Pairs, lone surrogates or a line break each make this false, while space, é and U+FFFD are
    // accepted.
    EXPECT_FALSE(pairs.UnitsArePasswordCharacters());
    EXPECT_FALSE(lone.UnitsArePasswordCharacters());
    EXPECT_FALSE(PreparedPool(u"ab\ncd").UnitsArePasswordCharacters());
    EXPECT_TRUE(PreparedPool(u"ab \u00e9\uFFFD").UnitsArePasswordCharacters());

    const PreparedPool plain(PasswordRules{});
    EXPECT_TRUE(plain.UnitsArePasswordCharacters());
    EXPECT_FALSE(plain.HasPairs());
    EXPECT_EQ(plain.size(), 81u);
    // Two emoji in the special set add two positions to the 10 digits, making 12.
    EXPECT_EQ(PreparedPool(PasswordRules{.CharacterClasses = ClassDigits | ClassSpecial,
                                         .SpecialCharacters = u"\U0001F600\U0001F601"})
                  .size(),
              12u);
}

// The special set as passwords take it: each row a set as typed (or read), what is kept, its code points and the
// first character refused.
struct SpecialSetCase {
    const char* name;
    std::u16string typed;
    std::u16string kept;
    std::u32string points;
    // The first character FirstRefusedCharacter reports, or nullopt when none is refused.
    std::optional<char32_t> refused;
};

class SpecialSetTest : public ::testing::TestWithParam<SpecialSetCase> {};

TEST_P(SpecialSetTest, KeepsThePasswordCharactersInTheirOrder) {
    const SpecialSetCase& c = GetParam();
    EXPECT_EQ(PasswordCharactersOnly(c.typed), c.kept);
    const std::vector<CharacterClass> special =
        ClassSetsOf({.CharacterClasses = ClassSpecial, .SpecialCharacters = c.typed});
    // With only the special bit set, ClassSetsOf gives one class holding the kept characters.
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(CodePointsOf(special[0].Set), c.points);
    EXPECT_EQ(FirstRefusedCharacter(c.typed), c.refused);
    // The kept text has nothing left to refuse, so filtering it again changes nothing.
    EXPECT_EQ(FirstRefusedCharacter(c.kept), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SpecialSetTest,
    ::testing::Values(
        SpecialSetCase{"Default", DefaultSpecialSet, DefaultSpecialSet, U"!#$%&()[]{}<>+-*/=?@^~", std::nullopt},
        SpecialSetCase{"Empty", u"", u"", U"", std::nullopt},
        SpecialSetCase{"Duplicates_and_space_stay", u"!! ", u"!! ", U"!! ", std::nullopt},
        SpecialSetCase{"Pairs_stay_whole", u"\U0001F600\u00e9\U00010000", u"\U0001F600\u00e9\U00010000",
                       U"\U0001F600\u00e9\U00010000", std::nullopt},
        SpecialSetCase{"Line_breaks_and_escape", u"a\n\x1b\u202e", u"a", U"a", U'\n'},
        SpecialSetCase{"Zero_width_and_bidi", u"\u200Bx\u200Fy\u2066", u"xy", U"xy", U'\u200B'},
        SpecialSetCase{"Separators", u"a\u2028b\u2029", u"ab", U"ab", U'\u2028'},
        SpecialSetCase{"Variation_selectors", u"\u2764\uFE0F\U0001F600\U000E0100", u"\u2764\U0001F600",
                       U"\u2764\U0001F600", U'\uFE0F'},
        SpecialSetCase{"Lone_surrogates",
                       std::u16string{u'a', char16_t(0xDE00), char16_t(0xD83D), u'b', char16_t(0xD83D)}, u"ab", U"ab",
                       U'\xDE00'},
        SpecialSetCase{"Tags_beyond_ffff", u"#\U000E0001\U000E0067", u"#", U"#", U'\U000E0001'},
        SpecialSetCase{"Only_refused", u"\t\u00AD\uFEFF", u"", U"", U'\t'},
        // What shows as nothing or changes its neighbour; precomposed Hangul syllables stay.
        SpecialSetCase{"Hangul_fillers", u"\u3164a\u115F\u1160\uFFA0b\u034F", u"ab", U"ab", U'\u3164'},
        SpecialSetCase{"Mongolian_selectors", u"\u1820\u180B\u180F", u"\u1820", U"\u1820", U'\u180B'},
        SpecialSetCase{"Combining_marks", u"e\u0301o\u0308", u"eo", U"eo", U'\u0301'},
        SpecialSetCase{"Skin_tone_and_flag", u"\U0001F44D\U0001F3FD\U0001F1E9\U0001F1EA", u"\U0001F44D", U"\U0001F44D",
                       U'\U0001F3FD'},
        SpecialSetCase{"Conjoining_jamo_go_syllables_stay", u"\u1100\u1161\uAC00\u11A8\uAC01", u"\uAC00\uAC01",
                       U"\uAC00\uAC01", U'\u1100'},
        SpecialSetCase{"Spaces_but_u0020", u" \u00A0!\u2003\u202F\u3000", u" !", U" !", U'\u00A0'},
        SpecialSetCase{"Unassigned_and_noncharacters", u"\u0378x\uFDD0\U0010FFFF", u"x", U"x", U'\u0378'}),
    quorix::test::RowName{});

TEST(PasswordRulesTest, PreparedPoolsCompareByText) {
    // Equality compares text alone, so a default pool equals one built from empty text.
    EXPECT_EQ(PreparedPool(u"abc"), PreparedPool(u"abc"));
    EXPECT_FALSE(PreparedPool(u"abc") == PreparedPool(u"abd"));
    EXPECT_EQ(PreparedPool(), PreparedPool(u""));
}

struct LimitCase {
    const char* name;
    std::size_t poolLength;
    std::int64_t maxEqual;
    std::int64_t expected;
};

class LengthLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The limit is poolLength × maxEqual, capped at 80. For example, 10 × 4 gives 40 and 81 × 4 = 324
// gives 80.
TEST_P(LengthLimitTest, IsTheProductCappedAtEighty) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(ComputeLengthLimit(c.poolLength, c.maxEqual), c.expected);
}

// NoLimit gives 80 even for an empty pool, while zero or −5 give 0. INT64_MAX and a pool of 2^40
// give 80 without the product overflowing.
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
                         quorix::test::RowName{});

} // namespace
} // namespace quorix
