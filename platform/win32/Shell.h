#pragma once
// Opening a document or web address with the program associated with it.
#include <string_view>

namespace quorix {

// Starts the path as a program (CreateProcessW with the path in double quotes, followed by a space and the
// parameters when there are any); when that fails, opens it with its associated program (ShellExecuteExW, the
// default action, the path's folder as working folder, no error UI). Waits for nothing and shows nothing.
// 1 on success, 0 on failure. COM must be initialised on the calling thread.
int OpenWithAssociatedProgram(std::u16string_view pathOrAddress, std::u16string_view parameters = {});

} // namespace quorix
