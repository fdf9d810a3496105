#include "generator/Generator.h"
#include "generator/SeededSource.h"
#include "generator/WorkingCopies.h"
#include "platform/portable/CodePoints.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <new>
#include <string_view>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct RuleValues {
    std::int64_t classes = AllClasses;
    std::u16string special = DefaultSpecialSet;
    std::int64_t length = 12;
    std::int64_t maxEqual = 4;
    std::int64_t maxSequence = 3;
};

PasswordRules Make(const RuleValues& values) {
    PasswordRules rules;
    rules.CharacterClasses = values.classes;
    rules.SpecialCharacters = values.special;
    rules.Length = values.length;
    rules.MaxEqual = values.maxEqual;
    rules.MaxSequence = values.maxSequence;
    return rules;
}

GeneratedPassword Generate(std::int64_t mode, const PasswordRules& rules, std::uint32_t seed) {
    SeededSource random(seed);
    return GeneratePassword(mode, rules, BuildCharacterPool(rules), random);
}

// The most steps in one direction in a row between code points, worked out independently of the generator.
std::int64_t LongestRun(std::u16string_view utf16) {
    const std::u32string text = CodePointsOf(utf16);
    std::int64_t longest = 0;
    std::int64_t up = 0;
    std::int64_t down = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        std::int64_t step = static_cast<std::int64_t>(text[i]) - static_cast<std::int64_t>(text[i - 1]);
        up = step == 1 ? up + 1 : 0;
        down = step == -1 ? down + 1 : 0;
        longest = std::max({longest, up, down});
    }
    return longest;
}

bool Contains(std::u16string_view set, char16_t c) {
    return set.find(c) != std::u16string_view::npos;
}

bool HoldsCharacterOf(std::u16string_view text, std::u16string_view set) {
    const std::u32string chars = CodePointsOf(text);
    const std::u32string of = CodePointsOf(set);
    return std::any_of(chars.begin(), chars.end(), [&](char32_t c) { return of.find(c) != std::u32string::npos; });
}

// Hand-worked from the known sequence after Seed(1): UpTo(99) gives 72, 18, 60, 91, 0, 12, 50, 29, so UpTo(9)
// gives 7, 1, 6, 9, 0, 1, 5, 2 and UpTo(1), UpTo(2), UpTo(3) on the 5th to 7th draws give 0, 0, 2.
struct ExactCase {
    const char* name;
    std::int64_t mode;
    RuleValues values;
    std::u16string expected;
};

class ExactOutputTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactOutputTest, FollowsTheDrawsOfTheSeededSource) {
    const ExactCase& c = GetParam();
    GeneratedPassword result = Generate(c.mode, Make(c.values), 1);
    EXPECT_EQ(result.Status, GenerationStatus::Generated);
    EXPECT_EQ(result.Text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    SeedOne, ExactOutputTest,
    ::testing::Values(
        // forced 7, fill 1 6 9, shuffle: swap(1,0) swap(2,0) swap(3,2)
        ExactCase{"Required_digits", OptionRequired, {ClassDigits, u"", 4, NoLimit, NoLimit}, u"6791"},
        ExactCase{"Allowed_digits", OptionAllowed, {ClassDigits, u"", 4, NoLimit, NoLimit}, u"7169"},
        // 0 then 1 is a step, refused with MaxSequence 0; 5 follows
        ExactCase{"Allowed_run_refused", OptionAllowed, {ClassDigits, u"", 6, NoLimit, 0}, u"716905"},
        // the second 1 is refused with MaxEqual 1
        ExactCase{"Allowed_use_refused", OptionAllowed, {ClassDigits, u"", 7, 1, NoLimit}, u"7169052"},
        // A regression value of the default rules, taken from this implementation once the cases above held.
        ExactCase{"Required_default_regression", OptionRequired, {}, u"ah7z]0E9Pq^z"}),
    quorix::test::RowName{});

TEST(GeneratorTest, RequiredModeWithFourClassesAndLengthFourHasOneOfEach) {
    const PasswordRules rules = Make({AllClasses, DefaultSpecialSet, 4, 4, 3});
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        GeneratedPassword result = Generate(OptionRequired, rules, seed);
        ASSERT_EQ(result.Text.size(), 4u) << seed;
        const std::array<std::u16string_view, 4> sets{DigitSet, UpperSet, LowerSet, DefaultSpecialSet};
        std::array<int, 4> perClass{};
        for (char16_t c : result.Text) {
            for (std::size_t i = 0; i < sets.size(); ++i) {
                perClass[i] += Contains(sets[i], c);
            }
        }
        EXPECT_EQ(perClass, (std::array<int, 4>{1, 1, 1, 1})) << "seed " << seed;
    }
}

