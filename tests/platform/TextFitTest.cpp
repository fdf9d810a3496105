#include "platform/portable/TextFit.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo;

// A line of `units` characters of 7/12 of the font's height each, rounded up as a measured width is.
int ProportionalWidth(int units, int height) {
    return (units * height * 7 + 11) / 12;
}

struct FitRow {
    const char* name;
    int designHeight;
    int available;
    int units; // characters of the line (ProportionalWidth)
    int expected;
};

class FitFontHeightTable : public testing::TestWithParam<FitRow> {};

TEST_P(FitFontHeightTable, TakesTheDesignHeightOrTheLargestSmallerOneThatFits) {
    const FitRow& row = GetParam();
    std::vector<int> asked;
    const int height = FitFontHeight(row.designHeight, row.available, [&](int h) {
        asked.push_back(h);
        return ProportionalWidth(row.units, h);
    });
    EXPECT_EQ(height, row.expected);
    for (int h : asked) {
        EXPECT_GE(h, 1);
        EXPECT_LE(h, row.designHeight);
    }
    EXPECT_LE(asked.size(), 2 + std::log2(row.designHeight));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FitFontHeightTable,
    testing::Values(FitRow{"OrdinaryPasswordKeepsTheDesign", 16, 664, 12, 16},
                    FitRow{"ExactlyAsWideAsAvailable", 12, 84, 12, 12},       // 84 at 12
                    FitRow{"OnePixelTooWide", 12, 83, 12, 11},                // 84 at 12, 77 at 11
                    FitRow{"EightyWideCharacters", 16, 664, 80, 14},          // 654 at 14, 700 at 15
                    FitRow{"EightyWideCharactersAt144Dpi", 24, 1000, 80, 21}, // 980 at 21, 1027 at 22
                    FitRow{"LongPassphrase", 16, 664, 400, 2},                // 467 at 2, 700 at 3
                    FitRow{"NothingFitsGivesOne", 16, 664, 5000, 1}, FitRow{"NothingAvailableGivesOne", 16, 0, 12, 1},
                    FitRow{"DesignOfOnePixel", 1, 10, 80, 1}),
    test::RowName{});

// Widths that do not grow steadily with the height, as hinting may round them: the height chosen below the design's
// was measured and fits.
TEST(FitFontHeight, UnsteadyWidthsGiveAHeightThatWasMeasuredToFit) {
    const std::vector<int> widths{0, 40, 90, 120, 200, 190, 260, 330, 320, 400, 470, 460, 560, 620, 610, 700, 760};
    for (int available = 0; available <= 800; available += 5) {
        std::vector<int> asked;
        const int height = FitFontHeight(16, available, [&](int h) {
            asked.push_back(h);
            return widths[h];
        });
        ASSERT_GE(height, 1) << available;
        ASSERT_LE(height, 16) << available;
        if (height > 1) {
            EXPECT_LE(widths[height], available) << available;
            EXPECT_NE(std::find(asked.begin(), asked.end(), height), asked.end()) << available;
        }
    }
}

// With widths that grow steadily, the height is the largest that fits: one more pixel would not.
TEST(FitFontHeight, SteadyWidthsGiveTheLargestHeightThatFits) {
    for (int units : {1, 12, 33, 80, 150}) {
        for (int available = 0; available <= 1200; available += 13) {
            const int height = FitFontHeight(20, available, [&](int h) { return ProportionalWidth(units, h); });
            if (height < 20) {
                EXPECT_GT(ProportionalWidth(units, height + 1), available) << units << " " << available;
            }
            if (height > 1) {
                EXPECT_LE(ProportionalWidth(units, height), available) << units << " " << available;
            }
        }
    }
}

} // namespace
} // namespace quorix
