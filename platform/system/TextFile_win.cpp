// The Windows part of the text-file writer.
#include "platform/system/TextFile.h"
#include "platform/system/WinText.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace quorix::detail {
namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

} // namespace

std::intptr_t CreateFileForText(std::u16string_view path) {
    const std::wstring wide = ToWide(path);
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A hidden or system file cannot be re-created with normal attributes, but it can be emptied in place.
        file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    }
    return file == INVALID_HANDLE_VALUE ? NoFileHandle : reinterpret_cast<std::intptr_t>(file);
}

bool WriteFileBytes(std::intptr_t handle, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(AsHandle(handle), data, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool CloseFileHandle(std::intptr_t handle) {
    return ::CloseHandle(AsHandle(handle)) != 0;
}

} // namespace quorix::detail
