#pragma once
// A fixture that starts the window layer and opens a small test window per test, plus helpers that pump the
// layer's events and drive the window with real input (SendInput) under the headless display.
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <vector>

namespace quorix::test {

inline constexpr int PumpMarkEvent = 60002;   // a kind nothing in the layer raises: ends a pump
inline constexpr int64_t GuardTimer = 0x7A12; // ends a wait that would otherwise never end

// Events that were handled while an input helper waited for its input to arrive; the next Pump or PumpUntil
// hands them on.
inline std::vector<Event>& EventsSeenWhileWaiting() {
    static std::vector<Event> events;
    return events;
}

// Takes events from WaitEvent until every message waiting now has been handled: a mark posted behind them ends
// the pump when it arrives. Input is not waited for here: the input helpers below wait until their input has
// arrived.
inline std::vector<Event> Pump() {
    std::vector<Event> events = std::move(EventsSeenWhileWaiting());
    EventsSeenWhileWaiting().clear();
    if (!PostAppEvent(PumpMarkEvent, 0, 0)) {
        ADD_FAILURE() << "cannot post the mark that ends the pump";
        return events;
    }
    for (;;) {
        const int kind = WaitEvent();
        const Event& e = CurrentEvent();
        if (e.Kind == 0 || kind != e.Kind) {
            continue; // a dispatched message that raised nothing itself
        }
        if (e.Kind == PumpMarkEvent) {
            break;
        }
        events.push_back(e);
    }
    return events;
}

// Pumps until `done` holds or `timeoutMs` pass; returns whether it held. Events go to `seen` when given.
inline bool PumpUntil(const std::function<bool()>& done, UINT timeoutMs = 3000, std::vector<Event>* seen = nullptr) {
    if (seen) {
        seen->insert(seen->end(), EventsSeenWhileWaiting().begin(), EventsSeenWhileWaiting().end());
    }
    EventsSeenWhileWaiting().clear();
    StartTimer(0, GuardTimer, timeoutMs);
    bool held = done();
    while (!held) {
        WaitEvent();
        const Event& e = CurrentEvent();
        if (e.Kind == TimerEvent && e.Object == GuardTimer) {
            held = done(); // it may have come with messages handled inside the last wait
            break;
        }
        if (seen && e.Kind != 0) {
            seen->push_back(e);
        }
        held = done();
    }
    StopTimer(0, GuardTimer);
    return held;
}

inline std::vector<Event> ControlEventsOf(const std::vector<Event>& events, int64_t control) {
    std::vector<Event> found;
    for (const Event& e : events) {
        if (e.Kind == ControlEvent && e.Object == control) {
            found.push_back(e);
        }
    }
    return found;
}

inline std::vector<int64_t> TypesOf(const std::vector<Event>& events) {
    std::vector<int64_t> types;
    for (const Event& e : events) {
        types.push_back(e.Type);
    }
    return types;
}

// Whether `window` is the foreground and active window of this thread, with the keyboard focus on it or on one of
// its controls: the state in which typed keys reach it.
inline bool IsActiveWithFocus(HWND window) {
    HWND focus = GetFocus();
    return GetForegroundWindow() == window && GetActiveWindow() == window && focus &&
           (focus == window || IsChild(window, focus));
}

// Makes `window` the foreground window and pumps until it is active and has the focus (activation arrives
// through the display server under Wine, later than SetForegroundWindow returns). False when it never came.
inline bool ActivateAndWait(HWND window) {
    SetForegroundWindow(window);
    return PumpUntil([&] { return IsActiveWithFocus(window); }, 10000);
}

// Gives control `control` the focus (-1: the window itself), pumps until it has it, then handles (and drops) the
// events that the change of focus raised.
inline bool FocusAndWait(int64_t control) {
    FocusControl(control);
    const bool reached = PumpUntil([&] { return FocusedControl() == control; }, 10000);
    Pump();
    return reached;
}

// Input goes to the foreground window: make it the test window again if another program took the front.
inline void BringTestWindowToFront() {
    HWND window = WindowHandle(0);
    if (window && !IsActiveWithFocus(window)) {
        EXPECT_TRUE(ActivateAndWait(window)) << "the test window did not become active again";
    }
}

inline INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

// Input arrives some time after SendInput returns (under Wine through the X server). Every input helper sends
// this key last and waits until its press has been taken from the queue: input comes in the order it was sent,
// so everything before it has arrived too. Nothing in the program or the layer reacts to F24.
inline constexpr WORD InputSentinelKey = VK_F24;

// Sends the inputs followed by the sentinel key and pumps until the sentinel has arrived (a generous timeout);
// the events handled meanwhile go to the next Pump. False when the input did not arrive in time.
inline bool SendInputAndWait(std::vector<INPUT> inputs) {
    const bool toggled = (GetKeyState(InputSentinelKey) & 1) != 0;
    inputs.push_back(KeyInput(InputSentinelKey, false));
    inputs.push_back(KeyInput(InputSentinelKey, true));
    BringTestWindowToFront();
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    std::vector<Event> seen;
    const bool arrived = PumpUntil([&] { return ((GetKeyState(InputSentinelKey) & 1) != 0) != toggled; }, 10000, &seen);
    EventsSeenWhileWaiting() = std::move(seen);
    EXPECT_TRUE(arrived) << "the input did not arrive";
    return arrived;
}

// Presses and releases `vk` with the given modifier keys held (VK_SHIFT, VK_CONTROL, VK_MENU).
inline void PressKey(WORD vk, std::vector<WORD> modifiers = {}) {
    std::vector<INPUT> inputs;
    for (WORD m : modifiers) {
        inputs.push_back(KeyInput(m, false));
    }
    inputs.push_back(KeyInput(vk, false));
    inputs.push_back(KeyInput(vk, true));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
        inputs.push_back(KeyInput(*it, true));
    }
    SendInputAndWait(std::move(inputs));
}

