// What the pool holds is decided once, by ClassSetsOf: each row is a rule that changes it (a class box, the special
// set), and the passwords, the forced characters of required mode and the strength figure must all follow.
#include "generator/Generator.h"
#include "generator/SeededSource.h"
#include "generator/Strength.h"
#include "platform/portable/CodePoints.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct PoolRuleCase {
    const char* name;
    PasswordRules rules;
    std::u16string pool; // what the pool must hold, written out
};

class PoolUsersTest : public ::testing::TestWithParam<PoolRuleCase> {};

std::set<char32_t> CharactersOf(std::u16string_view text) {
    const std::u32string points = CodePointsOf(text);
    return {points.begin(), points.end()};
}

// The pool as text, as PreparedPool keeps it and as the classes give it one after the other, with the positions of
// each class where the forced draw takes them from.
TEST_P(PoolUsersTest, OnePoolFromTheClasses) {
    const PoolRuleCase& c = GetParam();
    EXPECT_EQ(BuildCharacterPool(c.rules), c.pool);
    const PreparedPool prepared(c.rules);
    EXPECT_EQ(prepared.Text(), c.pool);
    EXPECT_TRUE(prepared.BuiltFrom(c.rules));
    std::u16string joined;
    std::size_t first = 0;
    const std::vector<CharacterClass> classes = ClassSetsOf(c.rules);
    ASSERT_EQ(prepared.Classes().size(), classes.size());
    for (std::size_t i = 0; i < classes.size(); ++i) {
        joined += classes[i].Set;
        const std::size_t count = CodePointCount(classes[i].Set);
        EXPECT_EQ(prepared.Classes()[i], (PreparedPool::ClassPositions{classes[i].Bit, first, count})) << i;
        first += count;
    }
    EXPECT_EQ(joined, c.pool);
    EXPECT_EQ(first, prepared.size());
}

// Allowed mode draws every character of the pool and nothing else.
TEST_P(PoolUsersTest, PasswordsHoldThePoolsCharacters) {
    const PoolRuleCase& c = GetParam();
    const PreparedPool pool(c.rules);
    std::set<char32_t> seen;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SeededSource random(seed);
        const GeneratedPassword made = GeneratePassword(OptionAllowed, c.rules, pool, random);
        ASSERT_EQ(made.Status, GenerationStatus::Generated) << seed;
        const std::set<char32_t> characters = CharactersOf(made.Text);
        seen.insert(characters.begin(), characters.end());
    }
    EXPECT_EQ(seen, CharactersOf(c.pool));
}

// Required mode forces one character of each class that holds any, drawn over the whole class. The pool given here
// holds one character of no class (as the window's pool lags behind the special field), so every other character of
// a password is a forced one.
TEST_P(PoolUsersTest, ForcedCharactersComeFromTheClasses) {
    const PoolRuleCase& c = GetParam();
    PasswordRules rules = c.rules;
    rules.Length = 8;
    rules.MaxEqual = NoLimit;
    rules.MaxSequence = NoLimit;
    const char32_t filler = U'\u00B5';
    const PreparedPool stale(u"\u00B5");
    ASSERT_FALSE(stale.BuiltFrom(rules));
    std::vector<std::u32string> sets;
    for (const CharacterClass& cls : ClassSetsOf(rules)) {
        if (!cls.Set.empty()) {
            sets.push_back(CodePointsOf(cls.Set));
        }
    }
    std::vector<std::set<char32_t>> forced(sets.size());
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        SeededSource random(seed);
        const GeneratedPassword made = GeneratePassword(OptionRequired, rules, stale, random);
        ASSERT_EQ(made.Status, GenerationStatus::Generated) << seed;
        std::u32string drawn;
        for (char32_t x : CodePointsOf(made.Text)) {
            if (x != filler) {
                drawn.push_back(x);
            }
        }
        ASSERT_EQ(drawn.size(), sets.size()) << seed;
        // The classes may share characters (a digit in the special set): each class holds one of the forced ones.
        for (std::size_t i = 0; i < sets.size(); ++i) {
            const std::size_t at = drawn.find_first_of(sets[i]);
            ASSERT_NE(at, std::u32string::npos) << "class " << i << ", seed " << seed;
            forced[i].insert(drawn[at]);
        }
    }
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(forced[i], std::set<char32_t>(sets[i].begin(), sets[i].end())) << "class " << i;
    }
}

// The figure of allowed mode depends on the pool alone: the same as for rules whose special set is that pool, written
// out, and the naive figure counts its distinct characters.
TEST_P(PoolUsersTest, FigureFollowsThePool) {
    const PoolRuleCase& c = GetParam();
    PasswordRules rules = c.rules;
    rules.Option = OptionAllowed;
    const PasswordRules written{
        .Option = OptionAllowed, .CharacterClasses = ClassSpecial, .SpecialCharacters = c.pool, .Length = rules.Length};
    const StrengthFigure figure = ComputeStrength(rules);
    const StrengthFigure expected = ComputeStrength(written);
    ASSERT_NE(figure.Kind, StrengthKind::NoPassword);
    EXPECT_EQ(figure.Kind, expected.Kind);
    EXPECT_DOUBLE_EQ(figure.MinEntropyBits, expected.MinEntropyBits);
    EXPECT_DOUBLE_EQ(figure.ShannonLowBits, expected.ShannonLowBits);
    EXPECT_DOUBLE_EQ(figure.ShannonHighBits, expected.ShannonHighBits);
    EXPECT_DOUBLE_EQ(figure.NaiveBits, static_cast<double>(rules.Length) * std::log2(CharactersOf(c.pool).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PoolUsersTest,
    ::testing::Values(
        PoolRuleCase{
            "Default", {}, u"0123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz!#$%&()[]{}<>+-*/=?@^~"},
        PoolRuleCase{"Digits_box_alone", {.CharacterClasses = ClassDigits}, u"0123456789"},
        PoolRuleCase{"Capitals_box_cleared",
                     {.CharacterClasses = ClassDigits | ClassLower | ClassSpecial, .SpecialCharacters = u"+-"},
                     u"0123456789abcdefghijkmnopqrstuvwxyz+-"},
        PoolRuleCase{"Special_set_changed",
                     {.CharacterClasses = ClassUpper | ClassSpecial, .SpecialCharacters = u"%&'"},
                     u"ABCDEFGHJKLMNPQRSTUVWXYZ%&'"},
        // Characters no password may hold leave the pool, the forced draw and the figure alike.
        PoolRuleCase{"Special_set_with_characters_left_out",
                     {.CharacterClasses = ClassDigits | ClassSpecial, .SpecialCharacters = u"a\u200Bb\nc\u0301d"},
                     u"0123456789abcd"},
        PoolRuleCase{"Special_set_beyond_ffff",
                     {.CharacterClasses = ClassDigits | ClassSpecial, .SpecialCharacters = u"\U0001F600#\U0001F601"},
                     u"0123456789\U0001F600#\U0001F601"},
        PoolRuleCase{"Special_set_repeating_a_digit",
                     {.CharacterClasses = ClassDigits | ClassSpecial, .SpecialCharacters = u"!!7"},
                     u"0123456789!!7"}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
