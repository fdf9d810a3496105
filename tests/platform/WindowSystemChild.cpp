// Run only by WindowSystemTest, as a new process after it changed a per-user system setting (visual styles,
// screen resolution) that Windows reads when a process starts. Not registered with CTest on its own.
#include "WindowTestSupport.h"

#include <uxtheme.h>

namespace quorix::test {
namespace {

class WithoutTheme : public LayerTest {};

// With the classic look (or high contrast) no control repaints the window's background on a focus change, so
// the application's repaint-driven focus watch never sees a spin lose the focus. The spin reports it itself.
TEST_F(WithoutTheme, SpinReportsLosingTheFocus) {
    ASSERT_FALSE(IsThemeActive()) << "the parent switches the theme off for this process";
    CreateSpinControl(10, Rect{20, 20, 40, 20}, SpinRange{4, 80}, SpinNumeric);
    CreateCheckBox(3, Rect{20, 60, 100, 20}, u"check");
    CreateButton(19, Rect{20, 90, 100, 25}, u"button");
    ASSERT_TRUE(FocusAndWait(10));
    FocusControl(3);
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 10)), std::vector<int64_t>{TypeLostFocus});
    ASSERT_TRUE(FocusAndWait(10));
    PressKey(VK_TAB);
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 10)), std::vector<int64_t>{TypeLostFocus});
    EXPECT_EQ(FocusedControl(), 3);
}

class AtHighDpi : public LayerTest {};

TEST_F(AtHighDpi, PositionsSizesAndFontsAreScaled) {
    ASSERT_EQ(ScreenDpiX(), 144) << "the parent sets 144 DPI for this process";
    EXPECT_EQ(ScreenDpiY(), 144);
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 630); // 420 x 300 units
    EXPECT_EQ(client.bottom, 450);
    HWND button = CreateButton(1, Rect{20, 40, 110, 30}, u"Scaled");
    const RECT rc = RectInParent(button);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.top, 60);
    EXPECT_EQ(rc.right - rc.left, 165);
    EXPECT_EQ(rc.bottom - rc.top, 45);
    EXPECT_EQ(ControlWidth(1, WidthCurrent), 110);
    EXPECT_EQ(FontDpi(), 144);
    LOGFONTW font{};
    ASSERT_NE(GetObjectW(MakeFont(0, u"Segoe UI", 9, FontHighQuality), sizeof(font), &font), 0);
    EXPECT_EQ(font.lfHeight, -18);
}

} // namespace
} // namespace quorix::test
