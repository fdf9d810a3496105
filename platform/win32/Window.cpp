// Top-level windows, their messages, waiting and timers. Shortcuts and focus navigation are in
// WindowShortcuts.cpp, message boxes in WindowMessageBox.cpp, the screen resolution and the scaling of dialog units in
// WindowDpi.cpp.
#include "platform/win32/Window.h"

#include "platform/portable/DpiScale.h"
#include "platform/system/System.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/ShellLibraries.h"
#include "platform/win32/WindowLayer.h"
#include "platform/win32/WindowShortcuts.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorix {
namespace {

constexpr WPARAM ShowBothCues = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL);
constexpr WPARAM HideBothCues = MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL);

struct TopWindow {
    int64_t number = 0;
    HWND handle = nullptr;
    Rect inner; // the inner rectangle in 96-DPI units, kept at every resolution
    DWORD style = 0;
    std::wstring className;
    layer::ShortcutTable keys;
    HWND savedFocus = nullptr;
    bool minimisedOrMaximised = false;
    bool complete = false;
};

struct LayerState {
    bool started = false;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    std::map<int64_t, std::unique_ptr<TopWindow>> windows;
    std::vector<std::wstring> staleClasses; // classes of destroyed windows, unregistered when possible
    HWND currentParent = nullptr;
    int64_t currentParentNumber = -1;
    TopWindow* creating = nullptr; // the window CreateWindowExW is making, until its WM_NCCREATE takes it
    void (*sessionEnd)() = nullptr;
    bool sessionEndCalled = false;
};

LayerState& Layer() {
    static LayerState state;
    return state;
}

TopWindow* FindWindowByNumber(int64_t number) {
    auto it = Layer().windows.find(number);
    return it == Layer().windows.end() ? nullptr : it->second.get();
}

TopWindow* FindWindowByHandle(HWND handle) {
    if (!handle) {
        return nullptr;
    }
    for (auto& [number, window] : Layer().windows) {
        if (window->handle == handle) {
            return window.get();
        }
    }
    return nullptr;
}

void Raise(const TopWindow& window, int kind, int64_t object, int64_t type = 0) {
    layer::RaiseEvent(Event{kind, object, window.number, type, 0}, false);
}

void OnAccelerator(TopWindow& window, WORD command) {
    const int64_t id = layer::ShortcutIdOf(window.keys, command);
    if (id == ShortcutNextControl || id == ShortcutPreviousControl) {
        layer::NavigateFocus(window.handle, id == ShortcutNextControl);
    } else {
        Raise(window, ShortcutEvent, id);
    }
}

void OnCommand(TopWindow& window, WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) {
        // From a control: only a child of this window names one (any number is a handle to another program).
        const auto control = reinterpret_cast<HWND>(lParam);
        if (GetParent(control) == window.handle) {
            Raise(window, ControlEvent, GetWindowLongPtrW(control, GWLP_ID), HIWORD(wParam));
        }
    } else if (HIWORD(wParam) == 1) {
        OnAccelerator(window, LOWORD(wParam));
    } else {
        Raise(window, ShortcutEvent, static_cast<int64_t>(wParam));
    }
}

LRESULT OnActivate(TopWindow& window, WPARAM wParam) {
    if (LOWORD(wParam) != WA_INACTIVE) {
        if (window.savedFocus && IsWindow(window.savedFocus) && IsChild(window.handle, window.savedFocus)) {
            SetFocus(window.savedFocus);
        } else if (!HIWORD(wParam)) {
            SetFocus(window.handle); // nothing to give the focus back to: keep keys coming to this window
        }
        Raise(window, ActivateEvent, 0);
        return 1;
    }
    HWND focus = GetFocus();
    if (focus && IsChild(window.handle, focus)) {
        window.savedFocus = focus;
    }
    const LRESULT cues = SendMessageW(window.handle, WM_QUERYUISTATE, 0, 0);
    if ((cues & (UISF_HIDEFOCUS | UISF_HIDEACCEL)) != (UISF_HIDEFOCUS | UISF_HIDEACCEL)) {
        SendMessageW(window.handle, WM_UPDATEUISTATE, HideBothCues, 0);
    }
    Raise(window, DeactivateEvent, 0);
    return 1;
}