// Rule sets that the window can produce (and a few from settings); every password of many seeds must obey them.
struct PropertyCase {
    const char* name;
    std::int64_t mode;
    RuleValues values;
};

class PropertyTest : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyTest, EveryPasswordObeysTheRules) {
    const PropertyCase& c = GetParam();
    const PasswordRules rules = Make(c.values);
    const std::u32string pool = CodePointsOf(BuildCharacterPool(rules));
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        GeneratedPassword result = Generate(c.mode, rules, seed);
        ASSERT_EQ(result.Status, GenerationStatus::Generated) << seed;
        const std::u16string& text = result.Text;
        ASSERT_FALSE(HasLoneSurrogate(text)) << seed;
        ASSERT_EQ(static_cast<std::int64_t>(CodePointsOf(text).size()), rules.Length) << seed;
        std::map<char32_t, std::int64_t> uses;
        for (char32_t ch : CodePointsOf(text)) {
            EXPECT_NE(pool.find(ch), std::u32string::npos) << "seed " << seed;
            ++uses[ch];
        }
        if (rules.MaxEqual != NoLimit) {
            for (const auto& [ch, n] : uses) {
                EXPECT_LE(n, rules.MaxEqual * std::count(pool.begin(), pool.end(), ch)) << "seed " << seed;
            }
        }
        if (rules.MaxSequence != NoLimit) {
            EXPECT_LE(LongestRun(text), rules.MaxSequence) << "seed " << seed;
        }
        if (c.mode == OptionRequired) {
            for (auto [bit, set] : {std::pair{ClassDigits, std::u16string_view(DigitSet)},
                                    std::pair{ClassUpper, std::u16string_view(UpperSet)},
                                    std::pair{ClassLower, std::u16string_view(LowerSet)},
                                    std::pair{ClassSpecial, std::u16string_view(rules.SpecialCharacters)}}) {
                if (rules.CharacterClasses & bit) {
                    EXPECT_TRUE(HoldsCharacterOf(text, set)) << "seed " << seed;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PropertyTest,
    ::testing::Values(
        PropertyCase{"Required_default", OptionRequired, {}}, PropertyCase{"Allowed_default", OptionAllowed, {}},
        PropertyCase{"Required_length_80", OptionRequired, {AllClasses, DefaultSpecialSet, 80, 4, 3}},
        PropertyCase{"Allowed_length_80", OptionAllowed, {AllClasses, DefaultSpecialSet, 80, 4, 3}},
        PropertyCase{"Required_digits_once_no_steps", OptionRequired, {ClassDigits, u"", 10, 1, 1}},
        PropertyCase{"Allowed_digits_once_no_steps", OptionAllowed, {ClassDigits, u"", 10, 1, 1}},
        PropertyCase{"Required_lower_once", OptionRequired, {ClassLower, u"", 25, 1, 1}},
        // Z [ \ ] and ? @ A B are runs across classes.
        PropertyCase{"Required_across_classes", OptionRequired, {ClassUpper | ClassSpecial, u"[\\]?@", 40, 2, 1}},
        PropertyCase{"Allowed_across_classes", OptionAllowed, {ClassUpper | ClassSpecial, u"[\\]?@", 40, 2, 1}},
        PropertyCase{"Required_one_special_run", OptionRequired, {ClassSpecial, u"abcdefgh", 8, 1, 1}},
        PropertyCase{"Allowed_unlimited", OptionAllowed, {ClassDigits, u"", 80, NoLimit, NoLimit}},
        PropertyCase{"Required_unlimited", OptionRequired, {ClassDigits, u"", 80, NoLimit, NoLimit}},
        // Characters beyond U+FFFF: one position each, used up to MaxEqual times, and U+1F600 to U+1F604 are runs.
        PropertyCase{"Required_pairs_once_no_runs",
                     OptionRequired,
                     {ClassDigits | ClassSpecial, u"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604", 15, 1, 1}},
        PropertyCase{
            "Allowed_pairs_only", OptionAllowed, {ClassSpecial, u"\U0001F600\U0001F601\U0001F602\U0001F603", 8, 2, 1}},
        PropertyCase{"Required_pairs_among_all_classes",
                     OptionRequired,
                     {AllClasses, u"!\U0001F600#\U0001F601\u00e9\U00010000", 60, 1, 2}},
        PropertyCase{"Allowed_pairs_length_80",
                     OptionAllowed,
                     {ClassLower | ClassSpecial, u"\U0001F600\U0001F601\U0001F602", 80, 4, 3}}),
    quorix::test::RowName{});

TEST(GeneratorTest, AnyModeOtherThanRequiredIsAllowedMode) {
    const PasswordRules rules = Make({AllClasses, DefaultSpecialSet, 20, 4, 3});
    EXPECT_EQ(Generate(5, rules, 9).Text, Generate(OptionAllowed, rules, 9).Text);
    EXPECT_NE(Generate(OptionRequired, rules, 9).Text, Generate(OptionAllowed, rules, 9).Text);
}

TEST(GeneratorTest, ForcedCharactersOfOneValueUseItsPositionsInTurn) {
    // Pool "01234567897": a forced digit 7 counts at position 7, a forced special 7 then at position 10, so with
    // one use per position the password never holds more than two sevens.
    const PasswordRules pair = Make({ClassDigits | ClassSpecial, u"7", 2, 1, NoLimit});
    const PasswordRules full = Make({ClassDigits | ClassSpecial, u"7", 11, 1, NoLimit});
    int doubleSevens = 0;
    int elevenWithTwoSevens = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::u16string two = Generate(OptionRequired, pair, seed).Text;
        ASSERT_EQ(two.size(), 2u);
        EXPECT_TRUE(Contains(two, u'7'));
        doubleSevens += two == u"77";

        std::u16string eleven = Generate(OptionRequired, full, seed).Text;
        ASSERT_EQ(eleven.size(), 11u) << seed;
        auto sevens = std::count(eleven.begin(), eleven.end(), u'7');
        EXPECT_LE(sevens, 2) << seed;
        elevenWithTwoSevens += sevens == 2;
        for (char16_t d : std::u16string_view(u"012345689")) {
            EXPECT_LE(std::count(eleven.begin(), eleven.end(), d), 1) << seed;
        }
    }
    EXPECT_GT(doubleSevens, 0);
    EXPECT_GT(elevenWithTwoSevens, 0);
}

// A character beyond U+FFFF is one position: drawn whole, counted once per use, one character of the length.
TEST(GeneratorTest, ACharacterBeyondFfffIsOnePosition) {
    const PasswordRules four = Make({ClassSpecial, u"\U0001F600", 4, 4, NoLimit});
    const PasswordRules five = Make({ClassSpecial, u"\U0001F600", 5, 4, NoLimit});
    for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            GeneratedPassword made = Generate(mode, four, seed);
            EXPECT_EQ(made.Status, GenerationStatus::Generated) << seed;
            EXPECT_EQ(made.Text, u"\U0001F600\U0001F600\U0001F600\U0001F600") << seed;
            EXPECT_EQ(Generate(mode, five, seed).Status, GenerationStatus::Impossible) << seed;
        }
    }
}

