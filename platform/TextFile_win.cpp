// The Windows part of the text-file writer.
#include "platform/TextFile.h"
#include "platform/WinText.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace quorix {
namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Share mode 0 keeps other openers out while the temporary file is written.
std::intptr_t CreateForWriting(std::u16string_view path) {
    const std::wstring wide = ToWide(path);
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A hidden or system file cannot be re-created with normal attributes, but it can be emptied in place.
        file = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr);
    }
    return file == INVALID_HANDLE_VALUE ? NoFileHandle : reinterpret_cast<std::intptr_t>(file);
}

bool WriteBytes(std::intptr_t handle, const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile takes a DWORD count, so large data goes out in pieces of at most 1 GiB each.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        // A call that reports success with nothing written counts as a failure, so the loop cannot
        // spin forever.
        if (!::WriteFile(AsHandle(handle), data, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool FlushToDisk(std::intptr_t handle) {
    return ::FlushFileBuffers(AsHandle(handle)) != 0;
}

bool CloseFile(std::intptr_t handle) {
    return ::CloseHandle(AsHandle(handle)) != 0;
}

bool TakeAttributes(std::u16string_view from, std::u16string_view to) {
    const DWORD attributes = ::GetFileAttributesW(ToWide(from).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A missing source file counts as success; any other error to read its attributes does
        // not.
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    }
    const DWORD kept = attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // The temporary file was created with normal attributes, so when neither hidden nor system is
    // set there is nothing to change.
    return kept == 0 || ::SetFileAttributesW(ToWide(to).c_str(), kept) != 0;
}

bool MoveInPlace(std::u16string_view from, std::u16string_view to) {
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has reached the disk.
    return ::MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(std::u16string_view path) {
    const std::wstring wide = ToWide(path);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL); // a hidden or system copy can be deleted too
    // The result of SetFileAttributesW is not checked; DeleteFileW alone decides the outcome.
    return ::DeleteFileW(wide.c_str()) != 0;
}

} // namespace

const FileCalls& SystemFileCalls() {
    static constexpr FileCalls calls{CreateForWriting, WriteBytes, FlushToDisk, CloseFile,
                                     TakeAttributes,   MoveInPlace, RemoveFile};
    return calls;
}

} // namespace quorix