void OnSize(TopWindow& window, WPARAM kind) {
    if (kind == SIZE_MINIMIZED) {
        window.minimisedOrMaximised = true;
        Raise(window, MinimizeEvent, 0);
        return;
    }
    if (kind == SIZE_MAXIMIZED) {
        window.minimisedOrMaximised = true;
        Raise(window, MaximizeEvent, 0);
    } else if (kind == SIZE_RESTORED && window.minimisedOrMaximised) {
        window.minimisedOrMaximised = false;
        Raise(window, RestoreEvent, 0);
    }
    if (window.complete) {
        Raise(window, SizeEvent, 0);
    }
}

using AdjustForDpiFunction = BOOL(WINAPI*)(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);

// The outer size of the window for its inner rectangle at `dpi`, with the frame of that resolution (the frame of
// the system's resolution where Windows cannot say: false).
bool OuterSizeAt(const TopWindow& window, int dpi, SIZE* outer) {
    static const auto adjustForDpi = layer::UserFunctionAs<AdjustForDpiFunction>(u"AdjustWindowRectExForDpi");
    RECT rc{0, 0, UnitsToPixels(window.inner.w, dpi), UnitsToPixels(window.inner.h, dpi)};
    const bool forDpi = adjustForDpi && adjustForDpi(&rc, window.style, FALSE, 0, static_cast<UINT>(dpi));
    if (!forDpi) {
        AdjustWindowRectEx(&rc, window.style, FALSE, 0);
    }
    *outer = {rc.right - rc.left, rc.bottom - rc.top};
    return forDpi;
}

