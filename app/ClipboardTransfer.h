#pragma once
// Copying the current password to the clipboard, the countdown in the status line, and removing the password
// from the clipboard when the countdown ends and at exit.
#include "app/AppState.h"

namespace quorix {

// The registered formats put on the clipboard beside the password, each holding a 4-byte 0: they keep it out of
// the clipboard history and out of cloud clipboard synchronisation.
inline constexpr char16_t HistoryFormatName[] = u"CanIncludeInClipboardHistory";
inline constexpr char16_t CloudFormatName[] = u"CanUploadToCloudClipboard";

// Registers those formats and keeps their ids in state (0 for a format that could not be registered).
void RegisterClipboardFormats(AppState& state);

// "Copy to clipboard": starts the countdown from the seconds field and puts the password on the clipboard
// together with the two markers that keep it out of the clipboard history and cloud synchronisation.
void TransferPassword(AppState& state);

// One tick of the countdown timer; the last one removes the password from the clipboard.
void CountdownTick(AppState& state);

// Empties the clipboard when its text is exactly the current password; otherwise leaves it alone.
void RemovePasswordFromClipboard(const AppState& state);

} // namespace quorix