// The forced special character of required mode comes from the special set's password characters alone, also
// when the rules hold a set that was never cleaned (a settings file read by another program). Each set holds one
// password character, '#', among controls and invisible characters at either end and inside groups of four units.
TEST(GeneratorTest, ForcedSpecialCharacterIsNeverAControlOrInvisibleOne) {
    for (std::u16string_view special :
         {u"\n\u202E#\u200B\x1b\uFE0F", u"#\x7f", u"\u0085\u0085\u0085#", u"\u2028\u2029\uFEFF\u00AD\u2066#\t"}) {
        const PasswordRules rules = Make({ClassDigits | ClassSpecial, std::u16string(special), 6, 4, 3});
        ASSERT_EQ(PasswordCharactersOnly(special), u"#");
        for (std::uint32_t seed = 1; seed <= 100; ++seed) {
            const std::u16string text = Generate(OptionRequired, rules, seed).Text;
            ASSERT_EQ(text.size(), 6u) << seed;
            EXPECT_TRUE(Contains(text, u'#')) << seed; // the forced special character
            EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char16_t c) {
                return c == u'#' || Contains(DigitSet, c);
            })) << seed;
        }
    }
    // A pool given as text that ends with the same uncleaned set (the fill may draw its control, the pool being
    // the caller's): the forced special character is still the set's one password character.
    const PasswordRules rules = Make({ClassDigits | ClassSpecial, u"\n#", 2, 4, 3});
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SeededSource random(seed);
        const GeneratedPassword made = GeneratePassword(OptionRequired, rules, u"0123456789\n#", random);
        ASSERT_EQ(made.Text.size(), 2u) << seed;
        EXPECT_TRUE(Contains(made.Text, u'#')) << seed;
    }
}

