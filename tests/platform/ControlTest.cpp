// The control layer against the real Windows API (under Wine in the headless display): creation and styles,
// state and text access without events, typing with events, spin controls, widths, status bar, hyperlink,
// colours, fonts and tooltips.
#include "WindowTestSupport.h"
#include "platform/win32/ControlLayer.h"
#include "tests/common/TestNames.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// Adds nothing to LayerTest; these tests run with whatever window and setup LayerTest provides.
class ControlTest : public LayerTest {};

// Returns the style bits of the window the layer made for a control number; the tests use it to
// check where WS_GROUP lands.
LONG StyleOf(int64_t control) {
    return GetWindowLongW(ControlHandle(control), GWL_STYLE);
}

// --- Kinds and styles ---

TEST_F(ControlTest, EveryKindGetsItsClassStylesAndNumber) {
    // One row per control number: the kind the layer records, the window class it must use, the
    // whole style word, and the client-edge bit of the extended style.
    struct Expected {
        int64_t number;
        int kind;
        const wchar_t* cls;
        LONG style;
        LONG exStyle;
    };
    // Each kind is created once with numbers 1 to 8, and each number must also become the window's
    // ID, which is checked through GWLP_ID below.
    CreateTextControl(1, Rect{10, 10, 100, 20}, u"text", TextBorder);
    CreateOptionButton(2, Rect{10, 35, 100, 20}, u"option");
    CreateCheckBox(3, Rect{10, 60, 100, 20}, u"check");
    CreateStringField(4, Rect{10, 85, 100, 20}, u"string");
    CreateSpinControl(5, Rect{10, 110, 40, 20}, SpinRange{1, 9}, SpinNumeric);
    CreateButton(6, Rect{10, 135, 100, 25}, u"button", ButtonDefault);
    CreateFrame(7, Rect{200, 10, 150, 100}, u"");
    CreateHyperlink(8, Rect{200, 120, 100, 20}, u"link", 0xFF0000, HyperlinkUnderline);
    const Expected expected[] = {
        {1, KindText, L"Static", 0x50020080 | TextBorder, WS_EX_CLIENTEDGE},
        {2, KindOption, L"Button", 0x50030009, 0}, // first option: WS_GROUP
        {3, KindCheckBox, L"Button", 0x50030003, 0},
        {4, KindString, L"Edit", 0x50030080, WS_EX_CLIENTEDGE},
        {5, KindSpin, L"Edit", 0x50010002, WS_EX_CLIENTEDGE},
        {6, KindButton, L"Button", 0x50030000 | BS_DEFPUSHBUTTON, 0},
        {7, KindFrame, L"Button", 0x50020007, 0},
        {8, KindHyperlink, L"Static", WS_CHILD | WS_VISIBLE, 0},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.number);
        HWND h = ControlHandle(e.number);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(ControlKind(e.number), e.kind);
        wchar_t cls[32] = {};
        GetClassNameW(h, cls, 32);
        // Class names are compared without regard to case.
        EXPECT_EQ(lstrcmpiW(cls, e.cls), 0) << cls;
        // The style is compared whole, so any added or dropped bit fails.
        EXPECT_EQ(GetWindowLongW(h, GWL_STYLE), e.style);
        // Only WS_EX_CLIENTEDGE is taken from the extended style; other extended bits are not
        // checked.
        EXPECT_EQ(GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, e.exStyle);
        EXPECT_EQ(GetWindowLongPtrW(h, GWLP_ID), e.number);
    }
    // The up-down is created with WS_BORDER (0x508000A6) and takes the bit over to draw its own border.
    EXPECT_EQ(GetWindowLongW(SpinArrowsHandle(5), GWL_STYLE) & ~WS_BORDER, static_cast<LONG>(0x500000A6));
    // A number that was never created reports kind 0.
    EXPECT_EQ(ControlKind(99), 0);
}

// Number 42 is never created, so each call finds no control and returns 0 or empty text.
// FocusedControl returns -1 rather than 0.
TEST_F(ControlTest, OperationsOnAMissingControlDoNothingAndReturnZero) {
    EXPECT_EQ(SetControlState(42, 1), 0);
    EXPECT_EQ(GetControlState(42), 0);
    EXPECT_EQ(SetControlText(42, u"x"), 0);
    EXPECT_EQ(GetControlText(42), u"");
    EXPECT_EQ(SetControlAttribute(42, AttributeMaximum, 3), 0);
    EXPECT_EQ(SetControlColour(42, ColourText, 0), 0);
    EXPECT_EQ(SetControlTooltip(42, u"tip"), 0);
    EXPECT_EQ(SetControlFont(42, LayerDefaultFont()), 0);
    EXPECT_EQ(DisableControl(42), 0);
    EXPECT_EQ(FocusControl(42), 0);
    EXPECT_EQ(ControlWidth(42, WidthForText), 0);
    EXPECT_EQ(ResizeControl(42, Rect{1, 1, 1, 1}), 0);
    EXPECT_EQ(SetStatusText(42, 0, u"x"), 0);
    EXPECT_EQ(FocusedControl(), -1); // the window itself has the focus
}

// --- Option buttons and check boxes ---

