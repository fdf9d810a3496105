// Casing as CharUpperW / CharLowerW do it. The same cases run natively (portable table) and under Wine (Windows).
#include "platform/system/TextCase.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// One row of casing expectations; upper and lower must each be exactly as long as text, because
// SingleCharactersAgreeWithText indexes them by the positions of text.
struct CaseMapping {
    // Names the row in test output, so a failure shows which row broke.
    const char* name;
    std::u16string text;
    std::u16string upper;
    std::u16string lower;
};

// Holds no state: every row runs through the upper, lower and per-character tests below.
class TextCaseTest : public ::testing::TestWithParam<CaseMapping> {};

// The whole text is mapped at once; characters outside the covered scripts must come back
// unchanged.
TEST_P(TextCaseTest, UpperCases) {
    EXPECT_EQ(UpperCaseText(GetParam().text), GetParam().upper);
}
TEST_P(TextCaseTest, LowerCases) {
    EXPECT_EQ(LowerCaseText(GetParam().text), GetParam().lower);
}

// Mapping the text must equal mapping each unit alone. The SharpSStays row shows the effect: ß
// stays ß when upper-cased instead of growing to "SS", so lengths never change.
TEST_P(TextCaseTest, SingleCharactersAgreeWithText) {
    const std::u16string& text = GetParam().text;
    // The Empty row runs no iterations; in EmbeddedNul the u'\0' at index 1 must map to itself, so
    // a NUL does not end the text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(UpperCaseChar(text[i]), GetParam().upper[i]) << "at " << i;
        EXPECT_EQ(LowerCaseChar(text[i]), GetParam().lower[i]) << "at " << i;
    }
}

// The rows cover ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic, plus letters with no
// reversible pair and characters outside those scripts, which all stay as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextCaseTest,
    ::testing::Values(
        CaseMapping{"Empty", u"", u"", u""},
        CaseMapping{"Ascii", u"WinMain Version check 1.00 [x]", u"WINMAIN VERSION CHECK 1.00 [X]",
                    u"winmain version check 1.00 [x]"},
        CaseMapping{"AsciiBounds", u"@AZ[`az{", u"@AZ[`AZ{", u"@az[`az{"},
        CaseMapping{"Latin1", u"\u00e4\u00f6\u00fc\u00c4\u00d6\u00dc\u00e0\u00fe\u00c0\u00de",
                    u"\u00c4\u00d6\u00dc\u00c4\u00d6\u00dc\u00c0\u00de\u00c0\u00de",
                    u"\u00e4\u00f6\u00fc\u00e4\u00f6\u00fc\u00e0\u00fe\u00e0\u00fe"},
        CaseMapping{"Latin1NoCase", u"\u00d7\u00f7\u00a9\u00bf", u"\u00d7\u00f7\u00a9\u00bf",
                    u"\u00d7\u00f7\u00a9\u00bf"},
        CaseMapping{"SharpSStays", u"stra\u00dfe", u"STRA\u00dfE", u"stra\u00dfe"},
        CaseMapping{"YDiaeresis", u"\u00ff\u0178", u"\u0178\u0178", u"\u00ff\u00ff"},
        CaseMapping{"LatinExtendedA", u"\u0101\u0100\u011f\u011e\u0142\u0141\u0151\u0150\u017e\u017d",
                    u"\u0100\u0100\u011e\u011e\u0141\u0141\u0150\u0150\u017d\u017d",
                    u"\u0101\u0101\u011f\u011f\u0142\u0142\u0151\u0151\u017e\u017e"},
        CaseMapping{"Greek", u"\u03b1\u03c9\u0391\u03a9\u03ac\u0386\u03cc\u038c\u03ca\u03aa",
                    u"\u0391\u03a9\u0391\u03a9\u0386\u0386\u038c\u038c\u03aa\u03aa",
                    u"\u03b1\u03c9\u03b1\u03c9\u03ac\u03ac\u03cc\u03cc\u03ca\u03ca"},
        // Characters without a reversible pair stay: final sigma, micro sign, dotless i, long s, capital I with dot.
        // Observed with Wine's CharUpperBuffW/CharLowerBuffW; not yet confirmed on Windows itself.
        CaseMapping{"OneWayLettersStay", u"\u03c2\u00b5\u0131\u017f\u0130", u"\u03c2\u00b5\u0131\u017f\u0130",
                    u"\u03c2\u00b5\u0131\u017f\u0130"},
        CaseMapping{"Cyrillic", u"\u0436\u0416\u044f\u042f\u0451\u0401\u0454\u0404\u0491\u0490",
                    u"\u0416\u0416\u042f\u042f\u0401\u0401\u0404\u0404\u0490\u0490",
                    u"\u0436\u0436\u044f\u044f\u0451\u0451\u0454\u0454\u0491\u0491"},
        CaseMapping{"OutsideTheScripts", u"\u4e2d\u20ac\u00aa", u"\u4e2d\u20ac\u00aa", u"\u4e2d\u20ac\u00aa"},
        CaseMapping{"EmbeddedNul", std::u16string(u"a\0b", 3), std::u16string(u"A\0B", 3), std::u16string(u"a\0b", 3)}),
    quorix::test::RowName{});