// Inputs only a settings file (or a stale pool) can produce. Each must finish; Status and length say how.
struct EndCase {
    const char* name;
    std::int64_t mode;
    RuleValues values;
    GenerationStatus status;
    std::size_t length;        // in characters (code points)
    std::u16string pool = u""; // the pool as given; empty: built from the rules
};

class AlwaysFinishesTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(AlwaysFinishesTest, ReturnsTheChosenResult) {
    const EndCase& c = GetParam();
    for (std::uint32_t seed : {1u, 2u, 77u}) {
        SeededSource random(seed);
        const PasswordRules rules = Make(c.values);
        GeneratedPassword result =
            c.pool.empty() ? Generate(c.mode, rules, seed) : GeneratePassword(c.mode, rules, c.pool, random);
        EXPECT_EQ(result.Status, c.status) << seed;
        EXPECT_EQ(CodePointCount(result.Text), c.length) << seed;
    }
}

constexpr auto Gen = GenerationStatus::Generated;
constexpr auto None = GenerationStatus::NothingAsked;
constexpr auto Impossible = GenerationStatus::Impossible;

INSTANTIATE_TEST_SUITE_P(
    Inputs, AlwaysFinishesTest,
    ::testing::Values(
        EndCase{"Length_zero", OptionRequired, {AllClasses, DefaultSpecialSet, 0, 4, 3}, None, 0},
        EndCase{"Length_negative", OptionAllowed, {AllClasses, DefaultSpecialSet, -5, 4, 3}, None, 0},
        EndCase{"No_class", OptionRequired, {0, DefaultSpecialSet, 12, 4, 3}, None, 0},
        EndCase{"Required_unknown_bits_empty_pool", OptionRequired, {16, u"", 12, 4, 3}, Impossible, 0},
        EndCase{"Allowed_unknown_bits_empty_pool", OptionAllowed, {16, u"", 12, 4, 3}, Impossible, 0},
        EndCase{"Required_special_alone_empty", OptionRequired, {ClassSpecial, u"", 12, 4, 3}, Impossible, 0},
        EndCase{"Required_too_long_for_uses", OptionRequired, {ClassDigits, u"", 11, 1, 3}, Impossible, 0},
        EndCase{"Allowed_too_long_for_uses", OptionAllowed, {ClassDigits, u"", 11, 1, 3}, Impossible, 0},
        EndCase{"Required_max_equal_zero", OptionRequired, {AllClasses, DefaultSpecialSet, 12, 0, 3}, Impossible, 0},
        EndCase{"Allowed_max_equal_zero", OptionAllowed, {AllClasses, DefaultSpecialSet, 12, 0, 3}, Impossible, 0},
        // The forced characters alone would make the length, but no character may be used even once.
        EndCase{"Required_max_equal_zero_forced_only",
                OptionRequired,
                {AllClasses, DefaultSpecialSet, 4, 0, -1},
                Impossible,
                0},
        // One of each required class does not fit in the length.
        EndCase{"Required_length_below_class_count",
                OptionRequired,
                {AllClasses, DefaultSpecialSet, 2, 4, 3},
                Impossible,
                0},
        // A limit far beyond any length: the reach of the pool is summed without overflow.
        EndCase{
            "Required_max_equal_largest", OptionRequired, {AllClasses, DefaultSpecialSet, 12, INT64_MAX, 3}, Gen, 12},
        EndCase{"Required_max_equal_negative", OptionRequired, {ClassDigits, u"", 8, -7, 3}, Impossible, 0},
        EndCase{"Required_unavoidable_step", OptionRequired, {ClassSpecial, u"ab", 2, 1, 0}, Impossible, 0},
        EndCase{"Allowed_unavoidable_step", OptionAllowed, {ClassSpecial, u"ab", 2, 1, 0}, Impossible, 0},
        // The run rule's edges, on pools given as they are (a special set never holds controls): the text starts
        // after code 0, so a first U+0001 is a step up; U+10FFFF and U+0000 are no step in either order (no
        // wrap-around).
        EndCase{"Required_first_unit_one_is_a_step",
                OptionRequired,
                {ClassSpecial, u"\u0001", 1, 1, 0},
                Impossible,
                0,
                u"\u0001"},
        EndCase{
            "Allowed_first_unit_one_is_a_step", OptionAllowed, {ClassSpecial, u"", 1, 1, 0}, Impossible, 0, u"\u0001"},
        EndCase{"Allowed_first_unit_two_is_none", OptionAllowed, {ClassSpecial, u"", 1, 1, 0}, Gen, 1, u"\u0002"},
        EndCase{"Required_no_wrap_between_last_and_zero",
                OptionRequired,
                {ClassSpecial, u"\U0010FFFF", 2, 1, 0},
                Gen,
                2,
                std::u16string(u"\U0010FFFF\0", 3)},
        EndCase{"Allowed_no_wrap_between_last_and_zero",
                OptionAllowed,
                {ClassSpecial, u"", 2, 1, 0},
                Gen,
                2,
                std::u16string(u"\U0010FFFF\0", 3)},
        // Steps between code points, not code units: U+FFFF and U+10000 are neighbours, and so are two emoji
        // whose pairs differ in the low half only.
        EndCase{"Required_ffff_then_10000_is_a_step",
                OptionRequired,
                {ClassSpecial, u"\uFFFF\U00010000", 2, 1, 0},
                Impossible,
                0,
                u"\uFFFF\U00010000"}, // U+FFFF is no password character: the pool is given as it is
        EndCase{"Allowed_neighbouring_emoji_are_a_step",
                OptionAllowed,
                {ClassSpecial, u"\U0001F600\U0001F601", 2, 1, 0},
                Impossible,
                0},
        EndCase{"Allowed_emoji_two_apart_are_none",
                OptionAllowed,
                {ClassSpecial, u"\U0001F600\U0001F602", 2, 1, 0},
                Gen,
                2},
        EndCase{"Required_max_sequence_negative", OptionRequired, {ClassDigits, u"", 8, 4, -3}, Impossible, 0},
        EndCase{"Allowed_max_sequence_zero_avoidable", OptionAllowed, {ClassDigits, u"", 10, 1, 0}, Gen, 10},
        EndCase{"Required_max_sequence_zero_avoidable", OptionRequired, {ClassDigits, u"", 10, 1, 0}, Gen, 10},
        EndCase{"Length_beyond_eighty", OptionAllowed, {ClassDigits, u"", 1ll << 40, NoLimit, NoLimit}, Impossible, 0},
        // Special class selected with an empty set: there is no special character to force.
        EndCase{"Required_special_empty_beside_digits",
                OptionRequired,
                {ClassDigits | ClassSpecial, u"", 6, 4, 3},
                Gen,
                6}),
    quorix::test::RowName{});

