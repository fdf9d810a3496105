// Opening a preference file on Windows: the file stays open (others may read it) until it is closed.
#include "platform/system/PreferenceFile.h"

#include "platform/system/WinText.h"

#include <windows.h>

#include <algorithm>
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

// After every attempt failed: a file that is there but held by another program or closed to this user is locked;
// anything else (no such file, a folder, a bad name) is missing.
detail::OpenTry WhyNotOpened(const std::wstring& path) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION && error != ERROR_ACCESS_DENIED) {
        return detail::OpenTry::Missing;
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool file = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    return file ? detail::OpenTry::Locked : detail::OpenTry::Missing;
}

void SystemWait(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

// A device (CON, COM1, NUL), a pipe or a file beyond the limit is not read at all.
bool Acceptable(HANDLE file) {
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        return false;
    }
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(file, &size) && static_cast<std::uint64_t>(size.QuadPart) <= MaxPreferenceFileBytes;
}

std::int64_t ReadPiece(std::intptr_t file, char* buffer, std::size_t size) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
    if (!::ReadFile(reinterpret_cast<HANDLE>(file), buffer, wanted, &got, nullptr)) {
        return -1;
    }
    return got;
}

} // namespace

namespace detail {

FileReading OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes,
                            WaitFunction wait) {
    const std::wstring wide = ToWide(path);
    HANDLE file = INVALID_HANDLE_VALUE;
    const OpenTry found = OpenRetryingLocked(
        [&] {
            file = OpenExisting(wide);
            return file != INVALID_HANDLE_VALUE ? OpenTry::Opened : WhyNotOpened(wide);
        },
        wait ? wait : SystemWait);
    if (found != OpenTry::Opened) {
        return found == OpenTry::Locked ? FileReading::Locked : FileReading::NotOpened;
    }
    held.reset(file, [](void* handle) { ::CloseHandle(handle); });
    const FileReading reading = Acceptable(file)
                                    ? ReadWholeFile(reinterpret_cast<std::intptr_t>(file), ReadPiece, bytes)
                                    : FileReading::Refused;
    if (reading != FileReading::Read) {
        held.reset();
    }
    return reading;
}

} // namespace detail
} // namespace quorix
