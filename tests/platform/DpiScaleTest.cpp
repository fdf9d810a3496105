#include "platform/portable/DpiScale.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct ScaleCase {
    const char* name;
    int value;
    int numerator;
    int denominator;
    int expected;
};

class ScaleRoundedTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleRoundedTest, RoundsLikeMulDiv) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleRounded(c.value, c.numerator, c.denominator), c.expected);
#ifdef _WIN32
    EXPECT_EQ(ScaleRounded(c.value, c.numerator, c.denominator), ::MulDiv(c.value, c.numerator, c.denominator));
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleRoundedTest,
                         ::testing::Values(ScaleCase{"Unchanged", 110, 96, 96, 110},
                                           ScaleCase{"At144", 110, 144, 96, 165},
                                           ScaleCase{"At120HalfGoesUp", 475, 144, 96, 713}, // 712.5
                                           ScaleCase{"At120", 11, 120, 96, 14},             // 13.75
                                           ScaleCase{"QuarterGoesDown", 1, 120, 96, 1},     // 1.25
                                           ScaleCase{"NegativeHalfGoesAwayFromZero", -475, 144, 96, -713},
                                           ScaleCase{"NegativeFont", -9, 144, 72, -18},
                                           ScaleCase{"Zero", 0, 144, 96, 0}, ScaleCase{"FontAt120", 9, 120, 72, 15}),
                         quorix::test::RowName{});

struct ScreenDpiCase {
    const char* name;
    int dpi;
    bool accepted;
};

class ScreenDpiTest : public ::testing::TestWithParam<ScreenDpiCase> {};

// Only the resolutions Windows gives a screen are acted on; a message can carry any 16-bit value.
TEST_P(ScreenDpiTest, OnlyWhatWindowsUses) {
    EXPECT_EQ(IsScreenDpi(GetParam().dpi), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenDpiTest,
                         ::testing::Values(ScreenDpiCase{"Zero", 0, false}, ScreenDpiCase{"One", 1, false},
                                           ScreenDpiCase{"BelowTheDesign", 95, false},
                                           ScreenDpiCase{"TheDesign", 96, true}, ScreenDpiCase{"At144", 144, true},
                                           ScreenDpiCase{"FiveHundredPercent", 480, true},
                                           ScreenDpiCase{"AboveFiveHundredPercent", 481, false},
                                           ScreenDpiCase{"Largest16Bit", 65535, false},
                                           ScreenDpiCase{"Negative", -96, false}),
                         quorix::test::RowName{});

TEST(DpiScale, UnitsAndPixelsAtTheCommonResolutions) {
    EXPECT_EQ(UnitsToPixels(20, 144), 30);
    EXPECT_EQ(UnitsToPixels(710, 120), 888); // 887.5
    EXPECT_EQ(PixelsToUnits(165, 144), 110);
    EXPECT_EQ(PixelsToUnits(888, 120), 710); // 710.4
    EXPECT_EQ(PixelsToUnits(3, 192), 2);     // 1.5: halves go up
    EXPECT_EQ(PixelsToUnits(-3, 192), -1);   // -1.5: floor(-1.5 + 0.5)
    EXPECT_EQ(PixelsToUnits(-2, 144), -1);   // -1.33: floor, not truncation
    EXPECT_EQ(FontHeightAtDpi(9, 96), -12);
    EXPECT_EQ(FontHeightAtDpi(9, 144), -18);
    EXPECT_EQ(FontHeightAtDpi(9, 120), -15);
    EXPECT_EQ(RescaleFontHeight(-12, 96, 144), -18);
    EXPECT_EQ(RescaleFontHeight(-18, 144, 120), -15);
}

// A spin field's margins and arrows follow the resolution: one unit of margin on each side; arrows of half the
// field's height, at least 18 units wide at every resolution.
TEST(DpiScale, SpinFieldPartsAtTheCommonResolutions) {
    EXPECT_EQ(SpinEditMargin(96), 1);
    EXPECT_EQ(SpinEditMargin(144), 2); // 1.5: halves go up
    EXPECT_EQ(SpinEditMargin(192), 2);
    EXPECT_EQ(SpinEditMargin(480), 5);
    EXPECT_EQ(SpinArrowsWidth(20, 96), 18);
    EXPECT_EQ(SpinArrowsWidth(30, 144), 27);
    EXPECT_EQ(SpinArrowsWidth(40, 192), 36); // not half the height, 20
    EXPECT_EQ(SpinArrowsWidth(60, 96), 30);  // a tall field: half its height
}

// A metric Windows gave for the system's resolution, scaled to a window's once.
TEST(DpiScale, MetricOfTheSystemAtTheWindowsResolution) {
    EXPECT_EQ(MetricAtDpi(13, 96, 144), 20); // 19.5
    EXPECT_EQ(MetricAtDpi(2, 96, 96), 2);
    EXPECT_EQ(MetricAtDpi(20, 144, 96), 13); // 13.3
    EXPECT_EQ(MetricAtDpi(3, 144, 144), 3);
    EXPECT_EQ(MetricAtDpi(13, 0, 144), 13); // no system resolution known: the metric as it is
}

// A layout moved through the resolutions of several screens, one after the other, is at each one what a layout made
// there from the units would be: the values of every row of the window, at every resolution from 100 % to 300 %.
TEST(DpiScale, RescaledLayoutNeverDrifts) {
    const std::vector<LayoutBox> units = {{575, 10, 120, 20}, {20, 50, 470, 20}, {170, 195, 210, 20},
                                          {588, 403, 40, 25}, {0, 0, 710, 475},  {338, 400, 220, 30},
                                          {1, 1, 1, 1},       {7, 13, 3, 5}};
    std::vector<int> resolutions;
    for (int dpi = 96; dpi <= 288; dpi += 6) {
        resolutions.push_back(dpi);
    }
    for (const LayoutBox& u : units) {
        auto at = [&](int dpi) {
            return LayoutBox{UnitsToPixels(u.x, dpi), UnitsToPixels(u.y, dpi), UnitsToPixels(u.w, dpi),
                             UnitsToPixels(u.h, dpi)};
        };
        for (int from : resolutions) {
            for (int to : resolutions) {
                const LayoutBox moved = RescaleBox(at(from), from, to);
                ASSERT_EQ(moved, at(to)) << u.x << "," << u.y << " " << u.w << "x" << u.h << " from " << from << " to "
                                         << to;
            }
        }
    }
}

} // namespace
} // namespace quorix