TEST(GeneratorTest, NothingAskedDrawsNothing) {
    SeededSource random(8);
    SeededSource twin(8);
    PasswordRules rules;
    rules.Length = 0;
    EXPECT_EQ(GeneratePassword(OptionRequired, rules, u"abc", random).Status, GenerationStatus::NothingAsked);
    EXPECT_EQ(random.UpTo(1000000), twin.UpTo(1000000));
}

TEST(GeneratorTest, ForcedCharacterMissingFromAStalePoolIsKept) {
    // The special field was edited to "#" without leaving it; the pool still holds the old set.
    PasswordRules rules = Make({ClassSpecial, u"#", 6, 4, 3});
    SeededSource random(2);
    GeneratedPassword result = GeneratePassword(OptionRequired, rules, u"@@@@", random);
    EXPECT_EQ(result.Status, GenerationStatus::Generated);
    EXPECT_EQ(result.Text.size(), 6u);
    EXPECT_EQ(std::count(result.Text.begin(), result.Text.end(), u'#'), 1);
    EXPECT_EQ(std::count(result.Text.begin(), result.Text.end(), u'@'), 5);
}

// The special field was edited to "1234" without leaving it; the pool still holds the old set "!@#$". A forced
// special digit that the forced digit has already used up (MaxEqual 1, one position each) is drawn again, never the
// end of the password.
TEST(GeneratorTest, ForcedCharacterWithoutUsesLeftInAStalePoolIsDrawnAgain) {
    const PasswordRules rules = Make({ClassDigits | ClassSpecial, u"1234", 6, 1, 3});
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SeededSource random(seed);
        const GeneratedPassword result = GeneratePassword(OptionRequired, rules, u"0123456789!@#$", random);
        EXPECT_EQ(result.Status, GenerationStatus::Generated) << seed;
        EXPECT_EQ(result.Text.size(), 6u) << seed;
    }
}