TEST_F(ControlTest, ConsecutiveOptionButtonsFormOneGroupThatAnotherControlEnds) {
    // The check box ends the first group. Option 1 gets WS_GROUP as the first option, option 2
    // joins its group without the bit, and option 4 starts a new group.
    CreateOptionButton(1, Rect{10, 10, 100, 20}, u"one");
    CreateOptionButton(2, Rect{10, 35, 100, 20}, u"two");
    CreateCheckBox(3, Rect{10, 60, 100, 20}, u"three");
    CreateOptionButton(4, Rect{10, 85, 100, 20}, u"four");
    EXPECT_NE(StyleOf(1) & WS_GROUP, 0);
    EXPECT_EQ(StyleOf(2) & WS_GROUP, 0);
    EXPECT_NE(StyleOf(4) & WS_GROUP, 0);
    // Setting 4 leaves 1 alone because they are in different groups, while setting 2 clears 1 in
    // its own group. Clearing 2 afterwards leaves that group with nothing set.
    EXPECT_EQ(SetControlState(1, 1), 1);
    EXPECT_EQ(SetControlState(4, 1), 1);
    EXPECT_EQ(SetControlState(2, 1), 1);
    EXPECT_EQ(GetControlState(1), 0);
    EXPECT_EQ(GetControlState(2), 1);
    EXPECT_EQ(GetControlState(4), 1); // another group
    EXPECT_EQ(SetControlState(2, 0), 1);
    EXPECT_EQ(GetControlState(2), 0);
    EXPECT_EQ(GetControlState(4), 1);
    // Every state change above comes from the program, so none of them may appear as a control
    // event.
    for (const Event& e : Pump()) {
        EXPECT_NE(e.Kind, ControlEvent) << "control " << e.Object;
    }
}

TEST_F(ControlTest, CheckBoxStateIsOneForAnyNonZeroValue) {
    CreateCheckBox(3, Rect{10, 10, 100, 20}, u"check");
    // A state of 8 is stored as checked and reads back as 1, not 8.
    SetControlState(3, 8);
    EXPECT_EQ(GetControlState(3), 1);
    SetControlState(3, 0);
    EXPECT_EQ(GetControlState(3), 0);
}

// --- Program-made changes raise nothing, the user's do ---

TEST_F(ControlTest, ProgramChangesRaiseNoEventsButTypingDoes) {
    ASSERT_NE(CreateStringField(7, Rect{10, 10, 150, 22}, u"abc"), nullptr);
    CreateSpinControl(10, Rect{10, 40, 40, 20}, SpinRange{4, 80}, SpinNumeric);
    CreateCheckBox(3, Rect{10, 70, 100, 20}, u"check");
    CreateOptionButton(1, Rect{10, 95, 100, 20}, u"option");
    // Pumping here drains the events of creation, so the loop below sees only what the program's
    // changes raise.
    Pump();
    SetControlText(7, u"xyz");
    SetControlState(10, 12);
    // The spin's state follows its text: the text "13" written after the state 12 is what
    // GetControlState reports.
    SetControlText(10, u"13");
    SetControlState(3, 1);
    SetControlState(1, 1);
    for (const Event& e : Pump()) {
        EXPECT_NE(e.Kind, ControlEvent) << "control " << e.Object << " type " << e.Type;
    }
    EXPECT_EQ(GetControlText(7), u"xyz");
    EXPECT_EQ(GetControlState(10), 13);

    ASSERT_TRUE(FocusAndWait(7));
    // Putting the caret at 3,3, after "xyz", makes the typed q append rather than replace.
    SendMessageW(ControlHandle(7), EM_SETSEL, 3, 3);
    TypeText(u"q");
    // The string field passes on the edit's own EN_UPDATE code before the layer's TypeChange, and
    // the order is part of what is expected.
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 7)), std::vector<int64_t>({EN_UPDATE, TypeChange}));
    EXPECT_EQ(GetControlText(7), u"xyzq");

    ASSERT_TRUE(FocusAndWait(10));
    // Selecting 0 to -1 selects everything, so typing 5 replaces 13. For the spin, only TypeChange
    // comes through.
    SendMessageW(ControlHandle(10), EM_SETSEL, 0, -1);
    TypeText(u"5");
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 10)), std::vector<int64_t>{TypeChange});
    EXPECT_EQ(GetControlState(10), 5);
}

TEST_F(ControlTest, StringFieldReportsGainingAndLosingTheFocus) {
    CreateStringField(7, Rect{10, 10, 150, 22}, u"abc");
    CreateButton(19, Rect{10, 40, 100, 25}, u"button");
    Pump();
    // Focus changes are reported even when the program makes them. The layer's type comes before
    // the edit's raw EN_ code, both on gaining and on losing the focus.
    FocusControl(7);
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 7)), std::vector<int64_t>({TypeFocus, EN_SETFOCUS}));
    FocusControl(19);
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 7)), std::vector<int64_t>({TypeLostFocus, EN_KILLFOCUS}));
}

// --- Spin controls ---

class SpinTest : public ControlTest {
protected:
    // Each spin test starts with spin 10, ranging 4 to 80 at value 10, button 19 to move the focus
    // to, and no pending events.
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_NE(CreateSpinControl(10, Rect{20, 20, 40, 20}, SpinRange{4, 80}, SpinNumeric), nullptr);
        CreateButton(19, Rect{20, 60, 100, 25}, u"button");
        SetControlState(10, 10);
        Pump();
    }

    // Clicks the upper or lower half of the arrows and returns the spin's events. Each click lands beside the
    // last one, further off than the double-click rectangle, so it is a click of its own, never a double click.
    std::vector<int64_t> ClickArrow(bool up) {
        POINT at = ScreenPoint(SpinArrowsHandle(10), 0.5, up ? 0.25 : 0.75);
        // Clicks alternate left and right of the centre by half the double-click width plus one,
        // so two clicks in a row lie 2*step apart. For example, SM_CXDOUBLECLK 4 gives step 3 and
        // a distance of 6, which is more than 4.
        const int step = GetSystemMetrics(SM_CXDOUBLECLK) / 2 + 1;
        at.x += (clicks_++ % 2 == 0) ? -step : step;
        EXPECT_TRUE(ClickOn(SpinArrowsHandle(10), at)) << "the arrows never showed at the point of the click";
        const auto types = TypesOf(ControlEventsOf(Pump(), 10));
        // The pointer is moved off to the corner so that it does not rest over the arrows between
        // clicks.
        MoveMouse(POINT{0, 0});
        return types;
    }

    // Counts the clicks made so far; its parity picks the side of the offset.
    int clicks_ = 0;
};

// set is what SetControlState receives; state and text are what the spin must show after clamping
// to 4..80.
struct SpinValueCase {
    const char* name;
    int64_t set;
    int64_t state;
    std::u16string text;
};

