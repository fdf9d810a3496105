/*
 * Checks the code point helpers against fixed cases. A table of code points, each paired with the
 * expected answer of IsControlOrInvisible, runs as one named test per row. The ranges behind that
 * answer are checked for order and for agreeing with IsControlOrInvisible at their ends. UTF-16
 * decoding and encoding are checked around surrogate pairs and lone halves, and the U+ names used
 * in failure messages are checked too. The tests share no state and need no order.
 */
#include "platform/portable/CodePoints.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// Each row a code point and whether it controls the text or shows nothing: members of every range, the code points
// just outside each kind, and ordinary characters of several planes.
struct ClassCase {
    const char* name;
    char32_t c;
    bool controlOrInvisible;
};

class ControlOrInvisibleTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ControlOrInvisibleTest, FollowsTheUnicodeCategories) {
    // The U+ name is streamed so that a failure shows the value in hex beside the row's name.
    EXPECT_EQ(IsControlOrInvisible(GetParam().c), GetParam().controlOrInvisible) << CodePointName(GetParam().c);
}

// Where both neighbours are listed, rows sit on each side of a range edge: 0x206F is inside and
// 0x2070 outside, 0xE01EF inside and 0xE01F0 outside. An off-by-one at either end of a range
// therefore fails a row.
INSTANTIATE_TEST_SUITE_P(
    CodePoints, ControlOrInvisibleTest,
    ::testing::Values(
        ClassCase{"Null", 0x0000, true}, ClassCase{"Tab", 0x0009, true}, ClassCase{"Line_feed", 0x000A, true},
        ClassCase{"Escape", 0x001B, true}, ClassCase{"Space", 0x0020, false},
        ClassCase{"Exclamation_mark", 0x0021, false}, ClassCase{"Tilde", 0x007E, false},
        ClassCase{"Delete", 0x007F, true}, ClassCase{"Last_C1_control", 0x009F, true},
        ClassCase{"No_break_space", 0x00A0, false}, ClassCase{"Soft_hyphen", 0x00AD, true},
        ClassCase{"E_acute", 0x00E9, false}, ClassCase{"Arabic_letter_mark", 0x061C, true},
        ClassCase{"Mongolian_vowel_separator", 0x180E, true},
        ClassCase{"Mongolian_free_variation_selector", 0x180B, false}, ClassCase{"En_quad", 0x2000, false},
        ClassCase{"Zero_width_space", 0x200B, true}, ClassCase{"Right_to_left_mark", 0x200F, true},
        ClassCase{"Hyphen", 0x2010, false}, ClassCase{"Line_separator", 0x2028, true},
        ClassCase{"Paragraph_separator", 0x2029, true}, ClassCase{"Right_to_left_override", 0x202E, true},
        ClassCase{"Narrow_no_break_space", 0x202F, false}, ClassCase{"Word_joiner", 0x2060, true},
        ClassCase{"Unassigned_2065", 0x2065, false}, ClassCase{"First_strong_isolate", 0x2068, true},
        ClassCase{"Last_deprecated_format", 0x206F, true}, ClassCase{"Superscript_zero", 0x2070, false},
        ClassCase{"Before_surrogates", 0xD7FF, false}, ClassCase{"High_surrogate", 0xD800, true},
        ClassCase{"Low_surrogate", 0xDFFF, true}, ClassCase{"Private_use", 0xE000, false},
        ClassCase{"Variation_selector_1", 0xFE00, true}, ClassCase{"Variation_selector_16", 0xFE0F, true},
        ClassCase{"After_variation_selectors", 0xFE10, false}, ClassCase{"Byte_order_mark", 0xFEFF, true},
        ClassCase{"Annotation_anchor", 0xFFF9, true}, ClassCase{"Replacement_character", 0xFFFD, false},
        ClassCase{"Last_of_bmp", 0xFFFF, false}, ClassCase{"Linear_b", 0x10000, false},
        ClassCase{"Kaithi_number_sign", 0x110BD, true}, ClassCase{"Egyptian_format_control_15", 0x1343F, true},
        ClassCase{"Egyptian_after_format_controls", 0x13440, false}, ClassCase{"Shorthand_format", 0x1BCA3, true},
        ClassCase{"Musical_format", 0x1D173, true}, ClassCase{"Grinning_face", 0x1F600, false},
        ClassCase{"Language_tag", 0xE0001, true}, ClassCase{"Unassigned_before_tags", 0xE0002, false},
        ClassCase{"Cancel_tag", 0xE007F, true}, ClassCase{"Variation_selector_17", 0xE0100, true},
        ClassCase{"Variation_selector_256", 0xE01EF, true}, ClassCase{"After_supplementary_selectors", 0xE01F0, false},
        ClassCase{"Last_code_point", 0x10FFFF, false}),
    quorix::test::RowName{});

