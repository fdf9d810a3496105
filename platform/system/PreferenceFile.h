#pragma once
// Opening a file that is read whole and kept open while it is in use (the settings and language files).
// Portable interface: PreferenceFile_win.cpp and PreferenceFile_posix.cpp implement it; the preference reader of
// settings/ parses what it returns.
#include <memory>
#include <string>
#include <string_view>

namespace quorix::detail {

// Opens an existing file (on Windows with three access and sharing attempts) and reads it to the end. On success
// the file's owner goes to held, which keeps the file open until it is released; false when the file cannot be
// opened or read.
bool OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes);

} // namespace quorix::detail