class SpinValueTest : public SpinTest, public ::testing::WithParamInterface<SpinValueCase> {};

TEST_P(SpinValueTest, SetStateClampsToTheRangeWithoutEvents) {
    EXPECT_EQ(SetControlState(10, GetParam().set), 1);
    EXPECT_EQ(GetControlState(10), GetParam().state);
    EXPECT_EQ(GetControlText(10), GetParam().text);
    EXPECT_TRUE(ControlEventsOf(Pump(), 10).empty());
}

// Huge is 2^40, far beyond a 32-bit position, and it must still clamp to the maximum 80.
INSTANTIATE_TEST_SUITE_P(Spin, SpinValueTest,
                         ::testing::Values(SpinValueCase{"InRange", 42, 42, u"42"},
                                           SpinValueCase{"AboveMaximum", 200, 80, u"80"},
                                           SpinValueCase{"BelowMinimum", -3, 4, u"4"},
                                           SpinValueCase{"Huge", int64_t{1} << 40, 80, u"80"}),
                         quorix::test::RowName{});

TEST_F(SpinTest, ArrowsReportTheChangeThenTheDirection) {
    // From 10, one up click gives 11 and one down click returns to 10. Each reports the change
    // before the direction.
    EXPECT_EQ(ClickArrow(true), std::vector<int64_t>({TypeChange, TypeSpinUp}));
    EXPECT_EQ(GetControlState(10), 11);
    EXPECT_EQ(ClickArrow(false), std::vector<int64_t>({TypeChange, TypeSpinDown}));
    EXPECT_EQ(GetControlState(10), 10);
}

TEST_F(SpinTest, UpArrowAtTheMaximumStaysAndStillReportsUp) {
    // At the maximum the up arrow cannot move the value, yet the last event must still be
    // TypeSpinUp. Events before it are not checked.
    SetControlState(10, 80);
    const auto types = ClickArrow(true);
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), TypeSpinUp);
    EXPECT_EQ(GetControlState(10), 80);
    EXPECT_EQ(GetControlText(10), u"80");
}

TEST_F(SpinTest, TypedTextThatIsNoValidPositionKeepsTheLastValidState) {
    // The edit does not scroll, so a 40-unit spin takes two or three characters.
    for (const std::u16string typed : {u"ab", u"99"}) {
        ASSERT_TRUE(FocusAndWait(10));
        SendMessageW(ControlHandle(10), EM_SETSEL, 0, -1);
        TypeText(typed);
        const auto types = TypesOf(ControlEventsOf(Pump(), 10));
        // Typing must raise at least one event, and each event must be TypeChange.
        EXPECT_FALSE(types.empty());
        for (int64_t t : types) {
            EXPECT_EQ(t, TypeChange) << "other notifications of the edit are swallowed";
        }
        EXPECT_EQ(GetControlText(10), typed);
        EXPECT_EQ(GetControlState(10), 10);
    }
}

TEST_F(SpinTest, ReportsLosingTheFocusItself) {
    FocusControl(10);
    EXPECT_EQ(FocusedControl(), 10);
    EXPECT_TRUE(ControlEventsOf(Pump(), 10).empty()); // gaining the focus is not reported
    FocusControl(19);
    // Losing the focus is reported by the spin itself, as TypeLostFocus alone.
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 10)), std::vector<int64_t>{TypeLostFocus});
}

TEST_F(SpinTest, LayoutPutsANarrowEditUnderTheArrows) {
    // 40 x 20: arrows max(18, 20 / 2) = 18 wide; the edit is 23 wide with visual styles, 24 without.
    // Under Wine comctl32 reports version 5.81 even with the manifest, so the layer sees no visual styles.
    const RECT edit = RectInParent(ControlHandle(10));
    // Both rectangles are relative to the parent; the fixture placed the spin at x 20, width 40,
    // height 20.
    const RECT arrows = RectInParent(SpinArrowsHandle(10));
    EXPECT_EQ(arrows.right - arrows.left, 18);
    EXPECT_EQ(arrows.left, 20 + 40 - 18);
    EXPECT_EQ(arrows.bottom - arrows.top, 20);
    EXPECT_EQ(edit.left, 20);
    EXPECT_EQ(edit.right - edit.left, 40 - 18 + (layer::VisualStylesOn() ? 1 : 2));
    // WidthCurrent reports the whole spin, edit and arrows together.
    EXPECT_EQ(ControlWidth(10, WidthCurrent), 40);
    // KeepValue keeps x and y. At 80 x 40 the arrows become max(18, 40 / 2) = 20 wide and stay
    // flush with the right edge at 20 + 80 = 100.
    ResizeControl(10, Rect{KeepValue, KeepValue, 80, 40});
    EXPECT_EQ(RectInParent(SpinArrowsHandle(10)).right - RectInParent(SpinArrowsHandle(10)).left, 20);
    EXPECT_EQ(RectInParent(SpinArrowsHandle(10)).right, 20 + 80);
}

TEST_F(SpinTest, RangeAttributesChangeTheLimitsButNotThePosition) {
    // Lowering the maximum to 20 leaves the current 10 as it is. Only the later SetControlState
    // calls clamp to the new limits: 50 becomes 20, and 1 becomes 15 once the minimum is 15.
    EXPECT_EQ(SetControlAttribute(10, AttributeMaximum, 20), 1);
    EXPECT_EQ(GetControlState(10), 10);
    SetControlState(10, 50);
    EXPECT_EQ(GetControlState(10), 20);
    EXPECT_EQ(SetControlAttribute(10, AttributeMinimum, 15), 1);
    SetControlState(10, 1);
    EXPECT_EQ(GetControlState(10), 15);
    // Attribute number 3 is refused with 0.
    EXPECT_EQ(SetControlAttribute(10, 3, 1), 0);
}

TEST_F(SpinTest, DisablingTheSpinDisablesItsArrows) {
    // The spin is two windows, and disabling or enabling it by number must reach both the edit and
    // the arrows.
    DisableControl(10);
    EXPECT_FALSE(IsWindowEnabled(ControlHandle(10)));
    EXPECT_FALSE(IsWindowEnabled(SpinArrowsHandle(10)));
    EnableControl(10);
    EXPECT_TRUE(IsWindowEnabled(SpinArrowsHandle(10)));
}

