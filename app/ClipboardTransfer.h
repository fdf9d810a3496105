#pragma once
// Copying the current password to the clipboard, the countdown in the status line, and removing the copied
// password from the clipboard when the countdown ends, at exit and at the end of the session.
//
// What was copied is remembered (its text, wiped when it is no longer needed, and the clipboard's sequence
// number right after the copy), so the removal takes away exactly that, also after a new password was made.
// The removal reads and empties the clipboard only while the main window is still its owner (GetClipboardOwner):
// once another program has emptied it to put something there, its content is never read or removed, whatever
// text it holds, and no program is ever asked to render text on request.
#include "app/AppState.h"

namespace quorix {

// Names of the marker formats, in the order they are set: ClipboardMarkers.
inline constexpr const wchar_t* MarkerFormatNames[] = {
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"Clipboard Viewer Ignore",
};

enum class RemovalResult {
    Settled, // nothing was due, the password was removed, or the clipboard no longer holds the program's copy
    GivenUp, // another program held the clipboard open throughout: the password may still be on it
};

// Registers the marker formats into state.Markers.
void RegisterClipboardMarkers(AppState& state);

// Binds the countdown to the timer where it is raised, so that it runs on time also while a message box of the
// program is open or the window is being moved or sized (their modal loops deliver the timer too). The event
// loop then has nothing left to do for timer events.
void BindCountdownTimer();

// "Copy to clipboard": puts the password on the clipboard together with the markers that keep it out of the
// clipboard history, cloud synchronisation and clipboard monitors, and, when the password got there, starts the
// countdown from the seconds field. A copy that left the clipboard unchanged shows errCopy and changes no
// countdown.
void TransferPassword(AppState& state);

// One tick of the countdown timer. Shows the seconds left; at the deadline restores the help hint and removes the
// copied password; when another program holds the clipboard then, tries once each tick for a minute, then gives
// up and says so in the status line (errClear).
void CountdownTick(AppState& state);

// At exit and at the end of the session: ends the countdown and removes the copied password if the clipboard
// still holds it, trying for about a second while another program holds the clipboard. Then forgets it. The
// caller tells the user when it was given up (at exit only).
RemovalResult RemovePasswordFromClipboard(AppState& state);

} // namespace quorix