// Case-insensitive search (the Program Files test at start-up).
struct FindCase {
    const char* name;
    std::u16string text;
    // Searched for ignoring case; an empty pattern never matches and gives 0.
    std::u16string pattern;
    // The 1-based position to start at; 0 or a negative start counts as 1, and a start beyond the
    // end gives 0.
    std::int64_t start;
    // The 1-based position of the first match, or 0 when none: "cab" in "abcABCabc" starts at
    // zero-based index 2, so 3.
    std::int64_t position;
};

// Names the case in test output instead of dumping its bytes.
class FindTextNoCaseTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextNoCaseTest, FindsTheFirstMatch) {
    EXPECT_EQ(FindTextNoCase(GetParam().text, GetParam().pattern, GetParam().start), GetParam().position);
}

// FromStartPosition traces the start rule: from 2 in "abcABCabc" the match at 1 is skipped, and
// "ABC" matches "abc" at 4. PatternRunsPastEnd gives 0 because "bcd" would need a unit beyond
// "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextNoCaseTest,
    ::testing::Values(
        FindCase{"ExactAtStart", u"C:\\Program Files\\Tools\\", u"C:\\Program Files\\", 1, 1},
        FindCase{"CaseIgnored", u"c:\\program files\\Tools\\", u"C:\\PROGRAM FILES\\", 1, 1},
        FindCase{"NonAsciiCaseIgnored", u"Stra\u00dfe \u00c4PFEL", u"\u00e4pfel", 1, 8},
        FindCase{"InTheMiddle", u"abcABCabc", u"cab", 1, 3}, FindCase{"FromStartPosition", u"abcABCabc", u"abc", 2, 4},
        FindCase{"StartAtMatch", u"abcABCabc", u"abc", 7, 7}, FindCase{"StartZeroCountsAsOne", u"abc", u"ABC", 0, 1},
        FindCase{"NegativeStartCountsAsOne", u"xabc", u"b", -5, 3}, FindCase{"StartBeyondEnd", u"abc", u"c", 4, 0},
        FindCase{"StartAtLastCharacter", u"abc", u"C", 3, 3}, FindCase{"PatternRunsPastEnd", u"abc", u"bcd", 1, 0},
        FindCase{"PatternLongerThanText", u"ab", u"abc", 1, 0},
        FindCase{"NoMatch", u"D:\\Portable\\", u"C:\\Program Files\\", 1, 0},
        FindCase{"EmptyPattern", u"abc", u"", 1, 0}, FindCase{"EmptyText", u"", u"a", 1, 0}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
