// The window layer against the real Windows API (under Wine in the headless display): events, queue,
// suppression, posting, handlers, shortcuts, focus navigation, access keys, timers, message boxes, scaling.
#include "WindowTestSupport.h"
#include "platform/portable/DpiScale.h"
#include "platform/win32/WindowLayer.h"
#include "tests/common/TestNames.h"

#include <commctrl.h>
#include <wtsapi32.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <set>
#include <string>
#include <thread>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

int handlerCalls = 0;
std::vector<Event> handlerSaw;
void CountingHandler() {
    ++handlerCalls;
    handlerSaw.push_back(CurrentEvent());
}
void OtherHandler() {}

class WindowTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        handlerCalls = 0;
        handlerSaw.clear();
    }
};

// --- Opening the window ---

TEST_F(WindowTest, OpensAFixedSizeWindowWithTheInnerSizeCentredAndShown) {
    RECT client{};
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 420);
    EXPECT_EQ(client.bottom, 300);
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_TRUE(IsWindowVisible(window_));
    RECT outer{};
    GetWindowRect(window_, &outer);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
    wchar_t cls[64] = {};
    GetClassNameW(window_, cls, 64);
    EXPECT_STREQ(cls, L"WindowClass_0");
    EXPECT_EQ(WindowHandle(0), window_);
    EXPECT_EQ(WindowHandle(5), nullptr);
}

TEST_F(WindowTest, RefusesAWindowNumberThatIsOpenAndUsesACaptionWithoutStyleFlags) {
    EXPECT_EQ(OpenTopWindow(0, Rect{0, 0, 100, 100}, u"again", WindowFlagCaption), nullptr);
    HWND plain = OpenTopWindow(3, Rect{10, 10, 100, 80}, u"plain", 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetWindowLongW(plain, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(GetWindowLongW(plain, GWL_STYLE) & WS_SYSMENU, 0);
}

TEST_F(WindowTest, AHiddenWindowGetsItsControlsUnseenAndAppearsWhenShown) {
    HWND hidden =
        OpenTopWindow(4, Rect{0, 0, 200, 100}, u"hidden", WindowFlagCaption | WindowFlagCentre | WindowFlagHidden);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(GetWindowLongW(hidden, GWL_STYLE) & 0x2, 0) << "the flag is no style";
    HWND button = CreateButton(40, Rect{10, 10, 80, 24}, u"OK");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(GetParent(button), hidden);
    EXPECT_FALSE(IsWindowVisible(button));
    ShowTopWindow(4);
    EXPECT_TRUE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsWindowVisible(button));
    RECT outer{};
    GetWindowRect(hidden, &outer);
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2);
}

TEST_F(WindowTest, CloseRaisesCloseEventAndTheWindowStays) {
    SendMessageW(window_, WM_CLOSE, 0, 0);
    const auto events = Pump();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().Kind, CloseEvent);
    EXPECT_EQ(events.front().Object, 0);
    EXPECT_TRUE(IsWindow(window_));
}

TEST_F(WindowTest, WaitEventReturnsTheNumberOfAMessageThatRaisedNothing) {
    PostMessageW(window_, WM_APP + 7, 0, 0);
    EXPECT_EQ(WaitEvent(), WM_APP + 7);
    EXPECT_EQ(CurrentEvent().Kind, 0);
    EXPECT_EQ(CurrentEvent().Type, -1);
}

TEST_F(WindowTest, ReactivationGivesTheFocusBackToTheControlThatHadIt) {
    ASSERT_EQ(BindEventHandler(ActivateEvent, CountingHandler), 1);
    CreateButton(1, Rect{10, 10, 80, 25}, u"One");
    CreateStringField(7, Rect{10, 40, 120, 22}, u"seven");
    FocusControl(7);
    HWND other = OpenTopWindow(1, Rect{0, 0, 150, 100}, u"Other", WindowFlagCaption);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(ActivateAndWait(other));
    EXPECT_NE(FocusedControl(), 7);
    // Wine keeps no keyboard-cue state (WM_QUERYUISTATE answers 0 whatever WM_UPDATEUISTATE set), so the hiding
    // of the cues on deactivation cannot be observed here.
    handlerCalls = 0;
    ASSERT_TRUE(ActivateAndWait(window_));
    EXPECT_EQ(FocusedControl(), 7);
    EXPECT_GE(handlerCalls, 1);
}

// --- Queue: coalescing ---

struct Raised {
    int64_t control;
    int64_t type;
};

struct CoalescingCase {
    const char* name;
    std::vector<Raised> raised;
    std::vector<int64_t> queuedControls;
};

class CoalescingTest : public WindowTest, public ::testing::WithParamInterface<CoalescingCase> {};

TEST_P(CoalescingTest, IdenticalNeighboursAreQueuedOnceButHandlersSeeEveryOne) {
    ASSERT_EQ(BindEventHandler(ControlEvent, CountingHandler), 1);
    HWND one = CreateButton(1, Rect{10, 10, 80, 25}, u"One");
    HWND two = CreateButton(2, Rect{100, 10, 80, 25}, u"Two");
    for (const Raised& r : GetParam().raised) {
        HWND from = r.control == 1 ? one : two;
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(r.control, r.type), reinterpret_cast<LPARAM>(from));
    }
    std::vector<int64_t> queued;
    for (const Event& e : Pump()) {
        if (e.Kind == ControlEvent) {
            queued.push_back(e.Object);
        }
    }
    EXPECT_EQ(queued, GetParam().queuedControls);
    EXPECT_EQ(handlerCalls, static_cast<int>(GetParam().raised.size()));
}

INSTANTIATE_TEST_SUITE_P(Queue, CoalescingTest,
                         ::testing::Values(CoalescingCase{"SameTwice", {{1, 0}, {1, 0}}, {1}},
                                           CoalescingCase{"DifferentBetween", {{1, 0}, {2, 0}, {1, 0}}, {1, 2, 1}},
                                           CoalescingCase{"SameControlOtherType", {{1, 0}, {1, 768}}, {1, 1}},
                                           CoalescingCase{"ThreeInARow", {{2, 0}, {2, 0}, {2, 0}}, {2}}),
                         quorix::test::RowName{});

TEST_F(WindowTest, RealClicksOfTheSameButtonBeforeTheFirstIsReadYieldOneEvent) {
    HWND button = CreateButton(1, Rect{10, 10, 80, 25}, u"One");
    SendMessageW(button, BM_CLICK, 0, 0);
    SendMessageW(button, BM_CLICK, 0, 0);
    const auto clicks = ControlEventsOf(Pump(), 1);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].Type, TypeClick);
    EXPECT_EQ(clicks[0].Window, 0);
}

// --- Handlers ---

TEST_F(WindowTest, HandlersRunInsideTheRaisingWithTheEventAsCurrentEventWhichIsThenRestored) {
    EXPECT_EQ(BindEventHandler(ControlEvent, CountingHandler), 1);
    EXPECT_EQ(BindEventHandler(ControlEvent, CountingHandler), 0);
    EXPECT_EQ(BindEventHandler(ControlEvent, OtherHandler), 1);
    HWND button = CreateButton(4, Rect{10, 10, 80, 25}, u"Four");
    const Event before = CurrentEvent();
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(handlerCalls, 1); // synchronously, before any wait
    ASSERT_EQ(handlerSaw.size(), 1u);
    EXPECT_EQ(handlerSaw[0].Kind, ControlEvent);
    EXPECT_EQ(handlerSaw[0].Object, 4);
    EXPECT_EQ(CurrentEvent().Kind, before.Kind);
    EXPECT_EQ(CurrentEvent().Object, before.Object);
}

