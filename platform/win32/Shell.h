#pragma once
// Opening a document or web address with the program associated with it.
#include <string_view>

namespace quorix {

// Opens the document or address with its associated program (ShellExecuteExW, the default action, the path's
// folder as working folder, no error UI); surrounding double quotes are dropped. A file is never started as a
// program by itself, whatever its name: a program named like a help page opens with the page's program, if at all.
// Waits for nothing and shows nothing. 1 on success, 0 on failure. The shell is loaded from the system folder at the
// first call, and COM is initialised on the calling thread (StartCom) if it is not yet.
int OpenWithAssociatedProgram(std::u16string_view pathOrAddress, std::u16string_view parameters = {});

} // namespace quorix
