/*
 * Checks three pure placement and appearance rules against tables, each row named in the test
 * output. CentreOnWorkArea puts a window in the middle of a work area given as left, top, right,
 * bottom, and keeps its top-left on the area. KeepOutOfCapture decides from two flags whether a
 * window stays out of screen capture. LinkColour picks a link's colour from the high contrast and
 * hover states.
 */
#include "platform/portable/ScreenPlace.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct CentreCase {
    const char* name;
    ScreenBox workArea;
    int width;
    int height;
    ScreenPoint expected;
};

class CentreTest : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentreTest, CentresOnTheWorkAreaAndKeepsTheTopLeftOnIt) {
    const CentreCase& c = GetParam();
    const ScreenPoint place = CentreOnWorkArea(c.workArea, c.width, c.height);
    EXPECT_EQ(place.x, c.expected.x);
    EXPECT_EQ(place.y, c.expected.y);
}

// Rooms are halved and rounded down, then added to the area's start. For example, TaskbarAtTheLeft
// gives 62 + (962 - 424) / 2 = 331, and the negative monitor gives -1280 + 856 / 2 = -852. A
// window larger than the area sits at its top-left. ExtremeCoordinates needs arithmetic wider than
// int: the 4294967293 of room halves to 2147483646, and INT_MIN plus that is -2.
INSTANTIATE_TEST_SUITE_P(
    Areas, CentreTest,
    ::testing::Values(
        CentreCase{"WholeScreen", ScreenBox{0, 0, 1024, 768}, 424, 268, ScreenPoint{300, 250}},
        CentreCase{"TaskbarAtTheBottom", ScreenBox{0, 0, 1024, 728}, 424, 268, ScreenPoint{300, 230}},
        CentreCase{"TaskbarAtTheTop", ScreenBox{0, 40, 1024, 768}, 424, 268, ScreenPoint{300, 270}},
        CentreCase{"TaskbarAtTheLeft", ScreenBox{62, 0, 1024, 768}, 424, 268, ScreenPoint{331, 250}},
        CentreCase{"MonitorAtNegativeCoordinates", ScreenBox{-1280, -200, 0, 784}, 424, 268, ScreenPoint{-852, 158}},
        CentreCase{"OddRoomRoundsTowardsTheTopLeft", ScreenBox{0, 0, 101, 51}, 10, 10, ScreenPoint{45, 20}},
        CentreCase{"WiderThanTheWorkArea", ScreenBox{100, 0, 400, 768}, 500, 268, ScreenPoint{100, 250}},
        CentreCase{"TallerThanTheWorkArea", ScreenBox{0, 30, 1024, 230}, 424, 268, ScreenPoint{300, 30}},
        CentreCase{"EmptyWorkArea", ScreenBox{5, 7, 5, 7}, 424, 268, ScreenPoint{5, 7}},
        CentreCase{"ExtremeCoordinates", ScreenBox{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 2, 2, ScreenPoint{-2, -2}}),
    quorix::test::RowName{});

struct CaptureCase {
    const char* name;
    bool captureAllowed;
    bool remoteSession;
    bool keptOut;
};

class CaptureTest : public ::testing::TestWithParam<CaptureCase> {};

// Only a local session without the switch is kept out; a remote session or the switch each lets
// capture through.
TEST_P(CaptureTest, KeptOutOnlyInALocalSessionWithoutTheSwitch) {
    const CaptureCase& c = GetParam();
    EXPECT_EQ(KeepOutOfCapture(c.captureAllowed, c.remoteSession), c.keptOut);
}

INSTANTIATE_TEST_SUITE_P(Sessions, CaptureTest,
                         ::testing::Values(CaptureCase{"Local", false, false, true},
                                           CaptureCase{"Remote", false, true, false},
                                           CaptureCase{"LocalWithTheSwitch", true, false, false},
                                           CaptureCase{"RemoteWithTheSwitch", true, true, false}),
                         quorix::test::RowName{});

struct LinkCase {
    const char* name;
    bool highContrast;
    bool hovered;
    std::uint32_t expected;
};

// Three distinct values, so the test can tell which of the passed colours came back.
constexpr std::uint32_t Text = 0xFF0000;
constexpr std::uint32_t Hover = 0x0000FF;
constexpr std::uint32_t HotLight = 0xFFFF00;

class LinkColourTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkColourTest, TheSystemsLinkColourWhileHighContrastIsOn) {
    const LinkCase& c = GetParam();
    EXPECT_EQ(LinkColour(c.highContrast, c.hovered, Text, Hover, HotLight), c.expected);
}

// Under high contrast the system's link colour wins whether hovered or not; otherwise hovering
// picks the hover colour.
INSTANTIATE_TEST_SUITE_P(States, LinkColourTest,
                         ::testing::Values(LinkCase{"AsDesigned", false, false, Text},
                                           LinkCase{"HoveredAsDesigned", false, true, Hover},
                                           LinkCase{"HighContrast", true, false, HotLight},
                                           LinkCase{"HoveredUnderHighContrast", true, true, HotLight}),
                         quorix::test::RowName{});

} // namespace
} // namespace quorix
