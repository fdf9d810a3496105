#pragma once
// The last line of defence: when the process fails (an exception nobody handles, std::terminate, abort), the
// password the program copied must not stay on the clipboard after it.
//
// A successful copy notes the clipboard's owner window and sequence number here, in memory that a failing process
// can still read without allocating; its removal forgets them. The guards empty the clipboard only while it is
// still exactly that copy: the main window its owner, the sequence number unchanged. A fail-fast exit (a forced end
// of the process, __fastfail, TerminateProcess) runs no code of the program and cannot be covered.
#include <windows.h>

#include <cstdint>

namespace quorix {

// A copy put the password on the clipboard: `owner` was its owner and `sequence` its sequence number right after.
void NoteClipboardCopy(HWND owner, std::uint32_t sequence);

// The copy is gone from the clipboard, or is no longer the program's to remove.
void ForgetClipboardCopy();

// Empties the clipboard when the noted copy is still there (owner and sequence number unchanged). Calls only
// OpenClipboard, GetClipboardOwner, GetClipboardSequenceNumber, EmptyClipboard and CloseClipboard, allocates
// nothing and may run on any thread: what the guards do before the process ends.
void EmptyClipboardOfCopy();

// Installs the unhandled-exception filter and the abort signal handler. The terminate handler is the program's
// own __gnu_cxx::__verbose_terminate_handler (app/main.cpp), which calls EmptyClipboardOfCopy itself.
void InstallFailureGuards();

} // namespace quorix