// Types text as Unicode key strokes into the focused window.
inline void TypeText(std::u16string_view text) {
    std::vector<INPUT> inputs;
    for (char16_t ch : text) {
        for (bool up : {false, true}) {
            INPUT in{};
            in.type = INPUT_KEYBOARD;
            in.ki.wScan = ch;
            in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
            inputs.push_back(in);
        }
    }
    SendInputAndWait(std::move(inputs));
}

inline INPUT MouseInput(POINT screen, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
    return in;
}

inline void MoveMouse(POINT screen) {
    SendInputAndWait({MouseInput(screen, 0)});
}

inline void ClickAt(POINT screen) {
    SendInputAndWait(
        {MouseInput(screen, 0), MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP)});
}

// Clicks `target` at a point of the screen. Other test programs open their windows on the same desktop meanwhile,
// and one of them may lie over the point: for the click the test's window is put above every other, and the click
// is made once the point shows `target`. False (and no click) when it never does.
inline bool ClickOn(HWND target, POINT screen) {
    HWND top = GetAncestor(target, GA_ROOT);
    SetWindowPos(top, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    bool shown = false;
    for (const ULONGLONG end = GetTickCount64() + 10000; !(shown = WindowFromPoint(screen) == target);) {
        if (GetTickCount64() > end) {
            break;
        }
        Sleep(10);
    }
    if (shown) {
        ClickAt(screen);
    }
    SetWindowPos(top, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return shown;
}

// The centre of a window's client area (or of its upper or lower half), in screen coordinates.
inline POINT ScreenPoint(HWND h, double fx = 0.5, double fy = 0.5) {
    RECT rc{};
    GetClientRect(h, &rc);
    POINT p{static_cast<LONG>(rc.right * fx), static_cast<LONG>(rc.bottom * fy)};
    ClientToScreen(h, &p);
    return p;
}

// A control's rectangle in its parent's client area, in pixels.
inline RECT RectInParent(HWND h) {
    RECT rc{};
    GetWindowRect(h, &rc);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartWindowLayer();
        window_ = OpenTopWindow(0, Rect{0, 0, 420, 300}, u"Layer test",
                                WindowFlagCaption | WindowFlagSystemMenu | WindowFlagMinimizeBox | WindowFlagCentre);
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(ActivateAndWait(window_)) << "the test window did not become active";
        Pump(); // first paint
    }
    void TearDown() override {
        StopWindowLayer();
        EventsSeenWhileWaiting().clear();
    }

    HWND window_ = nullptr;
};

} // namespace quorix::test
