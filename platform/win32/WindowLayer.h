#pragma once
// Internals shared by the window layer and the control layer (not for the application).
#include "platform/system/Unique.h"
#include "platform/win32/Window.h"

#include <windows.h>

#include <cstdint>

namespace quorix::layer {

// Raises an event: queues it (unless it repeats the last queued event) and runs the bound handlers.
// Events that are not posted are dropped while suppression is on.
void RaiseEvent(const Event& event, bool posted);
// Removes the queued events of window `window`.
void DropQueuedEvents(int64_t window);
// Forgets every queued event, binding and the current event (the layer stops).
void ResetEvents();
// Stops all raising while the layer tears its windows down.
void SetStopping(bool stopping);
// WaitEvent's two halves: take the first queued event into CurrentEvent (false: none), or mark the wait.
bool TakeQueuedEvent();
void SetWaiting();

// Program-made changes: events raised by window messages are dropped while one of these lives.
class SuppressionScope {
public:
    SuppressionScope();
    ~SuppressionScope();
    SuppressionScope(const SuppressionScope&) = delete;
    SuppressionScope& operator=(const SuppressionScope&) = delete;
};
int SuppressionDepth();

// The hidden window that carries posted events.
bool StartPostedEvents(HINSTANCE instance);
void StopPostedEvents(HINSTANCE instance);

// The window that controls created next belong to, and its number.
HWND CurrentParent();
int64_t CurrentParentNumber();
// WM_QUERYENDSESSION and WM_ENDSESSION received by any window of the layer. Every top-level window is told, so
// the session-end handler runs once for the WM_ENDSESSION messages that follow one WM_QUERYENDSESSION.
void OnQueryEndSession();
void OnEndSession(WPARAM ending);
// Sends WM_UPDATEUISTATE to show focus rectangles and access keys unless they show already.
void ShowCuesIfHidden(HWND window);

// Messages from outside the program (WindowTrust.cpp). Every window procedure of the layer begins with an
// InboundMessage and returns 0 at once for a message it refuses: one sent from another thread that only the
// window's own thread sends with meaning (creation, destruction, notifications, fonts, a common control's
// configuration), or one whose pointer does not lead to committed, private memory of this process that the window
// may read (and write, where it writes) for the size of its data. What a window sends itself while it handles a
// message from outside comes from its own thread.
class InboundMessage {
public:
    InboundMessage();
    ~InboundMessage();
    InboundMessage(const InboundMessage&) = delete;
    InboundMessage& operator=(const InboundMessage&) = delete;
    bool FromOutside() const { return fromOutside_; }
    bool Refused(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    bool fromOutside_;
};
// The WH_GETMESSAGE hook of the layer's thread: every posted message that carries a pointer (or, as WM_TIMER with
// a timer procedure, means one) becomes WM_NULL before any message loop dispatches it.
void StartMessageScreen();
void StopMessageScreen();

// The window's own resolution, as Windows reports it (GetDpiForWindow; GetDpiForMonitor where Windows 8.1 lacks
// that; else the system's resolution read at start-up), unless a test set it with OverrideWindowDpi.
int WindowDpi(HWND window);
// WM_GETDPISCALEDSIZE (Windows 10 1703 on), which the headers declare only for programs that require that version.
inline constexpr UINT GetDpiScaledSizeMessage = 0x02E4;
// A system metric (SM_...) for a window at `dpi`: GetSystemMetricsForDpi where Windows has it, else the system's
// metric (which is for the system's resolution) scaled to `dpi`. GetSystemMetrics alone is wrong for a window on a
// screen of another resolution.
int SystemMetric(int index, int dpi);

// The screen resolution (WindowDpi.cpp): read from the screen at start-up, set when the window moves to a screen
// of another resolution (both axes) and back to 96 when the layer stops.
void ReadScreenDpi();
void SetScreenDpi(int dpi);

// A function of user32.dll that older Windows versions lack, looked up at run time; nullptr where it is missing.
FARPROC UserFunction(const char16_t* name);
template <typename F> F UserFunctionAs(const char16_t* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(UserFunction(name)));
}

// The screen around the windows (WindowScreen.cpp), each from Windows unless a test replaced it: whether the
// program runs in a Remote Desktop session, the work area of the monitor under the mouse cursor, and whether high
// contrast is on. Windows announces changes of the session to the windows that watch it (WM_WTSSESSION_CHANGE).
bool RemoteSession();
ScreenBox OpeningWorkArea();
bool HighContrast();
void WatchSessionChanges(HWND window);
void StopWatchingSessionChanges(HWND window); // before the window goes

// Screen capture (CaptureExclusion.cpp): whether windows are kept out of it, and keeping one out. Where capture is
// no longer excluded, ExcludeFromCapture lets a window that was kept out be captured again.
bool CaptureExcluded();
void ExcludeFromCapture(HWND window);
// The thread's message boxes follow CaptureExcluded again (the session changed while one is open).
void RefreshMessageBoxCapture();
void ForgetCaptureExclusion(HWND window); // before the window goes
// While it lives, the message boxes of this thread are kept out of capture as they appear (while capture is
// excluded).
class MessageBoxCaptureScope {
public:
    MessageBoxCaptureScope();
    ~MessageBoxCaptureScope();
    MessageBoxCaptureScope(const MessageBoxCaptureScope&) = delete;
    MessageBoxCaptureScope& operator=(const MessageBoxCaptureScope&) = delete;

private:
    UniqueHook hook_;
};

// Control layer hooks.
void StartControlLayer();
void StopControlLayer();
void OnNewParent(HWND parent);
// Offers a message of a layer window to the control that sent it; true when the control handled it.
bool OfferToControls(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Acts on Alt+`letter` in `window` like a dialog does; false when no control has that access key.
bool HandleAccessKey(HWND window, wchar_t letter);
// The layer's fonts made again for the layer's resolution (the old ones stay until the controls of `parent` and its
// status bars use the new ones), and the controls of `parent` laid out from their 96-DPI units at that resolution.
void RescaleControls(HWND parent);
// A key the focused control takes itself, which the window's shortcuts leave to it (a drop-down list's arrows).
bool KeyOfFocusedControl(const MSG& msg);
// The layer control that owns `window` (the combo box of its edit, and so on), or nullptr.
HWND OwningControl(HWND window);

} // namespace quorix::layer