TEST_F(WindowTest, RepaintHandlerRunsOnEveryBackgroundErase) {
    ASSERT_EQ(BindEventHandler(RepaintEvent, CountingHandler), 1);
    for (int i = 0; i < 3; ++i) {
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    }
    EXPECT_EQ(handlerCalls, 3);
}

// --- Posting and suppression ---

TEST_F(WindowTest, PostedEventArrivesAfterTheMessagesAlreadyWaiting) {
    HWND button = CreateButton(1, Rect{10, 10, 80, 25}, u"One");
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    ASSERT_EQ(PostAppEvent(ControlEvent, 0, 9, TypeLostFocus), 1);
    std::vector<Event> controlEvents;
    for (const Event& e : Pump()) {
        if (e.Kind == ControlEvent) {
            controlEvents.push_back(e);
        }
    }
    ASSERT_EQ(controlEvents.size(), 2u);
    EXPECT_EQ(controlEvents[0].Object, 1);
    EXPECT_EQ(controlEvents[1].Object, 9);
    EXPECT_EQ(controlEvents[1].Type, TypeLostFocus);
    EXPECT_EQ(controlEvents[1].Window, 0);
}

// Any program can post the registered message to the hidden window. Whatever such a message carries is never
// taken for an event of the program's own: nothing it points to is read or freed, and each event the program
// posted arrives exactly once, in order.
TEST_F(WindowTest, ForgedPostedEventMessagesAreHarmless) {
    HWND hidden = FindWindowW(L"PostEventClass", nullptr);
    ASSERT_NE(hidden, nullptr);
    const UINT message = RegisterWindowMessageW(L"Quorix.PostedEvent.7F3A91");
    Event lookalike{ControlEvent, 5, 0, 0, 0}; // a valid address holding a valid-looking event
    const auto address = reinterpret_cast<LPARAM>(&lookalike);
    ASSERT_TRUE(PostMessageW(hidden, message, 0, 0x10));
    ASSERT_TRUE(PostMessageW(hidden, message, 0, address));
    ASSERT_EQ(PostAppEvent(ControlEvent, 0, 9), 1);
    ASSERT_EQ(PostAppEvent(ControlEvent, 0, 10), 1);
    ASSERT_TRUE(PostMessageW(hidden, message, ~WPARAM{0}, address)); // a wake-up for everything that waits
    ASSERT_EQ(PostAppEvent(ControlEvent, 0, 11), 1);
    std::vector<int64_t> objects;
    for (const Event& e : Pump()) {
        if (e.Kind == ControlEvent) {
            objects.push_back(e.Object);
        }
    }
    EXPECT_EQ(objects, (std::vector<int64_t>{9, 10, 11}));
    EXPECT_EQ(lookalike.Object, 5);
}

TEST_F(WindowTest, SuppressionDropsMessageEventsButNotPostedOnes) {
    HWND button = CreateButton(1, Rect{10, 10, 80, 25}, u"One");
    ASSERT_EQ(BindEventHandler(ControlEvent, CountingHandler), 1);
    {
        layer::SuppressionScope quiet;
        ASSERT_EQ(PostAppEvent(ControlEvent, 0, 9), 1);
        SendMessageW(button, BM_CLICK, 0, 0);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) { // the posted record is dispatched right here
            DispatchMessageW(&msg);
        }
    }
    EXPECT_EQ(layer::SuppressionDepth(), 0);
    const auto events = Pump();
    EXPECT_TRUE(ControlEventsOf(events, 1).empty());
    EXPECT_EQ(ControlEventsOf(events, 9).size(), 1u);
    EXPECT_EQ(handlerCalls, 1); // only for the posted event
}

// --- Shortcuts ---

struct ShortcutCase {
    const char* name;
    WORD key;
    std::vector<WORD> modifiers;
    uint32_t shortcutKey;
    int64_t id;
};

class ShortcutTest : public WindowTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(ShortcutTest, ReachesTheWindowAndNotTheFocusedEdit) {
    const ShortcutCase& c = GetParam();
    AddShortcut(0, c.shortcutKey, c.id);
    HWND edit = CreateStringField(7, Rect{10, 10, 200, 22}, u"abc");
    ASSERT_TRUE(FocusAndWait(7));
    SendMessageW(edit, EM_SETSEL, 1, 1);
    PressKey(c.key, c.modifiers);
    std::vector<int64_t> shortcuts;
    for (const Event& e : Pump()) {
        if (e.Kind == ShortcutEvent) {
            shortcuts.push_back(e.Object);
        }
    }
    EXPECT_EQ(shortcuts, std::vector<int64_t>{c.id});
    EXPECT_EQ(GetControlText(7), u"abc");
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(FocusedControl(), 7);
}

// Item 0 matters: a command id 0 is swallowed by Wine when the window has a system menu, so the layer gives
// shortcuts other command ids and maps them back.
INSTANTIATE_TEST_SUITE_P(Keys, ShortcutTest,
                         ::testing::Values(ShortcutCase{"UpIsItemZero", VK_UP, {}, VK_UP, 0},
                                           ShortcutCase{"Down", VK_DOWN, {}, VK_DOWN, 1},
                                           ShortcutCase{"Return", VK_RETURN, {}, VK_RETURN, 2},
                                           ShortcutCase{"F1", VK_F1, {}, VK_F1, 3},
                                           ShortcutCase{"ControlK", 'K', {VK_CONTROL}, 'K' | ShortcutControl, 77},
                                           ShortcutCase{"ShiftF2", VK_F2, {VK_SHIFT}, VK_F2 | ShortcutShift, 5}),
                         quorix::test::RowName{});

TEST_F(WindowTest, AddingAShortcutForTheSameKeyAgainChangesItsId) {
    AddShortcut(0, VK_F1, 3);
    AddShortcut(0, VK_F1, 11);
    PressKey(VK_F1);
    std::vector<int64_t> shortcuts;
    for (const Event& e : Pump()) {
        if (e.Kind == ShortcutEvent) {
            shortcuts.push_back(e.Object);
        }
    }
    EXPECT_EQ(shortcuts, std::vector<int64_t>{11});
}

// --- Focus navigation ---

class TabTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        CreateButton(1, Rect{10, 10, 80, 25}, u"One");
        CreateTextControl(2, Rect{10, 40, 80, 20}, u"not a stop");
        CreateCheckBox(3, Rect{10, 70, 80, 20}, u"Three");
        CreateButton(4, Rect{10, 100, 80, 25}, u"Disabled");
        DisableControl(4);
        CreateStringField(5, Rect{10, 130, 120, 22}, u"five");
        CreateButton(6, Rect{10, 160, 80, 25}, u"Hidden");
        ShowWindow(ControlHandle(6), SW_HIDE);
        Pump();
    }

    int64_t FocusAfter(int64_t start, WORD key, std::vector<WORD> modifiers = {}) {
        EXPECT_TRUE(FocusAndWait(start)) << "control " << start << " did not get the focus";
        PressKey(key, modifiers);
        for (const Event& e : Pump()) {
            EXPECT_NE(e.Kind, ShortcutEvent) << "focus navigation never reaches the queue";
        }
        return FocusedControl();
    }
};