TEST(CodePointsTest, RangesAreAscendingAndApart) {
    const auto ranges = ControlAndInvisibleRanges();
    ASSERT_FALSE(ranges.empty());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_LE(ranges[i].First, ranges[i].Last) << i;
        if (i > 0) {
            // Each Last must lie strictly below the next First, so ranges that touch or overlap
            // fail as well as ranges out of order.
            EXPECT_LT(ranges[i - 1].Last, ranges[i].First) << i;
        }
        EXPECT_TRUE(IsControlOrInvisible(ranges[i].First)) << i;
        EXPECT_TRUE(IsControlOrInvisible(ranges[i].Last)) << i;
    }
}

TEST(CodePointsTest, DecodingTakesPairsWholeAndLoneHalvesAlone) {
    // The units are 'a', the pair D83D DE00, a low half followed by a high half (both lone, since
    // a pair is high then low), 'b', the highest pair DBFF DFFF, and a high half with nothing
    // after it.
    const std::u16string text{u'a', char16_t(0xD83D), char16_t(0xDE00), char16_t(0xDE00), char16_t(0xD83D),
                              u'b', char16_t(0xDBFF), char16_t(0xDFFF), char16_t(0xD800)};
    std::u32string points;
    // The loop has no increment of its own: it relies on NextCodePoint to advance i, by two for a
    // pair and by one otherwise.
    for (std::size_t i = 0; i < text.size();) {
        points.push_back(NextCodePoint(text, i));
    }
    // Nine units give seven code points: each pair folds into one (DBFF DFFF gives 0x10FFFF), and
    // each lone half comes out as its own value.
    EXPECT_EQ(points, (std::u32string{U'a', 0x1F600, 0xDE00, 0xD83D, U'b', 0x10FFFF, 0xD800}));
    EXPECT_EQ(CodePointsOf(text), points);
    EXPECT_EQ(CodePointCount(text), 7u);
    EXPECT_EQ(CodePointCount(u""), 0u);
    EXPECT_TRUE(HasLoneSurrogate(text));
    EXPECT_TRUE(HasLoneSurrogate(u"a\xD800"));
    EXPECT_FALSE(HasLoneSurrogate(u"a\U0001F600\U0010FFFF"));
    EXPECT_FALSE(HasLoneSurrogate(u""));

    std::u16string encoded;
    // These values cover one-unit encodings up to 0xFFFF and two-unit encodings from 0x10000 up to
    // the last code point.
    for (char32_t c : {char32_t{U'a'}, char32_t{0x1F600}, char32_t{0xFFFF}, char32_t{0x10000}, char32_t{0x10FFFF}}) {
        AppendCodePoint(encoded, c);
    }
    EXPECT_EQ(encoded, u"a\U0001F600\uFFFF\U00010000\U0010FFFF");
}

TEST(CodePointsTest, NamesHaveFourDigitsAtLeast) {
    EXPECT_EQ(CodePointName(0x0A), "U+000A");
    EXPECT_EQ(CodePointName(0x200B), "U+200B");
    EXPECT_EQ(CodePointName(0x1F600), "U+1F600");
    EXPECT_EQ(CodePointName(0x10FFFF), "U+10FFFF");
    EXPECT_EQ(CodePointName(0), "U+0000");
}

} // namespace
} // namespace quorix
