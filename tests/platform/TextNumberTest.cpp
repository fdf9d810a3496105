/*
 * Table-driven tests for reading a signed 64-bit integer from typed UTF-16 text with TextToInteger
 * and for writing one back as decimal with DecimalText. Each row carries a name that RowName turns
 * into the test's name, and the rows act as the specification: every expected value is what the
 * reader or writer must produce for that exact input.
 */
#include "platform/portable/TextNumber.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct NumberCase {
    const char* name;
    std::u16string text;
    std::int64_t expected;
};

class TextToIntegerTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TextToIntegerTest, ReadsTypedText) {
    EXPECT_EQ(TextToInteger(GetParam().text), GetParam().expected);
}

// The rows fix the reading rules. Leading space or tab is skipped, and reading stops at the first
// character that is no digit of the current base. A sign must be followed at once by digits or a
// prefix. $ reads hexadecimal and % binary, and text with no digits gives 0. Past INT64_MAX the
// value wraps modulo 2^64: one above the maximum gives INT64_MIN, and 2^64 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToIntegerTest,
    ::testing::Values(NumberCase{"Plain", u"12", 12}, NumberCase{"LeadingSpaceTrailingLetters", u" 12abc", 12},
                      NumberCase{"LeadingTab", u"\t42", 42}, NumberCase{"Letters", u"abc", 0},
                      NumberCase{"Empty", u"", 0}, NumberCase{"Negative", u"-7", -7}, NumberCase{"Plus", u"+5", 5},
                      NumberCase{"SpaceAfterSign", u"- 5", 0}, NumberCase{"Hex", u"$1F", 31},
                      NumberCase{"HexLower", u"$ff", 255}, NumberCase{"LoneDollar", u"$", 0},
                      NumberCase{"Binary", u"%101", 5}, NumberCase{"BinaryStopsAtTwo", u"%1012", 5},
                      NumberCase{"SpaceBetweenDigits", u"1 2", 1}, NumberCase{"HexLettersNotDecimal", u"1F", 1},
                      NumberCase{"NegativeHex", u"-$10", -16}, NumberCase{"MaxInt", u"9223372036854775807", INT64_MAX},
                      NumberCase{"WrapsPastMax", u"9223372036854775808", INT64_MIN},
                      NumberCase{"WrapsFullCircle", u"18446744073709551616", 0},
                      NumberCase{"FullWidthDigitIsNoDigit", u"\uFF11", 0}),
    quorix::test::RowName{});

// ---- Writing ----

struct DecimalCase {
    const char* name;
    std::int64_t value;
    std::u16string expected;
};

class DecimalTextTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, WritesDecimalForm) {
    EXPECT_EQ(DecimalText(GetParam().value), GetParam().expected);
}

// INT64_MIN is the one value whose magnitude does not fit in int64_t, so its row checks the
// negative path at its limit.
INSTANTIATE_TEST_SUITE_P(Values, DecimalTextTest,
                         ::testing::Values(DecimalCase{"Zero", 0, u"0"}, DecimalCase{"One", 1, u"1"},
                                           DecimalCase{"Ten", 10, u"10"}, DecimalCase{"MinusOne", -1, u"-1"},
                                           DecimalCase{"MinusTen", -10, u"-10"},
                                           DecimalCase{"Largest", INT64_MAX, u"9223372036854775807"},
                                           DecimalCase{"Smallest", INT64_MIN, u"-9223372036854775808"}),
                         quorix::test::RowName{});

} // namespace
} // namespace quorix