TEST_F(TabTest, TabVisitsEnabledVisibleStopsAndWrapsFromLastToFirst) {
    EXPECT_EQ(FocusAfter(1, VK_TAB), 3);
    EXPECT_EQ(FocusAfter(3, VK_TAB), 5);
    EXPECT_EQ(FocusAfter(5, VK_TAB), 1);
}

TEST_F(TabTest, ShiftTabGoesBackAndWrapsFromFirstToLast) {
    EXPECT_EQ(FocusAfter(5, VK_TAB, {VK_SHIFT}), 3);
    EXPECT_EQ(FocusAfter(1, VK_TAB, {VK_SHIFT}), 5);
}

TEST_F(TabTest, TabWithNoControlFocusedGoesToTheFirst) {
    EXPECT_EQ(FocusAfter(-1, VK_TAB), 1);
}

// --- Access keys ---

struct AccessKeyCase {
    const char* name;
    WORD letter;
    int64_t focused;              // control with the focus afterwards
    std::vector<int64_t> clicked; // controls that raised a click
    int64_t tickState;            // state of check box 2 afterwards
    int64_t optionOne, optionTwo; // states of option buttons 3 and 4 afterwards
};

class AccessKeyTest : public WindowTest, public ::testing::WithParamInterface<AccessKeyCase> {};

TEST_P(AccessKeyTest, AltLetterActsLikeInADialog) {
    const AccessKeyCase& c = GetParam();
    CreateButton(1, Rect{10, 10, 80, 25}, u"&Go");
    CreateCheckBox(2, Rect{10, 40, 100, 20}, u"&Tick");
    CreateOptionButton(3, Rect{10, 70, 100, 20}, u"&One");
    CreateOptionButton(4, Rect{10, 95, 100, 20}, u"T&wo");
    CreateStringField(5, Rect{10, 130, 120, 22}, u"Z&&z"); // no access key: "&&" is a literal ampersand
    CreateButton(6, Rect{150, 10, 80, 25}, u"Q&&A");
    SetControlState(3, 1);
    ASSERT_TRUE(FocusAndWait(5));
    PressKey(c.letter, {VK_MENU});
    std::vector<int64_t> clicked;
    for (const Event& e : Pump()) {
        if (e.Kind == ControlEvent && e.Type == TypeClick) {
            clicked.push_back(e.Object);
        }
    }
    EXPECT_EQ(clicked, c.clicked);
    EXPECT_EQ(FocusedControl(), c.focused);
    EXPECT_EQ(GetControlState(2), c.tickState);
    EXPECT_EQ(GetControlState(3), c.optionOne);
    EXPECT_EQ(GetControlState(4), c.optionTwo);
    EXPECT_EQ(GetControlText(5), u"Z&&z");
}

INSTANTIATE_TEST_SUITE_P(Mnemonics, AccessKeyTest,
                         ::testing::Values(AccessKeyCase{"PushButtonFocusedAndClicked", 'G', 1, {1}, 0, 1, 0},
                                           AccessKeyCase{"CheckBoxToggled", 'T', 2, {2}, 1, 1, 0},
                                           AccessKeyCase{"OptionSelectedAndFocused", 'W', 4, {4}, 0, 0, 1},
                                           AccessKeyCase{"NoControlHasTheKey", 'Z', 5, {}, 0, 1, 0},
                                           AccessKeyCase{"DoubledAmpersandIsNoKey", 'A', 5, {}, 0, 1, 0}),
                         quorix::test::RowName{});

// --- Timers ---

int TicksOf(const std::vector<Event>& events, int64_t timer) {
    int ticks = 0;
    for (const Event& e : events) {
        ticks += e.Kind == TimerEvent && e.Object == timer ? 1 : 0;
    }
    return ticks;
}

TEST_F(WindowTest, TimerFiresRepeatedlyRestartsWithANewPeriodAndStops) {
    std::vector<Event> seen;
    ASSERT_NE(StartTimer(0, 5, 20), 0);
    EXPECT_TRUE(PumpUntil([&] { return TicksOf(seen, 5) >= 2; }, 3000, &seen));
    ASSERT_NE(StartTimer(0, 5, 40), 0); // the same id restarts with the new period
    seen.clear();
    EXPECT_TRUE(PumpUntil([&] { return TicksOf(seen, 5) >= 1; }, 3000, &seen));
    EXPECT_NE(StopTimer(0, 5), 0);
    Pump(); // a tick that was due already may still come
    // A slower timer marks the time: by its first tick the stopped one would have been due several times.
    seen.clear();
    ASSERT_NE(StartTimer(0, 6, 200), 0);
    EXPECT_TRUE(PumpUntil([&] { return TicksOf(seen, 6) >= 1; }, 3000, &seen));
    StopTimer(0, 6);
    EXPECT_EQ(TicksOf(seen, 5), 0);
    EXPECT_EQ(StartTimer(9, 1, 10), 0); // no such window
}

// --- Message boxes ---

struct BoxObservation {
    std::atomic<bool> found{false};
    HWND owner = nullptr;
    bool mainEnabled = true;
    bool otherEnabled = true;
    std::wstring caption;
};

// Waits for the #32770 box of this process, records what it sees, then presses OK.
void WatchForBox(BoxObservation* seen, HWND main, HWND other) {
    for (int i = 0; i < 500 && !seen->found; ++i) {
        HWND box = FindWindowW(L"#32770", L"Box caption");
        if (box && IsWindowVisible(box)) {
            seen->owner = GetWindow(box, GW_OWNER);
            seen->mainEnabled = IsWindowEnabled(main);
            seen->otherEnabled = IsWindowEnabled(other);
            wchar_t text[64] = {};
            GetWindowTextW(box, text, 64);
            seen->caption = text;
            seen->found = true;
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            return;
        }
        Sleep(10);
    }
}

TEST_F(WindowTest, MessageBoxIsOwnedByTheForegroundWindowAndDisablesTheThreadsWindows) {
    HWND other = OpenTopWindow(1, Rect{0, 0, 150, 100}, u"Other", WindowFlagCaption);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(ActivateAndWait(window_));
    BoxObservation seen;
    std::thread watcher(WatchForBox, &seen, window_, other);
    const int result = ShowMessageBox(u"Box caption", u"Something happened", MB_OK | MB_ICONWARNING);
    watcher.join();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen.owner, window_);
    EXPECT_FALSE(seen.mainEnabled);
    EXPECT_FALSE(seen.otherEnabled);
    EXPECT_EQ(seen.caption, L"Box caption");
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_TRUE(IsWindowEnabled(other));
}

// --- Scaling ---

struct ScaleCase {
    const char* name;
    int dpi;
    int units;
    int pixels;
};

class ScaleTest : public WindowTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleTest, UnitsToPixelsAndBack) {
    const ScaleCase& c = GetParam();
    OverrideScreenDpi(c.dpi, c.dpi);
    EXPECT_EQ(ToPixelsX(c.units), c.pixels);
    EXPECT_EQ(ToPixelsY(c.units), c.pixels);
    EXPECT_EQ(FromPixelsX(c.pixels), c.units);
    EXPECT_EQ(FromPixelsY(c.pixels), c.units);
}