// --- Widths ---

TEST_F(ControlTest, WidthForTextGrowsWithTheTextAndIgnoresTheAccessMark) {
    CreateButton(1, Rect{10, 10, 110, 30}, u"Go");
    CreateButton(2, Rect{10, 50, 110, 30}, u"Copy to clipboard");
    CreateButton(3, Rect{10, 90, 110, 30}, u"&Copy to clipboard");
    // Button 3 differs from button 2 only by the & access mark, which must add no width.
    const int shortWidth = ControlWidth(1, WidthForText);
    const int longWidth = ControlWidth(2, WidthForText);
    // This is only a lower bound, two edges plus ten pixels, because the text's own width depends
    // on the font.
    EXPECT_GT(shortWidth, 2 * GetSystemMetrics(SM_CXEDGE) + 10); // text plus the button's edges
    EXPECT_GT(longWidth, shortWidth + 40);
    EXPECT_EQ(ControlWidth(3, WidthForText), longWidth);
    // WidthCurrent stays at the created width of 110 whatever the text would need.
    EXPECT_EQ(ControlWidth(1, WidthCurrent), 110);
    SetControlText(1, u"Go somewhere far away");
    // A longer caption set later must be measured anew.
    EXPECT_GT(ControlWidth(1, WidthForText), shortWidth);
}

// What a control of each kind needs besides its text, in pixels at the layer's resolution: the metrics of that
// resolution (system edges, the check box's glyph) and a gap of the kind's own.
struct ChromeCase {
    const char* name;
    int kind;
    int edges;     // system edges (SM_CXEDGE) on the two sides
    bool glyph;    // the check box's or option button's glyph (SM_CXMENUCHECK)
    int gapPixels; // the kind's own gap at 144 DPI
};

// A system metric at `dpi` as Windows gives it for a window of that resolution.
int MetricForDpi(int index, int dpi) {
    using ForDpi = int(WINAPI*)(int, UINT);
    // GetSystemMetricsForDpi is looked up at run time so that the test still runs where user32
    // does not export it. Without it, the 96-DPI metric is scaled by dpi/96; for example, 2 at 96
    // becomes 3 at 144.
    const auto forDpi = reinterpret_cast<ForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
    return forDpi ? forDpi(index, static_cast<UINT>(dpi)) : MulDiv(GetSystemMetrics(index), dpi, 96);
}

class ChromeAt144Test : public ControlTest, public ::testing::WithParamInterface<ChromeCase> {};

// The widths the layer computes from system metrics use the metrics of the layer's resolution (the window's own),
// not those of the system's resolution, and scale each metric once.
TEST_P(ChromeAt144Test, WidthForTextUsesTheMetricsOfTheResolution) {
    const ChromeCase& c = GetParam();
    ASSERT_EQ(ScreenDpiY(), 96) << "the test starts at the prefix's resolution";
    // From here the layer works at 144 DPI, while the system's own metrics stay at 96.
    OverrideScreenDpi(144, 144);
    const Rect place{10, 10, 200, 30};
    const std::u16string text = u"Width";
    HWND h = c.kind == KindButton     ? CreateButton(1, place, text)
             : c.kind == KindCheckBox ? CreateCheckBox(1, place, text)
             : c.kind == KindOption   ? CreateOptionButton(1, place, text)
             : c.kind == KindSpin     ? CreateSpinControl(1, place, SpinRange{0, 99999}, SpinNumeric)
                                      : CreateStringField(1, place, text);
    ASSERT_NE(h, nullptr);
    // "Width" is written into every kind, the spin included, so all five rows measure the same
    // text.
    SetControlText(1, text);
    HDC dc = GetDC(h);
    // The text is measured in the control's own font at 144 DPI, and the layer's width must match
    // that measurement.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SIZE textSize{};
    GetTextExtentPoint32W(dc, L"Width", 5, &textSize);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    const int edge = MetricForDpi(SM_CXEDGE, 144);
    const int glyph = MetricForDpi(SM_CXMENUCHECK, 144);
    // The glyph of the system's resolution is too small on a screen of 144 DPI: 13 pixels on Windows, 20 needed.
    // Wine gives 11 at 96 DPI and 19 for 144; its edge is 2 pixels at every resolution.
    ASSERT_GT(glyph, GetSystemMetrics(SM_CXMENUCHECK)) << "the test cannot tell the two resolutions apart";
    // For a button this is 2 edges plus 15, and for a check box or option the glyph plus 9. The
    // sum is in 144-DPI pixels and is scaled to the layer's 96 once, by MulDiv: 150 pixels at 144
    // gives 100.
    const int chrome = c.edges * edge + (c.glyph ? glyph : 0) + c.gapPixels;
    EXPECT_EQ(ControlWidth(1, WidthForText), MulDiv(textSize.cx + chrome, 96, 144))
        << "text " << textSize.cx << " px, edge " << edge << " px, glyph " << glyph << " px at 144 DPI";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChromeAt144Test,
                         ::testing::Values(ChromeCase{"Button", KindButton, 2, false, 15},
                                           ChromeCase{"CheckBox", KindCheckBox, 0, true, 9},
                                           ChromeCase{"Option", KindOption, 0, true, 9},
                                           ChromeCase{"StringField", KindString, 2, false, 6},
                                           ChromeCase{"Spin", KindSpin, 2, false, 6}),
                         quorix::test::RowName{});

// --- Status bar ---

