#pragma once
// Event handling of the main window: the loop, the shortcuts, the control events and the focus watch that
// gives the spin fields their focus-lost events.
#include "app/AppState.h"
#include "platform/win32/Window.h"

#include <cstdint>

namespace quorix {

// The text of the box shown when the system's random generator fails (no password is made then).
inline constexpr char16_t RandomFailureText[] = u"The system's random number generator failed.\nNo password was made.";

// Takes one event after the other and handles it, until the window's close event.
void RunEventLoop(AppState& state);

// Handles one event that WaitEvent returned; false for the close event, which ends the loop.
bool DispatchEvent(AppState& state, int kind, const Event& event);

// Shortcut item 0 to 3 (Up, Down, Return, F1).
void HandleShortcut(AppState& state, std::int64_t item);

// An event of control `control` with the given type.
void HandleControlEvent(AppState& state, std::int64_t control, std::int64_t type);

// "New password": makes a password from the rules; it becomes the current password and the text of the
// password field, and the copy button is enabled.
void MakeNewPassword(AppState& state);

// When the focus has left a spin field since the last run, posts that field a focus-lost event.
void WatchSpinFocus(AppState& state);

// Binds WatchSpinFocus to RepaintEvent: themed controls repaint the window's background on every change of the
// focus, so it runs where that repaint is raised.
void BindSpinFocusWatch();

} // namespace quorix