INSTANTIATE_TEST_SUITE_P(Dpi, ScaleTest,
                         ::testing::Values(ScaleCase{"At96Unchanged", 96, 110, 110}, ScaleCase{"At144X20", 144, 20, 30},
                                           ScaleCase{"At144W110", 144, 110, 165},
                                           ScaleCase{"At120RoundsHalfUp", 120, 110, 138},
                                           ScaleCase{"At192Negative", 192, -10, -20},
                                           ScaleCase{"KeepValueNeverScaled", 144, KeepValue, KeepValue}),
                         quorix::test::RowName{});

TEST_F(WindowTest, ControlsAreCreatedAtScaledPositionsAndKeepValuesStay) {
    OverrideScreenDpi(144, 144);
    HWND button = CreateButton(1, Rect{20, 40, 110, 30}, u"Scaled");
    RECT rc = RectInParent(button);
    EXPECT_EQ(rc.left, 30);
    EXPECT_EQ(rc.top, 60);
    EXPECT_EQ(rc.right - rc.left, 165);
    EXPECT_EQ(rc.bottom - rc.top, 45);
    EXPECT_EQ(ControlWidth(1, WidthCurrent), 110);
    ResizeControl(1, Rect{10, KeepValue, KeepValue, 20});
    rc = RectInParent(button);
    EXPECT_EQ(rc.left, 15);
    EXPECT_EQ(rc.top, 60);
    EXPECT_EQ(rc.right - rc.left, 165);
    EXPECT_EQ(rc.bottom - rc.top, 30);
}

// --- Moving to a screen of another resolution ---

int dpiChanges = 0;
int64_t lastDpi = 0;
void CountDpiChange() {
    ++dpiChanges;
    lastDpi = CurrentEvent().Object;
}

LOGFONTW FontOf(HWND h) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// A rectangle as "x,y wxh", so that a failure says where a control is.
std::string Where(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// WM_DPICHANGED as Windows sends it when the window is moved to a screen of another resolution: the window takes
// the suggested position and the size of its inner rectangle there, every control its place, and every font of
// the layer (made by MakeFont, the default font, the status bar's) is made again for the new resolution.
TEST_F(WindowTest, DpiChangeScalesTheWindowItsControlsAndEveryFont) {
    ASSERT_EQ(ScreenDpiY(), 96) << "the test starts at the prefix's resolution";
    MakeFont(0, u"Segoe UI", 9, FontHighQuality);
    MakeFont(1, u"Segoe UI", 9, FontBold | FontHighQuality);
    HWND plain = CreateTextControl(5, Rect{20, 10, 100, 20}, u"default font");
    SetControlFont(ControlsCreatedNext, FontHandle(0));
    HWND button = CreateButton(1, Rect{20, 40, 110, 30}, u"Button");
    HWND bold = CreateTextControl(2, Rect{20, 80, 200, 22}, u"bold", TextBorder);
    SetControlFont(2, FontHandle(1));
    HWND spin = CreateSpinControl(3, Rect{20, 120, 40, 20}, SpinRange{1, 9}, SpinNumeric);
    HWND bar = AttachStatusBar(0, window_);
    AddStatusField(KeepValue);
    const LONG plainAt96 = FontOf(plain).lfHeight;
    const LONG barAt96 = FontOf(bar).lfHeight;
    ASSERT_EQ(Where(RectInParent(button)), "20,40 110x30");
    dpiChanges = 0;
    BindEventHandler(DpiChangeEvent, CountDpiChange);

    OverrideWindowDpi(144); // Windows reports the new resolution for the window before it tells the window
    RECT suggested{40, 30, 100, 100};
    EXPECT_EQ(SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested)), 0);
    EXPECT_EQ(ScreenDpiX(), 144);
    EXPECT_EQ(FontDpi(), 144);
    RECT rc{};
    GetWindowRect(window_, &rc);
    EXPECT_EQ(rc.left, 40);
    EXPECT_EQ(rc.top, 30);
    GetClientRect(window_, &rc);
    EXPECT_EQ(rc.right, 630); // 420 x 300 units
    EXPECT_EQ(rc.bottom, 450);
    EXPECT_EQ(Where(RectInParent(button)), "30,60 165x45");
    EXPECT_EQ(Where(RectInParent(bold)), "30,120 300x33");
    RECT arrows = RectInParent(SpinArrowsHandle(3));
    EXPECT_EQ(RectInParent(spin).left, 30);
    EXPECT_EQ(arrows.right, 90);
    EXPECT_EQ(arrows.bottom - arrows.top, 30);
    EXPECT_EQ(FontOf(button).lfHeight, -18);
    EXPECT_EQ(FontOf(spin).lfHeight, -18);
    EXPECT_EQ(FontOf(bold).lfHeight, -18);
    EXPECT_EQ(FontOf(bold).lfWeight, FW_BOLD);
    EXPECT_EQ(SendMessageW(bold, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(FontHandle(1)));
    EXPECT_EQ(FontOf(plain).lfHeight, RescaleFontHeight(plainAt96, 96, 144));
    EXPECT_EQ(FontOf(bar).lfHeight, RescaleFontHeight(barAt96, 96, 144));
    GetWindowRect(bar, &rc);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(rc.bottom, 450);
    EXPECT_EQ(rc.right, 630);
    EXPECT_EQ(dpiChanges, 1);
    EXPECT_EQ(lastDpi, 144);
    LOGFONTW later{};
    GetObjectW(MakeFont(4, u"Segoe UI", 9, 0), sizeof(later), &later);
    EXPECT_EQ(later.lfHeight, -18); // fonts made from now on are made for the new resolution

    OverrideWindowDpi(96);
    suggested = RECT{50, 40, 100, 100};
    SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(Where(RectInParent(button)), "20,40 110x30");
    EXPECT_EQ(FontOf(button).lfHeight, -12);
    EXPECT_EQ(FontOf(plain).lfHeight, plainAt96);
    EXPECT_EQ(FontOf(bar).lfHeight, barAt96);
    GetClientRect(window_, &rc);
    EXPECT_EQ(rc.right, 420);
    EXPECT_EQ(dpiChanges, 2);
}

// Where every child of `parent` lies, with its font's height: what a start at one resolution decides.
struct ChildPlace {
    LONG_PTR id;
    std::string where;
    LONG fontHeight;
    bool operator==(const ChildPlace&) const = default;
};

void PrintTo(const ChildPlace& c, std::ostream* os) {
    *os << c.id << " at " << c.where << " font " << c.fontHeight;
}

std::vector<ChildPlace> ChildPlaces(HWND parent) {
    std::vector<ChildPlace> places;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        places.push_back({GetWindowLongPtrW(child, GWLP_ID), Where(RectInParent(child)), FontOf(child).lfHeight});
    }
    return places;
}

// The fonts the children of `parent` use.
std::set<HFONT> FontsOf(HWND parent) {
    std::set<HFONT> fonts;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (const auto font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0))) {
            fonts.insert(font); // an up-down has none
        }
    }
    return fonts;
}