bool FailingBytes(void*, std::size_t) {
    return false;
}

int goodBlocksLeft = 0;
bool FailingLater(void* buffer, std::size_t size) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    }
    return goodBlocksLeft-- > 0;
}

TEST(GeneratorTest, NoPasswordWhenTheSystemGeneratorFails) {
    RandomSource random(FailingBytes);
    const PasswordRules rules;
    const std::u16string pool = BuildCharacterPool(rules);
    for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
        GeneratedPassword result = GeneratePassword(mode, rules, pool, random);
        EXPECT_EQ(result.Status, GenerationStatus::RandomFailure);
        EXPECT_TRUE(result.Text.empty());
    }
}

TEST(GeneratorTest, FailureInTheMiddleOfAPasswordGivesNoPartialOne) {
    goodBlocksLeft = 1;
    RandomSource random(FailingLater);
    PasswordRules rules;
    rules.Length = 80;
    const std::u16string pool = BuildCharacterPool(rules);
    // One block of 4 KiB serves some 20 passwords of 80 characters; the one that runs past its end fails.
    GeneratedPassword result;
    int made = 0;
    for (; made < 100; ++made) {
        result = GeneratePassword(OptionRequired, rules, pool, random);
        if (result.Status != GenerationStatus::Generated) {
            break;
        }
        EXPECT_EQ(result.Text.size(), 80u);
    }
    EXPECT_GT(made, 10);
    EXPECT_EQ(result.Status, GenerationStatus::RandomFailure);
    EXPECT_TRUE(result.Text.empty());
    // Once the system recovers, passwords come again.
    goodBlocksLeft = 100;
    result = GeneratePassword(OptionAllowed, rules, pool, random);
    EXPECT_EQ(result.Status, GenerationStatus::Generated);
    EXPECT_EQ(result.Text.size(), 80u);
}

