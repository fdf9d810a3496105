#pragma once
// The window layer: the program's top-level window, its messages turned into queued events, posted events,
// handlers bound to event kinds, keyboard shortcuts, timers, message boxes and scaling to the screen.
// Everything runs on the thread that started the layer; no function here may be called from another thread.
#include "platform/portable/ScreenPlace.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

// Event kinds.
inline constexpr int ControlEvent = 13100;
inline constexpr int ShortcutEvent = 13101;
inline constexpr int ActivateEvent = 13104;
inline constexpr int MinimizeEvent = 13107;
inline constexpr int MaximizeEvent = 13108;
inline constexpr int RestoreEvent = 13109;
inline constexpr int TimerEvent = 13110;
inline constexpr int RightClickEvent = 13111;
inline constexpr int LeftClickEvent = 13112;
inline constexpr int LeftDoubleClickEvent = 13113;
inline constexpr int DeactivateEvent = 13114;
inline constexpr int RepaintEvent = 13115;
inline constexpr int CloseEvent = 13116;
inline constexpr int MoveEvent = 13117;
inline constexpr int SizeEvent = 13118;
// The window moved to a screen of another resolution and the layer has scaled it and its controls; Object is the
// new resolution in DPI.
inline constexpr int DpiChangeEvent = 13119;

// Types of a ControlEvent. Other notification codes of child controls are passed on unchanged, so a click and a
// change carry the codes Windows gives them; a spin control's edit reports EN_UPDATE as TypeChange.
inline constexpr int64_t TypeClick = BN_CLICKED;
inline constexpr int64_t TypeSpinUp = 4;
inline constexpr int64_t TypeSpinDown = 5;
inline constexpr int64_t TypeChange = EN_CHANGE;
inline constexpr int64_t TypeFocus = 14000;
inline constexpr int64_t TypeLostFocus = 14001;
inline constexpr int64_t TypeOpen = 14002; // the list of a drop-down list opens

// Flag bits of OpenTopWindow. Every bit except WindowFlagCentre and WindowFlagHidden is a window style.
inline constexpr uint32_t WindowFlagCentre = 0x1;
// The window stays hidden until ShowTopWindow: its controls are then created without being drawn one by one.
inline constexpr uint32_t WindowFlagHidden = 0x2;
inline constexpr uint32_t WindowFlagMinimizeBox = WS_MINIMIZEBOX;
inline constexpr uint32_t WindowFlagSystemMenu = WS_SYSMENU;
inline constexpr uint32_t WindowFlagCaption = WS_CAPTION;

// Passed as a coordinate or size to a resize operation: the current value stays (never scaled).
// OpenTopWindow with x == KeepValue lets Windows choose the position.
inline constexpr int KeepValue = -65535;

// Modifier bits of the AddShortcut key argument (virtual-key code in bits 0-15).
inline constexpr uint32_t ShortcutShift = 1u << 16;
inline constexpr uint32_t ShortcutControl = 1u << 17;
inline constexpr uint32_t ShortcutAlt = 1u << 18;

// Ids of the two shortcuts every window starts with; handled inside the layer (focus navigation).
inline constexpr int64_t ShortcutNextControl = 64001;
inline constexpr int64_t ShortcutPreviousControl = 64002;

// A rectangle in 96-DPI units.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Event {
    int Kind = 0;       // event kind, or 0 when the last WaitEvent dispatched a message that raised no event
    int64_t Object = 0; // control number, shortcut id, timer id, or window number (CloseEvent, MoveEvent)
    int64_t Window = 0; // number of the window the event belongs to
    int64_t Type = 0;   // ControlEvent: what happened (Type* above); -1 while waiting; else 0
    int64_t Data = 0;   // free value of a posted event; 0 otherwise
};

// A handler bound to an event kind. It runs synchronously inside the Win32 call that raised the event, reads
// CurrentEvent(), and may post events and read controls but must not wait for events.
using EventHandler = void (*)();

// Once, before anything else of the window and control layers; StopWindowLayer at exit destroys every window
// and releases everything the layers hold, and ends COM if the first use of the shell started it (StartCom).
void StartWindowLayer();
void StopWindowLayer();