// A few controls of each kind the layer scales, their fonts and a status bar, in the current window.
void BuildScaledControls() {
    MakeFont(0, u"Segoe UI", 9, FontHighQuality);
    CreateTextControl(5, Rect{20, 10, 100, 20}, u"default font");
    SetControlFont(ControlsCreatedNext, FontHandle(0));
    CreateButton(1, Rect{20, 40, 110, 30}, u"Button");
    CreateSpinControl(3, Rect{20, 120, 40, 20}, SpinRange{1, 9}, SpinNumeric);
    CreateStringField(4, Rect{80, 120, 90, 21}, u"text");
    AttachStatusBar(0, GetParent(ControlHandle(1)));
    AddStatusField(KeepValue);
}

// Any program can send WM_DPICHANGED with any value. Only a resolution Windows gives screens that is the window's
// own is acted on; after any sequence the window is laid out as a start at its resolution lays it out (no value
// leaves a trace), and the layer holds no more fonts than before: each font it replaced is gone.
TEST_F(WindowTest, HostileResolutionsLeaveTheLayoutOfAFreshStartAndNoMoreFonts) {
    ASSERT_EQ(ScreenDpiY(), 96) << "the test starts at the prefix's resolution";
    BuildScaledControls();
    const std::vector<ChildPlace> fresh96 = ChildPlaces(window_);
    const std::set<HFONT> fontsBefore = FontsOf(window_);
    dpiChanges = 0;
    BindEventHandler(DpiChangeEvent, CountDpiChange);
    std::set<HFONT> seen = fontsBefore;
    auto send = [&](WPARAM dpi, const RECT* suggested) {
        SendMessageW(window_, WM_DPICHANGED, dpi, reinterpret_cast<LPARAM>(suggested));
        const std::set<HFONT> now = FontsOf(window_);
        seen.insert(now.begin(), now.end());
    };
    RECT before{};
    GetWindowRect(window_, &before);
    const RECT suggested{40, 30, 100, 100};
    OverrideWindowDpi(96);
    for (WPARAM hostile : {MAKEWPARAM(0, 0), MAKEWPARAM(1, 1), MAKEWPARAM(65535, 65535), MAKEWPARAM(144, 144),
                           MAKEWPARAM(96, 144), MAKEWPARAM(481, 481)}) {
        send(hostile, &suggested);
    }
    EXPECT_EQ(dpiChanges, 0) << "none of them is the window's resolution";
    EXPECT_EQ(ScreenDpiY(), 96);
    EXPECT_EQ(ChildPlaces(window_), fresh96);
    RECT after{};
    GetWindowRect(window_, &after);
    EXPECT_TRUE(EqualRect(&before, &after)) << Where(after);

    // The window's own resolution, with values Windows does not use around it, and back.
    OverrideWindowDpi(144);
    send(MAKEWPARAM(1, 1), &suggested);
    send(MAKEWPARAM(144, 144), &suggested);
    send(MAKEWPARAM(65535, 65535), &suggested);
    send(MAKEWPARAM(144, 144), nullptr); // no suggested rectangle: the window stays where it is
    EXPECT_EQ(dpiChanges, 2);
    GetWindowRect(window_, &after);
    EXPECT_EQ(after.left, 40);
    const std::vector<ChildPlace> moved144 = ChildPlaces(window_);
    OverrideWindowDpi(96);
    send(MAKEWPARAM(96, 96), &suggested);
    EXPECT_EQ(ChildPlaces(window_), fresh96);
    EXPECT_EQ(dpiChanges, 3);

    // Every font the controls used on the way that is not in use now has been deleted.
    const std::set<HFONT> fontsAfter = FontsOf(window_);
    size_t alive = 0;
    for (HFONT font : seen) {
        alive += GetObjectType(font) == OBJ_FONT ? 1 : 0;
    }
    EXPECT_EQ(fontsAfter.size(), fontsBefore.size());
    EXPECT_EQ(alive, fontsAfter.size()) << "fonts of earlier resolutions are left";

    // A start on a screen of 144 DPI lays the same controls out as the move to 144 did.
    StopWindowLayer();
    StartWindowLayer();
    OverrideWindowDpi(144);
    window_ = OpenTopWindow(0, Rect{0, 0, 420, 300}, u"Fresh at 144", WindowFlagCaption);
    ASSERT_NE(window_, nullptr);
    BuildScaledControls();
    EXPECT_EQ(ChildPlaces(window_), moved144);
}

// --- Moving between screens as Windows moves the window ---

// The outer size Windows gives a window of the test window's style whose inner rectangle is 420 x 300 units at
// `dpi`: the frame of that resolution around it.
SIZE DesignOuterSize(HWND window, int dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    const auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT rc{0, 0, UnitsToPixels(420, dpi), UnitsToPixels(300, dpi)};
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    EXPECT_TRUE(adjust && adjust(&rc, style & ~WS_VISIBLE, FALSE, 0, static_cast<UINT>(dpi)));
    return {rc.right - rc.left, rc.bottom - rc.top};
}