TEST_F(ControlTest, SharedStatusFieldSpansTheWindowAndShowsItsText) {
    // This is status bar 0 on the main window. AddStatusField returns the new field's index, and
    // KeepValue asks for a field with no fixed width.
    HWND bar = AttachStatusBar(0, window_);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(AddStatusField(KeepValue), 0);
    EXPECT_EQ(SetStatusText(0, 0, u" Press [F1] for help."), 1);
    RECT client{};
    GetClientRect(window_, &client);
    int edges[4] = {};
    // A single shared field ends at the client area's right edge. SB_GETPARTS returns the number
    // of parts, here 1.
    ASSERT_EQ(SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 1);
    EXPECT_EQ(edges[0], client.right);
    EXPECT_EQ(RectInParent(bar).bottom, client.bottom);
    wchar_t text[64] = {};
    SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L" Press [F1] for help.");
    // Field 1 does not exist, so setting its text returns 0.
    EXPECT_EQ(SetStatusText(0, 1, u"no such field"), 0);
}

TEST_F(ControlTest, StatusFieldsShareWhatFixedFieldsLeaveUpTo256) {
    HWND bar = AttachStatusBar(0, window_);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(AddStatusField(100), 0);
    EXPECT_EQ(AddStatusField(KeepValue), 1);
    EXPECT_EQ(AddStatusField(KeepValue), 2);
    RECT rc{};
    GetClientRect(bar, &rc);
    int edges[3] = {};
    ASSERT_EQ(SendMessageW(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(edges)), 3);
    // The two shared fields split what the fixed 100 leaves. With a bar 500 wide, each gets (500 -
    // 100) / 2 = 200, and the edges lie at 100, 300 and 500.
    const int share = (rc.right - 100) / 2;
    EXPECT_EQ(edges[0], 100);
    EXPECT_EQ(edges[1], 100 + share);
    EXPECT_EQ(edges[2], 100 + 2 * share);
    // Fields 3 to 255 are accepted, which makes 256 in all; the next one returns -1.
    for (int i = 3; i < 256; ++i) {
        ASSERT_EQ(AddStatusField(1), i);
    }
    EXPECT_EQ(AddStatusField(1), -1);
}

// --- Hyperlink ---

class HyperlinkTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The link gets 0xFF0000 both at creation and as its text colour, so the pixel checks
        // below look for that value. The pointer starts in the corner, away from the link.
        link_ = CreateHyperlink(0, Rect{200, 10, 120, 20}, u"Example link", 0xFF0000, HyperlinkUnderline);
        ASSERT_NE(link_, nullptr);
        SetControlColour(0, ColourText, 0xFF0000);
        MoveMouse(POINT{0, 0});
        Pump();
    }
    // Reads the hover flag straight from the layer's record of control 0 rather than from what is
    // drawn.
    bool Hovered() const { return layer::FindControl(0)->hovered; }
    HWND link_ = nullptr;
};

TEST_F(HyperlinkTest, ReleasingTheButtonOverItIsAClick) {
    // A press and release over the link is one TypeClick.
    ASSERT_TRUE(ClickOn(link_, ScreenPoint(link_))) << "the link never showed at the point of the click";
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 0)), std::vector<int64_t>{TypeClick});
    // Pressed on the window (far from the last click: no double click), released over the link.
    SendInputAndWait({MouseInput(ScreenPoint(window_, 0.1, 0.9), MOUSEEVENTF_LEFTDOWN),
                      MouseInput(ScreenPoint(link_), MOUSEEVENTF_LEFTUP)});
    // The press began outside the link, yet releasing over it still counts as one click.
    EXPECT_EQ(TypesOf(ControlEventsOf(Pump(), 0)), std::vector<int64_t>{TypeClick});
}

TEST_F(HyperlinkTest, HoverStartsUnderTheMouseAndEndsSoonAfterItLeaves) {
    MoveMouse(ScreenPoint(link_));
    // Hovering must begin within 2 seconds of the pointer arriving over the link.
    EXPECT_TRUE(PumpUntil([&] { return Hovered(); }, 2000));
    // Under Xvfb the X server may report a pointer motion of the earlier move after this one; the pointer is
    // then put where the test wants it again.
    const POINT away = ScreenPoint(window_, 0.1, 0.9);
    MoveMouse(away);
    // On each poll the pointer is moved back if it is not where the test put it, until hovering
    // ends or 2 seconds pass.
    EXPECT_TRUE(PumpUntil(
        [&] {
            POINT now{};
            GetCursorPos(&now);
            if (now.x != away.x || now.y != away.y) {
                MoveMouse(away);
            }
            return !Hovered();
        },
        2000));
}