// The bytes of a block that a password was made of are cleared when it is done; the rest of the block is not
// touched. The bytes 1 to 80 are never refused for a pool of 81 and are never zero.
unsigned char* seenBlock = nullptr;
std::size_t seenSize = 0;
bool NonzeroBytes(void* buffer, std::size_t size) {
    seenBlock = static_cast<unsigned char*>(buffer);
    seenSize = size;
    for (std::size_t i = 0; i < size; ++i) {
        seenBlock[i] = static_cast<unsigned char>(1 + (i * 37) % 80);
    }
    return true;
}

TEST(GeneratorTest, TheRandomBytesOfAPasswordAreClearedWithIt) {
    RandomSource random(NonzeroBytes);
    const PasswordRules rules;
    const std::u16string pool = BuildCharacterPool(rules);
    ASSERT_EQ(pool.size(), 81u);
    for (std::int64_t mode : {OptionRequired, OptionAllowed}) {
        ASSERT_EQ(GeneratePassword(mode, rules, pool, random).Status, GenerationStatus::Generated);
        ASSERT_NE(seenBlock, nullptr);
        const std::size_t cleared = static_cast<std::size_t>(
            std::find_if(seenBlock, seenBlock + seenSize, [](unsigned char b) { return b; }) - seenBlock);
        // At least one byte per character was used; everything after the cleared part is still unused.
        EXPECT_GE(cleared, 12u);
        EXPECT_LT(cleared, seenSize);
        EXPECT_TRUE(std::none_of(seenBlock + cleared, seenBlock + seenSize, [](unsigned char b) { return b == 0; }));
    }
}

// The working copies of a call are cleared when they go: made in a buffer of their own, filled as a call fills
// them, destroyed, and then the bytes of the password, of the counters held in the object and of the draw count
// are read back from the buffer.
template <typename Char> void ExpectWorkingCopiesClearedWhenDestroyed() {
    using Work = detail::WorkingCopies<Char>;
    alignas(Work) unsigned char buffer[sizeof(Work)];
    std::fill(std::begin(buffer), std::end(buffer), 0xA5);
    Work* work = new (buffer) Work(81);
    std::fill(work->UseCounts.begin(), work->UseCounts.end(), detail::UseCount{3});
    for (char c : std::string_view("correct-horse-battery-staple")) {
        work->Text.push_back(static_cast<Char>(c));
    }
    work->Draws = 4242;
    const auto at = [&](const void* p) {
        return static_cast<std::size_t>(static_cast<const unsigned char*>(p) - buffer);
    };
    struct Part {
        const char* name;
        std::size_t first, size;
    };
    const Part parts[] = {{"use counts", at(work->UseCounts.data()), work->UseCounts.size_bytes()},
                          {"password", at(work->Text.Units.data()), sizeof work->Text.Units},
                          {"draw count", at(&work->Draws), sizeof work->Draws}};
    work->~Work();
    for (const Part& part : parts) {
        ASSERT_LE(part.first + part.size, sizeof buffer) << part.name;
        EXPECT_TRUE(std::all_of(buffer + part.first, buffer + part.first + part.size, [](unsigned char b) {
            return b == 0;
        })) << part.name;
    }
}

TEST(GeneratorTest, WorkingCopiesAreClearedWhenDestroyed) {
    ExpectWorkingCopiesClearedWhenDestroyed<char16_t>();
    ExpectWorkingCopiesClearedWhenDestroyed<char32_t>();
}

TEST(GeneratorTest, SystemGeneratorPasswordsDiffer) {
    const PasswordRules rules;
    const std::u16string pool = BuildCharacterPool(rules);
    GeneratedPassword a = GeneratePassword(OptionRequired, rules, pool, ProcessRandomSource());
    GeneratedPassword b = GeneratePassword(OptionRequired, rules, pool, ProcessRandomSource());
    EXPECT_EQ(a.Status, GenerationStatus::Generated);
    EXPECT_EQ(a.Text.size(), 12u);
    EXPECT_NE(a.Text, b.Text);
}

} // namespace
} // namespace quorix