// What Windows does when the window is dragged to a screen of `dpi`: it asks the window for its size there
// (WM_GETDPISCALEDSIZE, while the window still has its old resolution), reports the new resolution for the window,
// and suggests a rectangle of the answered size that keeps the window under the cursor (here: the cursor at the
// window's top left corner, moved by 7 pixels). Returns the suggested rectangle.
RECT MoveAsWindowsDoes(HWND window, int dpi) {
    RECT now{};
    GetWindowRect(window, &now);
    SIZE size{now.right - now.left, now.bottom - now.top};
    EXPECT_EQ(
        SendMessageW(window, layer::GetDpiScaledSizeMessage, static_cast<WPARAM>(dpi), reinterpret_cast<LPARAM>(&size)),
        TRUE);
    OverrideWindowDpi(dpi);
    const RECT suggested{now.left + 7, now.top + 7, now.left + 7 + size.cx, now.top + 7 + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    return suggested;
}

struct MoveCase {
    const char* name;
    std::vector<int> resolutions; // the screens the window is moved to, one after the other, from 96 DPI
};

class ScreenMoveTest : public WindowTest, public ::testing::WithParamInterface<MoveCase> {};

// The window answers WM_GETDPISCALEDSIZE with its outer size at the new resolution (its inner rectangle there and
// that resolution's frame: not a linear scaling of its size) and takes the suggested rectangle as given, so that
// it stays under the cursor, with its inner rectangle the design's at the new resolution.
TEST_P(ScreenMoveTest, AnswersItsSizeThereAndTakesTheSuggestedRectangle) {
    ASSERT_EQ(ScreenDpiY(), 96) << "the test starts at the prefix's resolution";
    CreateButton(1, Rect{20, 40, 110, 30}, u"Button");
    for (int dpi : GetParam().resolutions) {
        SCOPED_TRACE("moved to " + std::to_string(dpi) + " DPI");
        RECT now{};
        GetWindowRect(window_, &now);
        SIZE answered{now.right - now.left, now.bottom - now.top};
        ASSERT_EQ(SendMessageW(window_, layer::GetDpiScaledSizeMessage, static_cast<WPARAM>(dpi),
                               reinterpret_cast<LPARAM>(&answered)),
                  TRUE);
        const SIZE expected = DesignOuterSize(window_, dpi);
        EXPECT_EQ(answered.cx, expected.cx);
        EXPECT_EQ(answered.cy, expected.cy);
        const RECT suggested = MoveAsWindowsDoes(window_, dpi);
        RECT placed{};
        GetWindowRect(window_, &placed);
        RECT client{};
        GetClientRect(window_, &client);
        EXPECT_EQ(client.right, UnitsToPixels(420, dpi));
        EXPECT_EQ(client.bottom, UnitsToPixels(300, dpi));
        EXPECT_EQ(placed.left, suggested.left);
        EXPECT_EQ(placed.top, suggested.top);
        // The suggested rectangle is taken as given. The test's resolution is the layer's only: Windows' own for
        // the window stays the prefix's (96 DPI), and so does the frame drawn around it, for which the window
        // corrects its size at any other resolution. So the whole rectangle is compared on the moves to 96 DPI,
        // where the frame drawn is the one of the resolution as it is after a real move.
        if (dpi == 96) {
            EXPECT_EQ(Where(placed), Where(suggested));
        }
        EXPECT_EQ(Where(RectInParent(ControlHandle(1))), Where(RECT{UnitsToPixels(20, dpi), UnitsToPixels(40, dpi),
                                                                    UnitsToPixels(130, dpi), UnitsToPixels(70, dpi)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, ScreenMoveTest,
                         ::testing::Values(MoveCase{"To120AndBack", {120, 96}}, MoveCase{"To144AndBack", {144, 96}},
                                           MoveCase{"To192AndBack", {192, 96}},
                                           MoveCase{"UpTheScreens", {120, 144, 192}},
                                           MoveCase{"DownTheScreens", {192, 144, 120, 96}},
                                           MoveCase{"Across", {144, 120, 192, 96, 144}}),
                         quorix::test::RowName{});

// Any program can send WM_GETDPISCALEDSIZE: for a resolution no screen has, the window leaves the size to Windows
// (FALSE, nothing written).
TEST_F(WindowTest, ScaledSizeOfAResolutionNoScreenHasIsLeftToWindows) {
    for (WPARAM dpi : {WPARAM{0}, WPARAM{1}, WPARAM{95}, WPARAM{481}, WPARAM{65535},
                       (WPARAM{1} << 32) + 144}) { // a resolution of 144 above 32 bits
        SIZE size{11, 12};
        EXPECT_EQ(SendMessageW(window_, layer::GetDpiScaledSizeMessage, dpi, reinterpret_cast<LPARAM>(&size)), FALSE)
            << dpi;
        EXPECT_EQ(size.cx, 11);
        EXPECT_EQ(size.cy, 12);
    }
    EXPECT_EQ(SendMessageW(window_, layer::GetDpiScaledSizeMessage, 144, 0), FALSE);
}

// Any program can send a suggested rectangle of no size a window can have (empty, turned over, wider than any
// screen, or one whose width does not fit in an int): the window still gets its inner rectangle at the new
// resolution and the outer size of it.
TEST_F(WindowTest, SuggestedRectangleOfNoWindowSizeLeavesTheWindowItsOwnSize) {
    int dpi = 96;
    for (const RECT& suggested : {RECT{40, 30, 40, 30}, RECT{100, 90, 50, 40}, RECT{20, 10, 20 + 70000, 10 + 500},
                                  RECT{INT_MIN + 1, 20, INT_MAX, 600}}) {
        dpi = dpi == 96 ? 144 : 96;
        OverrideWindowDpi(dpi);
        SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        EXPECT_EQ(ScreenDpiY(), dpi);
        RECT client{};
        GetClientRect(window_, &client);
        EXPECT_EQ(client.right, UnitsToPixels(420, dpi)) << suggested.left << "," << suggested.right;
        EXPECT_EQ(client.bottom, UnitsToPixels(300, dpi)) << suggested.left << "," << suggested.right;
    }
    RECT placed{};
    GetWindowRect(window_, &placed);
    EXPECT_EQ(placed.right - placed.left, DesignOuterSize(window_, 96).cx) << Where(placed);
}

// --- Spin fields at every resolution ---

// The width of `text` in the font of `h`.
int TextWidthIn(HWND h, const wchar_t* text) {
    HDC dc = GetDC(h);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return size.cx;
}

struct SpinCase {
    const char* name;
    std::vector<int> before; // the screens the window is moved to before the spin field is made, from 96 DPI
    std::vector<int> after;  // and after
};

class SpinAtDpiTest : public WindowTest, public ::testing::WithParamInterface<SpinCase> {};

// A spin field of the length field's size has room for two digits, or a minus and a digit, at every resolution it
// is made at or moved to: the edit's text rectangle is at least as wide as "80" and "-1" in its own font, and the
// arrows keep their width in units.
TEST_P(SpinAtDpiTest, TheEditHasRoomForTwoCharacters) {
    for (int dpi : GetParam().before) {
        MoveAsWindowsDoes(window_, dpi);
    }
    HWND edit = CreateSpinControl(3, Rect{140, 239, 40, 20}, SpinRange{-1, 99}, SpinNumeric);
    ASSERT_NE(edit, nullptr);
    auto check = [&] {
        const int dpi = ScreenDpiX();
        SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
        RECT text{};
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        EXPECT_GE(text.right - text.left, TextWidthIn(edit, L"80")) << Where(text);
        EXPECT_GE(text.right - text.left, TextWidthIn(edit, L"-1")) << Where(text);
        // Margins of one unit, made for the resolution after the font: the edit's own from the font (about half a
        // character) leave Windows' narrow edit room for one digit at 96 DPI.
        const auto margins = static_cast<DWORD>(SendMessageW(edit, EM_GETMARGINS, 0, 0));
        EXPECT_EQ(LOWORD(margins), UnitsToPixels(1, dpi));
        EXPECT_EQ(HIWORD(margins), UnitsToPixels(1, dpi));
        const RECT arrows = RectInParent(SpinArrowsHandle(3));
        EXPECT_EQ(PixelsToUnits(arrows.right - arrows.left, dpi), 18);
    };
    check();
    for (int dpi : GetParam().after) {
        MoveAsWindowsDoes(window_, dpi);
        check();
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, SpinAtDpiTest,
                         ::testing::Values(SpinCase{"At96", {}, {}}, SpinCase{"At120", {120}, {}},
                                           SpinCase{"At144", {144}, {}}, SpinCase{"At168", {168}, {}},
                                           SpinCase{"At192", {192}, {}}, SpinCase{"From144To96", {144}, {96}},
                                           SpinCase{"From96To144To96", {}, {144, 96}}),
                         quorix::test::RowName{});

// --- Messages from other threads ---

// Sends a message from another thread, as other programs' messages arrive: the window's thread handles it while it
// waits for events here. The sender then posts WM_NULL, which ends the wait.
LRESULT SendFromAnotherThread(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    std::atomic<bool> done{false};
    LRESULT result = 0;
    HWND root = GetAncestor(target, GA_ROOT);
    std::thread sender([&] {
        result = SendMessageW(target, message, wParam, lParam);
        done = true;
        PostMessageW(root, WM_NULL, 0, 0);
    });
    const bool arrived = PumpUntil([&] { return done.load(); }, 10000);
    sender.join();
    EXPECT_TRUE(arrived) << "message " << message << " was not handled in time";
    return result;
}

// Creation, destruction, notifications and fonts come only from the window's own thread: sent from another, they
// are dropped, so nothing is forgotten or read through their pointers. Other pointers are used where they lead to
// this process's own writable memory (as an assistive program's do, which it places in the process), else not.
// What the window sends itself while it handles a message from outside is its own (the new fonts of a change of
// resolution).
TEST_F(WindowTest, MessagesFromAnotherThreadForgetNothingAndUseOnlyUsablePointers) {
    HWND button = CreateButton(1, Rect{20, 40, 110, 30}, u"Button");
    CreateSpinControl(3, Rect{20, 120, 40, 20}, SpinRange{1, 9}, SpinNumeric);
    HWND arrows = SpinArrowsHandle(3);
    HWND bar = AttachStatusBar(0, window_);
    AddStatusField(KeepValue);
    const LONG buttonFontAt96 = FontOf(button).lfHeight;

    for (HWND target : {button, ControlHandle(3), arrows, bar, window_}) {
        SendFromAnotherThread(target, WM_NCDESTROY, 0, 0);
    }
    EXPECT_EQ(WindowHandle(0), window_);
    ASSERT_TRUE(SetControlText(1, u"still known"));
    EXPECT_EQ(GetControlText(1), u"still known");
    ASSERT_TRUE(SetStatusText(0, 0, u"bar still known"));

    SendFromAnotherThread(window_, WM_NOTIFY, 0, 0x1000);
    SendFromAnotherThread(arrows, UDM_GETRANGE32, 0x1000, 0x10);
    SendFromAnotherThread(bar, SB_GETRECT, 0, static_cast<LPARAM>(-1));
    SendFromAnotherThread(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FONT)), TRUE);
    EXPECT_EQ(FontOf(button).lfHeight, buttonFontAt96);
    int low = -5;
    int high = -5;
    SendFromAnotherThread(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 9);

    OverrideWindowDpi(144);
    // A rectangle in the program's image is no place Windows puts one: refused.
    SendFromAnotherThread(window_, WM_DPICHANGED, MAKEWPARAM(144, 144),
                          reinterpret_cast<LPARAM>(GetModuleHandleW(nullptr)) + 0x100);
    EXPECT_EQ(ScreenDpiY(), 96);
    RECT suggested{40, 30, 100, 100};
    SendFromAnotherThread(window_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(ScreenDpiY(), 144);
    EXPECT_EQ(Where(RectInParent(button)), "30,60 165x45");
    EXPECT_EQ(FontOf(button).lfHeight, RescaleFontHeight(buttonFontAt96, 96, 144));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(SendMessageW(button, WM_GETFONT, 0, 0))),
              static_cast<DWORD>(OBJ_FONT));
}

// WM_GETDPISCALEDSIZE carries a size for the window to write: from another thread, only into this process's own
// writable memory; posted, never.
TEST_F(WindowTest, ScaledSizeIsWrittenOnlyWhereTheWindowMayWrite) {
    // A size in the program's image (read-only) is no place Windows puts one: refused.
    EXPECT_EQ(SendFromAnotherThread(window_, layer::GetDpiScaledSizeMessage, 144,
                                    reinterpret_cast<LPARAM>(GetModuleHandleW(nullptr)) + 0x100),
              0);
    auto* size = static_cast<SIZE*>(VirtualAlloc(nullptr, sizeof(SIZE), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(SendFromAnotherThread(window_, layer::GetDpiScaledSizeMessage, 144, reinterpret_cast<LPARAM>(size)),
              TRUE);
    EXPECT_EQ(size->cx, DesignOuterSize(window_, 144).cx);
    *size = SIZE{5, 6};
    ASSERT_TRUE(PostMessageW(window_, layer::GetDpiScaledSizeMessage, 144, reinterpret_cast<LPARAM>(size)));
    Pump();
    EXPECT_EQ(size->cx, 5) << "a posted message wrote through its pointer";
    EXPECT_EQ(size->cy, 6);
    VirtualFree(size, 0, MEM_RELEASE);
}

// --- Session end ---

int sessionEnds = 0;
void OnSessionEnd() {
    ++sessionEnds;
}

TEST_F(WindowTest, SessionEndHandlerRunsInsideWmEndSessionOnlyWhenTheSessionEnds) {
    sessionEnds = 0;
    SetSessionEndHandler(OnSessionEnd);
    EXPECT_EQ(SendMessageW(window_, WM_ENDSESSION, FALSE, 0), 0);
    EXPECT_EQ(sessionEnds, 0);
    EXPECT_EQ(SendMessageW(window_, WM_ENDSESSION, TRUE, 0), 0);
    EXPECT_EQ(sessionEnds, 1); // synchronously, before the message returns
    HWND hidden = FindWindowW(L"PostEventClass", nullptr);
    ASSERT_NE(hidden, nullptr);
    SendMessageW(hidden, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(sessionEnds, 1); // every window hears of it: the handler runs once for it
    // The session went on (a cancelled shutdown); a later end of the session is acted on again.
    SendMessageW(hidden, WM_QUERYENDSESSION, 0, 0);
    SendMessageW(window_, WM_QUERYENDSESSION, 0, 0);
    SendMessageW(window_, WM_ENDSESSION, TRUE, 0);
    SendMessageW(hidden, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(sessionEnds, 2);
    SetSessionEndHandler(nullptr);
}

TEST_F(WindowTest, SessionEndReachesTheHandlerThroughTheHiddenWindowToo) {
    sessionEnds = 0;
    SetSessionEndHandler(OnSessionEnd);
    HWND hidden = FindWindowW(L"PostEventClass", nullptr);
    ASSERT_NE(hidden, nullptr);
    SendMessageW(hidden, WM_ENDSESSION, TRUE, 0);
    EXPECT_EQ(sessionEnds, 1);
    SetSessionEndHandler(nullptr);
}

// --- The screen around the window ---

// Gives Windows' own work area, session state and contrast back, also after a failed check.
struct ScreenSeams {
    ScreenSeams() = default;
    ScreenSeams(const ScreenSeams&) = delete;
    ScreenSeams& operator=(const ScreenSeams&) = delete;
    ~ScreenSeams() {
        OverrideOpeningWorkArea(nullptr);
        OverrideRemoteSession(-1);
        OverrideHighContrast(-1);
    }
};

struct OpeningCase {
    const char* name;
    ScreenBox workArea; // of the monitor that holds the cursor
    int dpi;            // that monitor's resolution
};

class OpeningTest : public WindowTest, public ::testing::WithParamInterface<OpeningCase> {};

// Centred on the work area of the cursor's monitor, at that monitor's resolution, and wholly inside the work area
// where it fits (never under the taskbar).
TEST_P(OpeningTest, CentresTheWindowOnTheWorkAreaOfTheCursorsMonitor) {
    const OpeningCase& c = GetParam();
    ScreenSeams seams;
    OverrideOpeningWorkArea(&c.workArea);
    OverrideWindowDpi(c.dpi); // Windows gives the window the resolution of the monitor it was put on
    HWND opened = OpenTopWindow(7, Rect{0, 0, 420, 300}, u"Opened", WindowFlagCaption | WindowFlagCentre);
    ASSERT_NE(opened, nullptr);
    RECT client{};
    GetClientRect(opened, &client);
    EXPECT_EQ(client.right, UnitsToPixels(420, c.dpi));
    EXPECT_EQ(client.bottom, UnitsToPixels(300, c.dpi));
    RECT outer{};
    GetWindowRect(opened, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // A window larger than the work area keeps its caption on it.
    EXPECT_EQ(outer.left, c.workArea.left + std::max(0, (c.workArea.right - c.workArea.left - width) / 2));
    EXPECT_EQ(outer.top, c.workArea.top + std::max(0, (c.workArea.bottom - c.workArea.top - height) / 2));
    if (width <= c.workArea.right - c.workArea.left && height <= c.workArea.bottom - c.workArea.top) {
        EXPECT_LE(outer.right, c.workArea.right);
        EXPECT_LE(outer.bottom, c.workArea.bottom);
    }
}

// The design's "centred on the screen" for one monitor without a taskbar: the fixture's own window, opened on
// Windows' work area, is checked against the whole screen in OpensAFixedSizeWindowWithTheInnerSizeCentredAndShown.
INSTANTIATE_TEST_SUITE_P(
    Monitors, OpeningTest,
    ::testing::Values(OpeningCase{"TaskbarAtTheBottom", ScreenBox{0, 0, 1024, 728}, 96},
                      OpeningCase{"TaskbarAtTheLeft", ScreenBox{62, 0, 1024, 768}, 96},
                      OpeningCase{"SecondMonitorLeftOfThePrimary", ScreenBox{-1280, -200, 0, 784}, 96},
                      OpeningCase{"MonitorAt144Dpi", ScreenBox{1024, 0, 1024 + 1920, 1040}, 144},
                      OpeningCase{"WorkAreaSmallerThanTheWindow", ScreenBox{100, 50, 400, 250}, 96}),
    RowName{});

DWORD RequestedAffinity(HWND window) {
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(GetPropW(window, DisplayAffinityProperty)));
}

// Whether each window asked to be kept out of capture (Wine refuses the affinity itself: the request is what the
// layer records).
std::string Requests(std::initializer_list<HWND> windows) {
    std::string kept;
    for (HWND window : windows) {
        kept += RequestedAffinity(window) != 0 ? 'K' : '-';
    }
    return kept;
}

// In a Remote Desktop session the viewer is the user: no window is kept out of capture there. The state is read
// again when Windows announces a change of the session (a console session taken over remotely, and back).
TEST_F(WindowTest, CaptureIsExcludedInALocalSessionOnlyAndFollowsAnnouncedChanges) {
    ScreenSeams seams;
    OverrideRemoteSession(0);
    HWND local = OpenTopWindow(7, Rect{0, 0, 200, 100}, u"Local", WindowFlagCaption);
    OverrideRemoteSession(1);
    HWND remote = OpenTopWindow(8, Rect{0, 0, 200, 100}, u"Remote", WindowFlagCaption);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(Requests({window_, local, remote}), "KK-") << "before the change is announced";

    SendMessageW(local, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, 1);
    EXPECT_EQ(Requests({window_, local, remote}), "---") << "taken over remotely";

    OverrideRemoteSession(0);
    PostMessageW(remote, WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1); // posted, as Windows announces it
    EXPECT_TRUE(PumpUntil([&] {
        return Requests({window_, local, remote}) == "KKK";
    })) << "back at the console: "
        << Requests({window_, local, remote});
}

// Any program can send or post the announcement with any parameters: it only makes the layer read the session
// state again, so a forged one changes nothing.
TEST_F(WindowTest, ForgedSessionChangesChangeNothing) {
    ScreenSeams seams;
    for (const int remote : {0, 1}) {
        OverrideRemoteSession(remote);
        SendMessageW(window_, WM_WTSSESSION_CHANGE, 0, 0); // the layer's state as it is now
        const std::string before = Requests({window_});
        ASSERT_EQ(before, remote ? "-" : "K");
        std::atomic<bool> done{false};
        std::thread forger([&] {
            // The code that says the contrary of the state comes last.
            const WPARAM contrary = remote ? WTS_CONSOLE_CONNECT : WTS_REMOTE_CONNECT;
            const WPARAM same = remote ? WTS_REMOTE_CONNECT : WTS_CONSOLE_CONNECT;
            for (const WPARAM code : {same, WPARAM{0xFFFFFFFF}, contrary}) {
                for (const LPARAM session : {LPARAM{0}, LPARAM{-1}, LPARAM{0x1000}}) {
                    PostMessageW(window_, WM_WTSSESSION_CHANGE, code, session);
                    DWORD_PTR result = 0;
                    SendMessageTimeoutW(window_, WM_WTSSESSION_CHANGE, code, session, SMTO_NORMAL, 5000, &result);
                }
            }
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }, 10000));
        forger.join();
        Pump(); // the posted ones
        EXPECT_EQ(Requests({window_}), before) << "remote " << remote;
    }
}

// A message box shown in a remote session is left visible to its viewer, and is kept out once the session is a
// local one again.
TEST_F(WindowTest, MessageBoxFollowsTheSession) {
    ScreenSeams seams;
    OverrideRemoteSession(1);
    SendMessageW(window_, WM_WTSSESSION_CHANGE, 0, 0);
    std::string seen;
    std::thread watcher([&] {
        HWND box = nullptr;
        for (int i = 0; i < 1000 && !box; ++i) {
            box = FindWindowW(L"#32770", L"Box caption");
            if (!box || !IsWindowVisible(box)) {
                box = nullptr;
                Sleep(10);
            }
        }
        if (!box) {
            return;
        }
        seen += Requests({box});
        OverrideRemoteSession(0);
        PostMessageW(window_, WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT, 1);
        for (int i = 0; i < 1000 && RequestedAffinity(box) == 0; ++i) {
            Sleep(10);
        }
        seen += Requests({box});
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    });
    ShowMessageBox(u"Box caption", u"Seen remotely", MB_OK);
    watcher.join();
    EXPECT_EQ(seen, "-K");
}

// --- Layer lifetime ---

TEST(WindowLayerLifetime, StopsWithEventsStillPostedAndStartsAgain) {
    StartWindowLayer();
    ASSERT_NE(OpenTopWindow(0, Rect{0, 0, 100, 80}, u"first", WindowFlagCaption), nullptr);
    EXPECT_EQ(PostAppEvent(ControlEvent, 0, 1), 1); // never delivered: freed when the hidden window goes
    StopWindowLayer();
    EXPECT_EQ(PostAppEvent(ControlEvent, 0, 1), 0); // no layer, nothing to post to
    EXPECT_EQ(WindowHandle(0), nullptr);
    StartWindowLayer();
    HWND again = OpenTopWindow(0, Rect{0, 0, 100, 80}, u"second", WindowFlagCaption);
    EXPECT_NE(again, nullptr);
    ASSERT_EQ(PostAppEvent(ControlEvent, 0, 2), 1);
    int kind = 0;
    while ((kind = WaitEvent()) != ControlEvent) {
    }
    EXPECT_EQ(CurrentEvent().Object, 2);
    StopWindowLayer();
}

} // namespace
} // namespace quorix::test