TEST_F(HyperlinkTest, DrawsItsTextInTheLinkColourWithAnUnderline) {
    // UpdateWindow and the later RDW_UPDATENOW paint at once, so GetPixel reads the finished
    // drawing.
    UpdateWindow(link_);
    HDC dc = GetDC(link_);
    SIZE text{};
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(link_, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, L"Example link", 12, &text);
    SelectObject(dc, old);
    RedrawWindow(link_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    int underlinePixels = 0;
    for (int x = 0; x < text.cx; ++x) {
        // The underline is expected on row text.cy, just below the text's height. More than nine
        // tenths of the text's width on that row must be the link colour.
        underlinePixels += GetPixel(dc, x, text.cy) == 0xFF0000 ? 1 : 0;
    }
    ReleaseDC(link_, dc);
    EXPECT_GT(underlinePixels, text.cx * 9 / 10);
    // Answering HTCLIENT rather than passing the hit through lets the link receive the mouse.
    EXPECT_EQ(SendMessageW(link_, WM_NCHITTEST, 0, 0), HTCLIENT);
}

// Under high contrast (behind the layer's seam: turning it on in Wine would change the colours of every program of
// the Wine server) the link takes the system's colour of links, and the window repaints when Windows announces the
// change to its top-level windows.
struct ContrastCase {
    const char* name;
    // The message sent to the main window to announce the change.
    UINT announcement;
};

class HighContrastTest : public HyperlinkTest, public ::testing::WithParamInterface<ContrastCase> {
protected:
    void TearDown() override {
        // Passes -1 for the high-contrast override before the base teardown, whatever state the
        // test left it in.
        OverrideHighContrast(-1);
        HyperlinkTest::TearDown();
    }
    // The link's pixels on the line of its underline in `colour`, and the length of that line.
    int UnderlinePixels(COLORREF colour, int* width = nullptr) const {
        HDC dc = GetDC(link_);
        SIZE text{};
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(link_, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc, L"Example link", 12, &text);
        SelectObject(dc, old);
        int count = 0;
        for (int x = 0; x < text.cx; ++x) {
            count += GetPixel(dc, x, text.cy) == colour ? 1 : 0;
        }
        ReleaseDC(link_, dc);
        if (width) {
            *width = static_cast<int>(text.cx);
        }
        return count;
    }
    bool UnderlinedIn(COLORREF colour) const {
        int width = 0;
        const int count = UnderlinePixels(colour, &width);
        // A zero width counts as not underlined, so an empty measurement cannot pass.
        return width > 0 && count > width * 9 / 10;
    }
    // The announcement is sent straight to the top-level window.
    void Announce() { SendMessageW(window_, GetParam().announcement, 0, 0); }
};

TEST_P(HighContrastTest, TheLinkTakesTheSystemsLinkColourAndTheWindowRepaints) {
    const COLORREF hotLight = GetSysColor(COLOR_HOTLIGHT);
    // If the system's link colour were 0xFF0000, the check could not tell the two states apart.
    ASSERT_NE(hotLight, static_cast<COLORREF>(0xFF0000)) << "the check needs two colours";
    RedrawWindow(link_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_TRUE(UnderlinedIn(0xFF0000)) << "the link's own colour before";

    OverrideHighContrast(1);
    Announce();
    // No redraw is forced here: PumpUntil waits for the repaint that the announcement itself must
    // cause.
    EXPECT_TRUE(PumpUntil([&] { return UnderlinedIn(hotLight); })) << "high contrast on";
    // The hover flag is set directly, so hover drawing under high contrast is checked too.
    layer::FindControl(0)->hovered = true; // under the mouse as well
    RedrawWindow(link_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(UnderlinedIn(hotLight)) << "hovered under high contrast";
    layer::FindControl(0)->hovered = false;

    OverrideHighContrast(0);
    Announce();
    // Turning the override off with 0 and announcing again must bring back the link's own colour.
    EXPECT_TRUE(PumpUntil([&] { return UnderlinedIn(0xFF0000); })) << "high contrast off again";
}

INSTANTIATE_TEST_SUITE_P(Announcements, HighContrastTest,
                         ::testing::Values(ContrastCase{"SystemColoursChanged", WM_SYSCOLORCHANGE},
                                           ContrastCase{"ThemeChanged", WM_THEMECHANGED}),
                         quorix::test::RowName{});

// A disabled link is drawn as before, high contrast or not.
TEST_F(HyperlinkTest, ADisabledLinkIsDrawnTheSameUnderHighContrast) {
    EnableWindow(link_, FALSE);
    RECT client{};
    GetClientRect(link_, &client);
    const auto pixels = [&] {
        RedrawWindow(link_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        std::vector<COLORREF> all;
        HDC dc = GetDC(link_);
        // After a forced repaint, every pixel of the client area is captured.
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                all.push_back(GetPixel(dc, x, y));
            }
        }
        ReleaseDC(link_, dc);
        return all;
    };
    const std::vector<COLORREF> plain = pixels();
    OverrideHighContrast(1);
    const std::vector<COLORREF> contrast = pixels();
    OverrideHighContrast(-1);
    ASSERT_FALSE(plain.empty());
    // No pixel may take the system's link colour, and the whole picture must equal the one without
    // high contrast.
    EXPECT_EQ(std::count(contrast.begin(), contrast.end(), GetSysColor(COLOR_HOTLIGHT)), 0);
    EXPECT_TRUE(contrast == plain);
}

// --- Colours, fonts, tooltips ---

// The colours a control was given give way to the theme's while high contrast is on.
TEST_F(ControlTest, HighContrastKeepsTheThemesColoursForColouredControls) {
    CreateTextControl(1, Rect{10, 10, 100, 20}, u"one");
    SetControlColour(1, ColourText, 0x00FF00);
    SetControlColour(1, ColourBack, 0x0000FF);
    // Asks the main window what a static's parent answers, with the DC's text colour preset to
    // 0x123456, so any colour the handler sets shows in GetTextColor.
    const auto answer = [&](COLORREF* text) {
        HDC dc = GetDC(window_);
        SetTextColor(dc, 0x123456);
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
            window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ControlHandle(1))));
        *text = GetTextColor(dc);
        ReleaseDC(window_, dc);
        return brush;
    };
    COLORREF text = 0;
    // Without high contrast, the handler returns the control's own brush and its text colour.
    EXPECT_EQ(answer(&text), layer::FindControl(1)->backBrush);
    EXPECT_EQ(text, static_cast<COLORREF>(0x00FF00));
    OverrideHighContrast(1);
    const HBRUSH contrast = answer(&text);
    OverrideHighContrast(-1);
    // Under high contrast, neither the brush nor the text colour may be the control's.
    EXPECT_NE(contrast, layer::FindControl(1)->backBrush);
    EXPECT_NE(text, static_cast<COLORREF>(0x00FF00));
}

TEST_F(ControlTest, ControlsOfTheSameBackColourShareOneBrushFreedWithTheLastUser) {
    CreateTextControl(1, Rect{10, 10, 100, 20}, u"one");
    CreateTextControl(2, Rect{10, 40, 100, 20}, u"two");
    // The same back colour on two controls must give them one brush object.
    SetControlColour(1, ColourBack, 0x00FF00);
    SetControlColour(2, ColourBack, 0x00FF00);
    HBRUSH shared = layer::FindControl(1)->backBrush;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(layer::FindControl(2)->backBrush, shared);
    HDC dc = GetDC(window_);
    const auto answered = SendMessageW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                       reinterpret_cast<LPARAM>(ControlHandle(1)));
    ReleaseDC(window_, dc);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(answered), shared);
    // SystemColour drops control 1's use of the brush, but it stays alive for control 2. Once
    // control 2 moves to another colour, the brush is deleted and GetObjectType returns 0.
    SetControlColour(1, ColourBack, SystemColour);
    EXPECT_EQ(GetObjectType(shared), static_cast<DWORD>(OBJ_BRUSH));
    SetControlColour(2, ColourBack, 0x0000FF);
    EXPECT_EQ(GetObjectType(shared), 0u); // deleted with its last user
}

