// Opening a preference file on Windows: the file stays open (others may read it) until it is closed.
#include "platform/system/PreferenceFile.h"

#include "platform/system/WinText.h"

#include <windows.h>

#include <string>

namespace quorix {
namespace {

struct OpenAttempt {
    DWORD access;
    DWORD sharing;
};

// First choice keeps others from writing while the file is open; the others let read-only or shared files in.
constexpr OpenAttempt Attempts[] = {
    {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ},
    {GENERIC_READ, FILE_SHARE_READ},
    {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
};

HANDLE OpenExisting(const std::wstring& path) {
    for (const OpenAttempt& attempt : Attempts) {
        HANDLE file = ::CreateFileW(path.c_str(), attempt.access, attempt.sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

// Reads from the current position to the end of the file; false when a read fails.
bool ReadAll(HANDLE file, std::string& bytes) {
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(chunk, got);
    }
}

} // namespace

namespace detail {

bool OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes) {
    HANDLE file = OpenExisting(ToWide(path));
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    held.reset(file, [](void* handle) { ::CloseHandle(handle); });
    if (!ReadAll(file, bytes)) {
        held.reset();
        return false;
    }
    return true;
}

} // namespace detail
} // namespace quorix
