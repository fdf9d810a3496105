#pragma once
// Builds the real main window in the test's own process from a settings record, records message boxes instead
// of showing them, and handles the events that are waiting, the way the program's loop does.
#include "app/AppState.h"
#include "app/ClipboardTransfer.h"
#include "app/EventLoop.h"
#include "app/MainWindow.h"
#include "i18n/LanguageTable.h"
#include "platform/portable/Utf8.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace quorix::test {

struct RecordedBox {
    std::u16string caption;
    std::u16string text;
    std::uint32_t flags = 0;
};

inline std::vector<RecordedBox>& RecordedBoxes() {
    static std::vector<RecordedBox> boxes;
    return boxes;
}

inline int RecordBox(std::u16string_view caption, std::u16string_view text, std::uint32_t flags) {
    RecordedBoxes().push_back({std::u16string(caption), std::u16string(text), flags});
    return IDOK;
}

// The text in UTF-8, every character kept, so that a comparison of two texts that differ only outside ASCII fails
// and a failure prints readable text.
inline std::string Narrow(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

// The monotonic clock of the tests' records: it moves only when a test moves it.
inline std::uint64_t& TestNow() {
    static std::uint64_t now = 0;
    return now;
}

// A kind no part of the program raises: marks the end of the events waiting when it was posted.
inline constexpr int PumpMarkEvent = 60001;

// Handles every event that is waiting (and every message before the mark), as the program's loop would.
// False when a close event came along.
inline bool PumpEvents(AppState& state) {
    if (!PostAppEvent(PumpMarkEvent, MainWindowNumber, 0)) {
        return false;
    }
    for (;;) {
        int kind = WaitEvent();
        if (kind == PumpMarkEvent) {
            return true;
        }
        if (!DispatchEvent(state, kind, CurrentEvent())) {
            return false;
        }
    }
}

// Handles events until the main window is the active window with the focus on it or one of its controls
// (activation comes through the display server under Wine, after SetForegroundWindow returned); at most ten
// seconds. False when it did not come or a close event came along.
inline bool WaitUntilActive(AppState& state) {
    HWND window = WindowHandle(MainWindowNumber);
    const DWORD start = ::GetTickCount();
    for (;;) {
        HWND focus = ::GetFocus();
        if (window && ::GetForegroundWindow() == window && ::GetActiveWindow() == window && focus &&
            (focus == window || ::IsChild(window, focus))) {
            return true;
        }
        if (::GetTickCount() - start > 10000 || !PumpEvents(state)) {
            return false;
        }
    }
}

// The program's record, reset, with the built-in English texts and the window built from `settings`.
class MainWindowTest : public testing::Test {
protected:
    AppState& state = App();

    void SetUp() override {
        RecordedBoxes().clear();
        state = AppState{};
        state.ShowBox = RecordBox;
        state.HelpFile = u"C:\\nowhere-quorix\\doc\\Quorix_en.htm";
        RegisterClipboardMarkers(state);
        TestNow() = 5'000'000;
        state.Clock = [] { return TestNow(); };
        LoadBuiltInLanguage(state.Texts);
        StartWindowLayer();
        BindSpinFocusWatch();
    }

    void TearDown() override {
        StopWindowLayer();
        state = AppState{};
    }

    void Build(const Settings& settings = Settings{}) {
        state.Current = settings;
        ASSERT_TRUE(BuildMainWindow(state));
        ::SetForegroundWindow(WindowHandle(MainWindowNumber));
        ASSERT_TRUE(WaitUntilActive(state)) << "the window did not become active";
        ASSERT_TRUE(PumpEvents(state));
    }

    // Puts text into a field as if typed: the text, then the change event the field would raise.
    void Type(std::int64_t control, std::u16string_view text) {
        SetControlText(control, text);
        HandleControlEvent(state, control, TypeChange);
    }

    void Leave(std::int64_t control) { HandleControlEvent(state, control, TypeLostFocus); }

    std::u16string StatusText() {
        HWND bar = ::FindWindowExW(WindowHandle(MainWindowNumber), nullptr, L"msctls_statusbar32", nullptr);
        wchar_t text[256] = {};
        ::SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return std::u16string(reinterpret_cast<const char16_t*>(text));
    }

    bool Enabled(std::int64_t control) { return ::IsWindowEnabled(ControlHandle(control)) != 0; }
};

// The same, with the clipboard emptied before and after each test.
class ClipboardWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        WipeClipboard();
    }
    void TearDown() override {
        WipeClipboard();
        MainWindowTest::TearDown();
    }
};

} // namespace quorix::test