TEST_F(ControlTest, MakeFontScalesPointsWithTheFontResolutionAndBecomesTheDefaultForNewControls) {
    // Font slot 1 is a 9-point bold face. Its height is negative, scaled by FontDpi: 9 points at
    // 96 DPI gives -MulDiv(9, 96, 72) = -12.
    HFONT bold = MakeFont(1, u"Segoe UI", 9, FontHighQuality | FontBold);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(FontHandle(1), bold);
    LOGFONTW info{};
    ASSERT_NE(GetObjectW(bold, sizeof(info), &info), 0);
    EXPECT_EQ(info.lfHeight, -MulDiv(9, FontDpi(), 72));
    EXPECT_EQ(info.lfWeight, FW_BOLD);
    EXPECT_EQ(info.lfQuality, PROOF_QUALITY);
    EXPECT_STREQ(info.lfFaceName, L"Segoe UI");

    CreateTextControl(1, Rect{10, 10, 100, 20}, u"before");
    // ControlsCreatedNext sets the font for controls made after this call; control 1, made before,
    // keeps its font.
    EXPECT_EQ(SetControlFont(ControlsCreatedNext, bold), 1);
    CreateTextControl(2, Rect{10, 40, 100, 20}, u"after");
    EXPECT_NE(SendMessageW(ControlHandle(1), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(bold));
    EXPECT_EQ(SendMessageW(ControlHandle(2), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(bold));
    // LayerDefaultFont puts control 2 back on the font control 1 kept.
    EXPECT_EQ(SetControlFont(2, LayerDefaultFont()), 1);
    EXPECT_EQ(SendMessageW(ControlHandle(2), WM_GETFONT, 0, 0), SendMessageW(ControlHandle(1), WM_GETFONT, 0, 0));
}

// Finds the first tooltip window of this thread by its class; the callback stores it and stops the
// enumeration. Returns null when there is none.
HWND ThreadTooltip() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM param) -> BOOL {
            wchar_t cls[32] = {};
            GetClassNameW(h, cls, 32);
            if (lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) {
                *reinterpret_cast<HWND*>(param) = h;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(ControlTest, TooltipIsAddedOnceAndUpdated) {
    CreateButton(1, Rect{10, 10, 100, 25}, u"button");
    EXPECT_EQ(SetControlTooltip(1, u"first"), 1);
    EXPECT_EQ(SetControlTooltip(1, u"second"), 1);
    HWND tip = ThreadTooltip();
    ASSERT_NE(tip, nullptr);
    // Two SetControlTooltip calls on one control must leave a single tool.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[32] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTM_GETTEXTW looks the tool up by this owner window, with the control's handle as its ID.
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(ControlHandle(1));
    tool.lpszText = text;
    SendMessageW(tip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"second");
}

TEST_F(ControlTest, ANumberGivenAgainReplacesTheOldControl) {
    // Reusing number 1 destroys the button's window and maps 1 to the new check box.
    HWND first = CreateButton(1, Rect{10, 10, 100, 25}, u"first");
    HWND second = CreateCheckBox(1, Rect{10, 40, 100, 20}, u"second");
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(ControlHandle(1), second);
    EXPECT_EQ(ControlKind(1), KindCheckBox);
}

// --- Drop-down lists ---

class DropDownTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Drop-down 31 starts with three items and item 1 chosen; button 19 gives the focus
        // somewhere else to go.
        ASSERT_NE(CreateDropDown(31, Rect{20, 20, 165, 22}), nullptr);
        ASSERT_EQ(SetControlItems(31, {u"Deutsch", u"English", u"Português (Brasil)"}, 1), 1);
        CreateButton(19, Rect{20, 60, 100, 25}, u"button");
        // The window-wide keys of the main window.
        AddShortcut(0, VK_UP, 0);
        // These are shortcut items 0, 1 and 2 for Up, Down and Return on window 0; ShortcutsOf
        // reports these item numbers.
        AddShortcut(0, VK_DOWN, 1);
        AddShortcut(0, VK_RETURN, 2);
        Pump();
    }

    // True while the list part is dropped down.
    static bool Open() { return SendMessageW(ControlHandle(31), CB_GETDROPPEDSTATE, 0, 0) != 0; }

    // The shortcut items among the events that a key raised.
    static std::vector<int64_t> ShortcutsOf(const std::vector<Event>& events) {
        std::vector<int64_t> items;
        for (const Event& e : events) {
            if (e.Kind == ShortcutEvent) {
                items.push_back(e.Object);
            }
        }
        return items;
    }
};

TEST_F(DropDownTest, IsAListThatOpensBelowAFieldAsHighAsItsPlace) {
    HWND h = ControlHandle(31);
    wchar_t cls[32] = {};
    GetClassNameW(h, cls, 32);
    EXPECT_EQ(lstrcmpiW(cls, WC_COMBOBOXW), 0) << cls;
    EXPECT_EQ(ControlKind(31), KindDropDown);
    // Only these two bits are checked: the control is a list without an edit, and it takes the
    // focus by Tab.
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & (CBS_DROPDOWNLIST | WS_TABSTOP), CBS_DROPDOWNLIST | WS_TABSTOP);
    const RECT closed = RectInParent(h);
    EXPECT_EQ(closed.left, 20);
    EXPECT_EQ(closed.top, 20);
    EXPECT_EQ(closed.right - closed.left, 165);
    // The closed field keeps the 22-pixel height it was given.
    EXPECT_EQ(closed.bottom - closed.top, 22);
    EXPECT_EQ(ControlWidth(31, WidthCurrent), 165);
}