// Opens top-level window `window` with the given inner (client) rectangle in 96-DPI units, at the resolution of
// the screen it opens on (the layer's scale follows it, see ToPixelsX). Returns the handle, or nullptr when the
// window cannot be created. Controls created afterwards become its children. When the window is moved to a screen
// of another resolution (WM_DPICHANGED with the window's own resolution, one Windows gives screens; any other
// value is ignored, as any program can send the message), the layer takes the rectangle Windows suggests (of the
// size the window answered WM_GETDPISCALEDSIZE with: the same inner rectangle at the new resolution and that
// resolution's frame; corrected once where the inner rectangle then differs), makes every font of the layer again
// for it, lays every control out from its 96-DPI units at that resolution, and then raises DpiChangeEvent. Texts,
// states and the focus stay.
HWND OpenTopWindow(int64_t window, Rect inner, std::u16string_view title, uint32_t flags);
// Shows and activates a window opened with WindowFlagHidden.
void ShowTopWindow(int64_t window);
// The handle of window `window`, nullptr when it is not open.
HWND WindowHandle(int64_t window);
// Shows focus rectangles and mnemonic underlines in window `window` from now on.
void ShowKeyboardCues(int64_t window);

// Blocks until an event is available and returns its kind; or returns the number of a dispatched message that
// raised no event (the caller treats that as nothing to do). Fills CurrentEvent().
int WaitEvent();
// The event last returned by WaitEvent (inside a bound handler: the event being raised).
const Event& CurrentEvent();

// Queues an event behind every message already waiting; never dropped by suppression. 1 posted, 0 failed.
int PostAppEvent(int kind, int64_t window, int64_t object, int64_t type = 0);
// Binds `handler` to every event of `kind`. 1 registered, 0 when it is already bound to that kind.
int BindEventHandler(int kind, EventHandler handler);
// Adds (or re-targets) a shortcut of window `window`: `key` is a virtual-key code plus Shortcut* modifier bits.
// Pressing it raises ShortcutEvent with Object = id, whatever control has the focus.
void AddShortcut(int64_t window, uint32_t key, int64_t id);

// Starts (or restarts with a new period) timer `id` of window `window`; each tick raises TimerEvent with
// Object = id. Non-zero on success.
int StartTimer(int64_t window, int64_t id, uint32_t periodMs);
int StopTimer(int64_t window, int64_t id);

// A message box owned by the program's foreground window; the thread's other windows are disabled while it
// is shown. `flags` are MessageBoxW type flags; returns the MessageBoxW result.
int ShowMessageBox(std::u16string_view caption, std::u16string_view text, uint32_t flags);

// Screen capture: top-level windows opened and message boxes shown from now on are kept out of screen capture
// (SetWindowDisplayAffinity with WDA_EXCLUDEFROMCAPTURE, or WDA_MONITOR where Windows lacks that) unless capture
// is allowed. Kept out is the default. Where Windows refuses both, the windows stay as they are, without a
// message. Each window that was asked carries DisplayAffinityProperty with the affinity requested last, so that
// other programs (the tests) can see the request also where Windows does not report an affinity.
// In a Remote Desktop session (GetSystemMetrics(SM_REMOTESESSION)) no window is kept out: there the viewer is the
// user. The session state is read again when Windows announces a change of the session (WM_WTSSESSION_CHANGE), and
// the windows open at that moment follow it.
void AllowScreenCapture(bool allow);
inline constexpr wchar_t DisplayAffinityProperty[] = L"Quorix.DisplayAffinity";
// Replaces the session state Windows reports (for tests): 1 remote, 0 local, -1 gives Windows' own back.
void OverrideRemoteSession(int remote);

// Called synchronously when a window of the layer receives WM_ENDSESSION with wParam TRUE (the session ends
// and Windows may end the process right after). nullptr removes it.
void SetSessionEndHandler(void (*handler)());

// Scaling between 96-DPI units and screen pixels, at the resolution of the window opened or moved last (the
// screen's resolution before any window is open).
int ToPixelsX(int value);
int ToPixelsY(int value);
int FromPixelsX(int pixels);
int FromPixelsY(int pixels);
int ScreenDpiX();
int ScreenDpiY();
// Replaces the screen resolution read at start-up (for tests of the scaling; call after StartWindowLayer). A
// window opened afterwards takes the resolution of its screen again where Windows reports one.
void OverrideScreenDpi(int dpiX, int dpiY);
// Replaces the resolution Windows reports for the layer's windows (for tests of a move to another screen, which
// the layer acts on only for the window's own resolution); 0 gives Windows' own back. Call after StartWindowLayer;
// StopWindowLayer gives Windows' own back.
void OverrideWindowDpi(int dpi);

// Replaces the work area of the monitor that holds the mouse cursor, where a window opened with WindowFlagCentre
// is centred (for tests); nullptr gives Windows' own back.
void OverrideOpeningWorkArea(const ScreenBox* workArea);

// Replaces whether high contrast is on (for tests, so that no system colour of the desktop changes): 1 on, 0 off,
// -1 gives Windows' own back.
void OverrideHighContrast(int on);

} // namespace quorix