// Puts the window in `place` as given. Where its inner rectangle is not the design's at the layer's resolution (a
// frame drawn other than Windows predicted, or a rectangle sent by another program), the size is corrected once.
void PlaceForDpi(const TopWindow& window, const RECT& place) {
    SetWindowPos(window.handle, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    RECT outer{};
    if (IsIconic(window.handle) || !GetClientRect(window.handle, &client) || !GetWindowRect(window.handle, &outer)) {
        return;
    }
    const int missingW = ToPixelsX(window.inner.w) - client.right;
    const int missingH = ToPixelsY(window.inner.h) - client.bottom;
    if (missingW != 0 || missingH != 0) {
        SetWindowPos(window.handle, nullptr, 0, 0, outer.right - outer.left + missingW,
                     outer.bottom - outer.top + missingH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The window's outer rectangle at `dpi` with its top left corner at `at`.
RECT OuterRectAt(const TopWindow& window, int dpi, POINT at) {
    SIZE outer{};
    OuterSizeAt(window, dpi, &outer);
    return RECT{at.x, at.y, at.x + outer.cx, at.y + outer.cy};
}

// Scales the layer, the window (put in `place`) and its controls from the layer's resolution to `dpi`.
void MoveToDpi(TopWindow& window, int dpi, const RECT& place) {
    layer::SetScreenDpi(dpi);
    PlaceForDpi(window, place);
    layer::RescaleControls(window.handle);
}

// Before a move to a screen of resolution `wParam`, Windows asks for the window's outer size there, and then
// suggests a rectangle of that size that keeps the window under the cursor. The window is not scaled linearly (its
// frame is not), so it answers with its inner rectangle at that resolution and the frame of it. Another program can
// send this: a resolution no screen has is left to Windows' linear scaling.
LRESULT OnGetDpiScaledSize(const TopWindow& window, WPARAM wParam, LPARAM lParam) {
    SIZE outer{};
    if (wParam > static_cast<WPARAM>(HighestScreenDpi) || !IsScreenDpi(static_cast<int>(wParam)) || !lParam ||
        !OuterSizeAt(window, static_cast<int>(wParam), &outer)) {
        return FALSE;
    }
    *reinterpret_cast<SIZE*>(lParam) = outer; // writable: checked for messages from outside
    return TRUE;
}

// The window was moved to a screen of another resolution (both axes have the same one). Acted on only for a
// resolution Windows gives screens that is the window's own: any program can send this message with any value.
// The window takes the suggested rectangle (of the size it answered WM_GETDPISCALEDSIZE with, under the cursor);
// without one it keeps its position.
void OnDpiChanged(TopWindow& window, WPARAM wParam, LPARAM lParam) {
    const int dpi = LOWORD(wParam);
    if (HIWORD(wParam) != dpi || !IsScreenDpi(dpi) || dpi != layer::WindowDpi(window.handle)) {
        return;
    }
    RECT place{};
    if (lParam) {
        place = *reinterpret_cast<const RECT*>(lParam); // usable: checked for messages from outside
        const int64_t w = int64_t{place.right} - place.left;
        const int64_t h = int64_t{place.bottom} - place.top;
        if (w <= 0 || h <= 0 || w > SHRT_MAX || h > SHRT_MAX) { // no size a window can have: the window's own there
            place = OuterRectAt(window, dpi, POINT{place.left, place.top});
        }
    } else if (RECT now{}; GetWindowRect(window.handle, &now)) {
        place = OuterRectAt(window, dpi, POINT{now.left, now.top});
    } else {
        return;
    }
    MoveToDpi(window, dpi, place);
    RedrawWindow(window.handle, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    Raise(window, DpiChangeEvent, dpi);
}

void OnNcDestroy(HWND handle, TopWindow* window) {
    SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
    layer::ForgetCaptureExclusion(handle);
    layer::StopWatchingSessionChanges(handle);
    LayerState& s = Layer();
    if (s.currentParent == handle) {
        s.currentParent = nullptr;
        s.currentParentNumber = -1;
    }
    layer::DropQueuedEvents(window->number);
    s.staleClasses.push_back(window->className);
    s.windows.erase(window->number); // frees the shortcut list and the accelerator table
}

// The messages with an action of their own; false for those left to DefWindowProcW.
bool OnMessage(TopWindow& w, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_COMMAND:
        OnCommand(w, wParam, lParam);
        return true;
    case WM_TIMER:
        if (lParam == 0) { // with a timer procedure it is not the layer's: the layer sets none
            Raise(w, TimerEvent, static_cast<int64_t>(wParam));
        }
        return true;
    case WM_CLOSE:
        Raise(w, CloseEvent, w.number);
        return true;
    case WM_ACTIVATE:
        *result = OnActivate(w, wParam);
        return true;
    case WM_SIZE:
        OnSize(w, wParam);
        return true;
    case WM_LBUTTONUP:
        Raise(w, LeftClickEvent, 0);
        return true;
    case WM_LBUTTONDBLCLK:
        Raise(w, LeftDoubleClickEvent, 0);
        return true;
    case WM_RBUTTONUP:
        Raise(w, RightClickEvent, 0);
        return true;
    case WM_QUERYENDSESSION:
        layer::OnQueryEndSession();
        return false;
    case WM_ENDSESSION:
        layer::OnEndSession(wParam);
        return true;
    case WM_MOVE:
        if (w.complete) {
            Raise(w, MoveEvent, w.number);
        }
        return true;
    case WM_ERASEBKGND:
        Raise(w, RepaintEvent, 0);
        return false;
    case layer::GetDpiScaledSizeMessage:
        *result = OnGetDpiScaledSize(w, wParam, lParam);
        return true;
    case WM_DPICHANGED:
        OnDpiChanged(w, wParam, lParam);
        return true;
    case WM_WTSSESSION_CHANGE:
        // Any program can send this with any parameters: the session state is read again, nothing is taken from it.
        for (auto& [number, top] : Layer().windows) {
            layer::ExcludeFromCapture(top->handle);
        }
        layer::RefreshMessageBoxCapture();
        return true;
    case WM_SYSCOLORCHANGE:
        EnumChildWindows(
            w.handle,
            [](HWND child, LPARAM) -> BOOL {
                SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
                return TRUE;
            },
            0);
        RedrawWindow(w.handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        return false;
    case WM_THEMECHANGED: // high contrast on or off, another theme: the self-drawn controls take their colours again
        RedrawWindow(w.handle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK TopWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const layer::InboundMessage inbound;
    if (inbound.Refused(handle, message, wParam, lParam)) {
        return 0;
    }
    auto* window = reinterpret_cast<TopWindow*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (message == WM_NCCREATE && !window && Layer().creating) {
        // The window the layer is creating takes its record; the message's creation data is not looked at.
        window = std::exchange(Layer().creating, nullptr);
        window->handle = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    }
    if (!window) {
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        OnNcDestroy(handle, window);
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    LRESULT result = 0;
    if (layer::OfferToControls(handle, message, wParam, lParam, &result) ||
        OnMessage(*window, message, wParam, lParam, &result)) {
        return result;
    }
    return DefWindowProcW(handle, message, wParam, lParam);
}

void UnregisterStaleClasses() {
    LayerState& s = Layer();
    std::erase_if(s.staleClasses, [&](const std::wstring& name) {
        return UnregisterClassW(name.c_str(), s.instance) || GetLastError() == ERROR_CLASS_DOES_NOT_EXIST;
    });
}

bool RegisterTopClass(const std::wstring& name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = TopWindowProc;
    wc.hInstance = Layer().instance;
    wc.hIcon = Layer().icon;
    wc.hCursor = Layer().cursor;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name.c_str();
    return RegisterClassExW(&wc) != 0;
}

// A window opens on the monitor that holds the mouse cursor, centred on its work area (the taskbar left free). It
// is put on that monitor first, so that Windows gives it the monitor's resolution (and it is sized for that) before
// it is centred.
void PutOnOpeningMonitor(HWND handle, ScreenBox workArea) {
    SetWindowPos(handle, nullptr, workArea.left, workArea.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CentreOnWorkArea(HWND handle, ScreenBox workArea) {
    RECT rc{};
    GetWindowRect(handle, &rc);
    const ScreenPoint place = CentreOnWorkArea(workArea, rc.right - rc.left, rc.bottom - rc.top);
    SetWindowPos(handle, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreateTopWindow(TopWindow& window, Rect inner, const std::wstring& title, DWORD style) {
    window.inner = inner;
    window.style = style;
    RECT rc{0, 0, ToPixelsX(inner.w), ToPixelsY(inner.h)};
    AdjustWindowRectEx(&rc, style, FALSE, 0);
    const bool defaultPlace = inner.x == KeepValue;
    const int x = defaultPlace ? CW_USEDEFAULT : ToPixelsX(inner.x);
    const int y = defaultPlace ? CW_USEDEFAULT : ToPixelsY(inner.y);
    Layer().creating = &window;
    HWND handle = CreateWindowExW(0, window.className.c_str(), title.c_str(), style, x, y, rc.right - rc.left,
                                  rc.bottom - rc.top, nullptr, nullptr, Layer().instance, nullptr);
    Layer().creating = nullptr;
    return handle;
}

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP;
}

bool ModifierHeld() {
    return GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_MENU) < 0;
}

// Alt+letter in a layer window acts on the control with that access key.
bool HandledAsAccessKey(const MSG& msg) {
    if (msg.message != WM_SYSCHAR || !msg.hwnd) {
        return false;
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    return FindWindowByHandle(root) && layer::HandleAccessKey(root, static_cast<wchar_t>(msg.wParam));
}

} // namespace

namespace layer {

FARPROC UserFunction(const char16_t* name) {
    static const UniqueLibrary user32 = LoadSystemLibrary(u"user32.dll"); // imported already; stays loaded
    return LibraryFunction(user32, name);
}

HWND CurrentParent() {
    return Layer().currentParent;
}
int64_t CurrentParentNumber() {
    return Layer().currentParentNumber;
}

void ShowCuesIfHidden(HWND window) {
    if (SendMessageW(window, WM_QUERYUISTATE, 0, 0) & (UISF_HIDEFOCUS | UISF_HIDEACCEL)) {
        SendMessageW(window, WM_UPDATEUISTATE, ShowBothCues, 0);
    }
}

void OnQueryEndSession() {
    Layer().sessionEndCalled = false; // a new end of the session begins: its WM_ENDSESSION is acted on again
}

void OnEndSession(WPARAM ending) {
    LayerState& s = Layer();
    if (ending && s.sessionEnd && !s.sessionEndCalled) {
        s.sessionEndCalled = true; // every layer window is told; the handler runs once for each end
        s.sessionEnd();
    }
}

HWND OwningControl(HWND window) {
    HWND parent = window ? GetParent(window) : nullptr;
    if (!parent) {
        return nullptr;
    }
    wchar_t name[32] = {};
    GetClassNameW(parent, name, 32);
    if (lstrcmpiW(name, WC_COMBOBOXEXW) == 0 || lstrcmpiW(name, WC_IPADDRESSW) == 0) {
        return parent;
    }
    if (lstrcmpiW(name, WC_COMBOBOXW) == 0) {
        HWND outer = GetParent(parent);
        wchar_t outerName[32] = {};
        GetClassNameW(outer, outerName, 32);
        return lstrcmpiW(outerName, WC_COMBOBOXEXW) == 0 ? outer : parent;
    }
    return nullptr;
}

} // namespace layer

void StartWindowLayer() {
    LayerState& s = Layer();
    if (s.started) {
        return;
    }
    constexpr DWORD classes = ICC_TAB_CLASSES | ICC_HOTKEY_CLASS | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                              ICC_INTERNET_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES;
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), classes};
    InitCommonControlsEx(&icc);
    s.instance = GetModuleHandleW(nullptr);
    layer::StartMessageScreen();
    layer::StartPostedEvents(s.instance);
    s.icon = LoadIconW(s.instance, MAKEINTRESOURCEW(1));
    s.cursor = LoadCursorW(nullptr, IDC_ARROW);
    layer::ReadScreenDpi();
    layer::StartControlLayer();
    s.sessionEndCalled = false;
    s.started = true;
}

void StopWindowLayer() {
    LayerState& s = Layer();
    if (!s.started) {
        return;
    }
    layer::SetStopping(true);
    std::vector<HWND> open;
    for (auto& [number, window] : s.windows) {
        open.push_back(window->handle);
    }
    for (HWND handle : open) {
        DestroyWindow(handle);
    }
    layer::StopControlLayer();
    layer::StopPostedEvents(s.instance);
    layer::StopMessageScreen();
    UnregisterStaleClasses();
    layer::ResetEvents();
    layer::SetStopping(false);
    StopCom(); // COM is started by the first use of the shell
    layer::SetScreenDpi(96);
    OverrideWindowDpi(0);
    s.started = false;
}

HWND OpenTopWindow(int64_t number, Rect inner, std::u16string_view title, uint32_t flags) {
    LayerState& s = Layer();
    if (!s.started || FindWindowByNumber(number)) {
        return nullptr;
    }
    UnregisterStaleClasses();
    auto owned = std::make_unique<TopWindow>();
    TopWindow& window = *owned;
    window.number = number;
    const std::string digits = std::to_string(number); // to_wstring would link a whole wide printf
    window.className = L"WindowClass_" + std::wstring(digits.begin(), digits.end());
    if (!RegisterTopClass(window.className)) {
        return nullptr;
    }
    const std::wstring className = window.className; // the window's record goes if creation fails late
    s.windows[number] = std::move(owned);
    const uint32_t styleFlags = flags & ~(WindowFlagCentre | WindowFlagHidden);
    const DWORD style = styleFlags ? styleFlags : WS_CAPTION;
    HWND handle = CreateTopWindow(window, inner, ToWide(title), style);
    if (!handle) {
        s.windows.erase(number);
        UnregisterClassW(className.c_str(), s.instance);
        return nullptr;
    }
    const ScreenBox workArea = layer::OpeningWorkArea();
    if (flags & WindowFlagCentre) {
        PutOnOpeningMonitor(handle, workArea);
    }
    // Windows opens the window on a screen whose resolution may differ from the system's.
    if (const int dpi = layer::WindowDpi(handle); IsScreenDpi(dpi) && dpi != ScreenDpiY()) {
        RECT placed{};
        GetWindowRect(handle, &placed);
        MoveToDpi(window, dpi, OuterRectAt(window, dpi, POINT{placed.left, placed.top}));
    }
    if (flags & WindowFlagCentre) {
        CentreOnWorkArea(handle, workArea);
    }
    layer::ExcludeFromCapture(handle);
    layer::WatchSessionChanges(handle);
    if (!(flags & WindowFlagHidden)) {
        ShowWindow(handle, SW_SHOWNORMAL);
    }
    layer::SetShortcut(window.keys, VK_TAB, ShortcutNextControl);
    layer::SetShortcut(window.keys, VK_TAB | ShortcutShift, ShortcutPreviousControl);
    layer::RebuildAccelerators(window.keys);
    s.currentParent = handle;
    s.currentParentNumber = number;
    layer::OnNewParent(handle);
    window.complete = true;
    return handle;
}

void ShowTopWindow(int64_t number) {
    if (HWND h = WindowHandle(number)) {
        ShowWindow(h, SW_SHOWNORMAL);
    }
}

HWND WindowHandle(int64_t number) {
    TopWindow* w = FindWindowByNumber(number);
    return w ? w->handle : nullptr;
}

void ShowKeyboardCues(int64_t number) {
    if (HWND h = WindowHandle(number)) {
        SendMessageW(h, WM_UPDATEUISTATE, ShowBothCues, 0);
    }
}

int WaitEvent() {
    if (layer::TakeQueuedEvent()) {
        return CurrentEvent().Kind;
    }
    layer::SetWaiting();
    MSG msg{};
    GetMessageW(&msg, nullptr, 0, 0); // WM_QUIT has no special meaning here
    HWND active = GetActiveWindow();
    TopWindow* window = FindWindowByHandle(active);
    if (window && window->keys.accelerators && !layer::KeyOfFocusedControl(msg) &&
        TranslateAcceleratorW(active, window->keys.accelerators.get(), &msg)) {
        layer::ShowCuesIfHidden(active);
    } else if (!HandledAsAccessKey(msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (window && IsWindow(active) && IsKeyMessage(msg.message) && ModifierHeld()) {
        layer::ShowCuesIfHidden(active);
    }
    return static_cast<int>(msg.message);
}

void AddShortcut(int64_t number, uint32_t key, int64_t id) {
    TopWindow* window = FindWindowByNumber(number);
    if (!window) {
        return;
    }
    layer::SetShortcut(window->keys, key, id);
    layer::RebuildAccelerators(window->keys);
}

int StartTimer(int64_t number, int64_t id, uint32_t periodMs) {
    HWND h = WindowHandle(number);
    return h ? (SetTimer(h, static_cast<UINT_PTR>(id), periodMs, nullptr) != 0) : 0;
}

int StopTimer(int64_t number, int64_t id) {
    HWND h = WindowHandle(number);
    return h ? KillTimer(h, static_cast<UINT_PTR>(id)) : 0;
}

void SetSessionEndHandler(void (*handler)()) {
    Layer().sessionEnd = handler;
    Layer().sessionEndCalled = false;
}

} // namespace quorix