TEST_F(DropDownTest, ItemsAndTheChoiceSetByTheProgramRaiseNoEvents) {
    EXPECT_EQ(ControlItemCount(31), 3);
    EXPECT_EQ(GetControlState(31), 1);
    EXPECT_EQ(GetControlText(31), u"English");
    EXPECT_EQ(SetControlState(31, 2), 1);
    EXPECT_EQ(GetControlText(31), u"Português (Brasil)");
    // A choice of -1 leaves nothing chosen: the state reads -1 and the text is empty.
    ASSERT_EQ(SetControlItems(31, {u"Only"}, -1), 1);
    EXPECT_EQ(GetControlState(31), -1);
    EXPECT_EQ(GetControlText(31), u"");
    EXPECT_EQ(ControlItemCount(31), 1);
    EXPECT_TRUE(ControlEventsOf(Pump(), 31).empty());
    EXPECT_EQ(SetControlItems(19, {u"x"}, 0), 0) << "only a drop-down list has items";
}

struct DropDownKeyCase {
    const char* name;
    WORD key;
    int64_t chosen; // from item 1
};

class DropDownKeyTest : public DropDownTest, public ::testing::WithParamInterface<DropDownKeyCase> {};

// The arrows choose the item before or after, with the list closed: the window's Up and Down do not take them.
TEST_P(DropDownKeyTest, ArrowsChooseAndAreNoShortcutsWhileItHasTheFocus) {
    ASSERT_TRUE(FocusAndWait(31));
    Pump();
    // From item 1, Down gives 2 and Up gives 0. Either one is a single TypeChange, and the list
    // stays closed.
    PressKey(GetParam().key);
    const std::vector<Event> events = Pump();
    EXPECT_TRUE(ShortcutsOf(events).empty());
    EXPECT_EQ(GetControlState(31), GetParam().chosen);
    EXPECT_EQ(TypesOf(ControlEventsOf(events, 31)), std::vector<int64_t>{TypeChange});
    EXPECT_FALSE(Open());
}

INSTANTIATE_TEST_SUITE_P(Keys, DropDownKeyTest,
                         ::testing::Values(DropDownKeyCase{"Down", VK_DOWN, 2}, DropDownKeyCase{"Up", VK_UP, 0}),
                         quorix::test::RowName{});

// Elsewhere the same keys are the window's.
TEST_F(DropDownTest, ArrowsAndReturnStayTheWindowsShortcutsElsewhere) {
    ASSERT_TRUE(FocusAndWait(19));
    Pump();
    // With the focus on the button, the three keys reach the window as shortcuts 0, 1 and 2 in
    // order, and the choice stays at 1.
    for (WORD key : {VK_UP, VK_DOWN, VK_RETURN}) {
        PressKey(key);
    }
    EXPECT_EQ(ShortcutsOf(Pump()), std::vector<int64_t>({0, 1, 2}));
    EXPECT_EQ(GetControlState(31), 1);
}

// F4 opens the list (TypeOpen); Down moves through it and Return closes it on that item, without the window's
// Return. With the list closed, Return is still the drop-down's: it makes no password while the list has the focus.
TEST_F(DropDownTest, ReturnClosesTheOpenListOnTheItemChosen) {
    ASSERT_TRUE(FocusAndWait(31));
    Pump();
    PressKey(VK_F4);
    std::vector<Event> opening;
    // The events gathered while waiting are kept, so the TypeOpen raised while the list opens is
    // not lost; Pump then adds anything that came after.
    ASSERT_TRUE(PumpUntil(Open, 3000, &opening)) << "F4 did not open the list";
    const std::vector<Event> more = Pump();
    opening.insert(opening.end(), more.begin(), more.end());
    EXPECT_EQ(TypesOf(ControlEventsOf(opening, 31)), std::vector<int64_t>{TypeOpen});
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(PumpUntil([] { return !Open(); })) << "Return did not close the list";
    const std::vector<Event> events = Pump();
    EXPECT_TRUE(ShortcutsOf(events).empty());
    // Down moved the choice from 1 to 2 in the open list, and Return kept it.
    EXPECT_EQ(GetControlState(31), 2);
    EXPECT_EQ(GetControlText(31), u"Português (Brasil)");
    // Return, then Up: once Up has chosen the item before, the Return typed first has been handled too.
    PressKey(VK_RETURN);
    PressKey(VK_UP);
    std::vector<Event> afterwards;
    // Waits until the state reaches 1, collecting every event on the way, so that a shortcut from
    // the first Return would be caught.
    ASSERT_TRUE(PumpUntil([] { return GetControlState(31) == 1; }, 3000, &afterwards)) << "Up did not choose";
    const std::vector<Event> rest = Pump();
    afterwards.insert(afterwards.end(), rest.begin(), rest.end());
    EXPECT_TRUE(ShortcutsOf(afterwards).empty()) << "Return in the closed drop-down acted as the window's";
    EXPECT_FALSE(Open());
}

// Items given while the list is open (read when it first opened) show at once in a list that stays open.
TEST_F(DropDownTest, AnOpenListTakesNewItemsAndStaysOpen) {
    ASSERT_TRUE(FocusAndWait(31));
    // The list is opened by message here, not by F4.
    SendMessageW(ControlHandle(31), CB_SHOWDROPDOWN, TRUE, 0);
    ASSERT_TRUE(PumpUntil(Open));
    std::vector<std::u16string> many;
    for (char16_t c = u'a'; c <= u'l'; ++c) {
        // Twelve items, "aaa" to "lll"; choosing 4 gives "eee".
        many.push_back(std::u16string(3, c));
    }
    ASSERT_EQ(SetControlItems(31, many, 4), 1);
    EXPECT_TRUE(Open());
    EXPECT_EQ(ControlItemCount(31), 12);
    EXPECT_EQ(GetControlText(31), u"eee");
    for (const Event& e : ControlEventsOf(Pump(), 31)) {
        EXPECT_NE(e.Type, TypeChange) << "the program's change of items raises no choice";
    }
    // Escape must still close the list after its items were replaced.
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([] { return !Open(); }));
}

} // namespace
} // namespace quorix::test
