// The Windows part of the text-file writer.
#include "platform/system/TextFile.h"
#include "platform/system/WinText.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace quorix::detail {
namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

std::uint32_t ErrorOf(BOOL done) {
    return done ? NoFileError : static_cast<std::uint32_t>(::GetLastError());
}

// The attributes a replaced file hands on to its successor. ReplaceFileW carries them on Windows; Wine 8's does
// not, so they are set on the temporary file before as well.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The final path of an open file, or empty when the system cannot tell it.
std::u16string FinalPath(HANDLE file) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int round = 0; round < 2; ++round) {
        const DWORD length = ::GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                         FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return FromWide(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(length + 1); // the length the path needs, with its terminating zero
    }
    return {};
}

} // namespace

std::u16string ResolveTarget(std::u16string_view path) {
    const std::wstring wide = ToWide(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str()); // of the link itself, where it is one
    const bool link = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
    // No access is asked for, so neither sharing nor access rights stand in the way; opening follows every link.
    // Wine 8 shows a symbolic link of the Unix file system as a plain file, so every existing file is resolved.
    HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return link ? std::u16string() : std::u16string(path); // a link that leads nowhere is not replaced
    }
    std::u16string final = FinalPath(file);
    ::CloseHandle(file);
    if (final.empty()) {
        return link ? std::u16string() : std::u16string(path);
    }
    return final;
}

std::uint64_t TemporaryNameNumber() {
    static std::atomic<std::uint32_t> calls{0};
    const std::uint64_t process = ::GetCurrentProcessId();
    return (process << 32) ^ (::GetTickCount64() << 8) ^ calls.fetch_add(1);
}

std::intptr_t CreateNewFile(std::u16string_view path, bool& taken) {
    HANDLE file =
        ::CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A folder of that name gives access denied; a name taken by a file gives "exists".
        taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                (error == ERROR_ACCESS_DENIED && ::GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES);
        return NoFileHandle;
    }
    return reinterpret_cast<std::intptr_t>(file);
}

bool WriteBytes(std::intptr_t handle, const char* data, std::size_t size) {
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

bool FlushToDisk(std::intptr_t handle) {
    return ::FlushFileBuffers(AsHandle(handle)) != 0;
}

bool CloseFile(std::intptr_t handle) {
    return ::CloseHandle(AsHandle(handle)) != 0;
}

bool ReplaceKeepingTarget(std::u16string_view from, std::u16string_view to) {
    return ReplaceKeepingTarget(from, to, SystemReplaceCalls());
}

bool ReplaceKeepingTarget(std::u16string_view from, std::u16string_view to, const ReplaceCalls& calls) {
    const std::wstring target = ToWide(to);
    const std::wstring source = ToWide(from);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // No file yet: the new one is moved there, and nothing that appeared meanwhile is replaced.
        return ::GetLastError() == ERROR_FILE_NOT_FOUND && MoveIntoPlace(from, to, calls);
    }
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
        // ReplaceFileW refuses a read-only file (Windows and Wine 8 alike); saying so first keeps it that way
        // whatever the system's own checks, and a folder is never replaced by a file.
        ::SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Setting them meets a busy file like the replacement does.
    const DWORD kept = attributes & KeptAttributes;
    const auto keepAttributes = [&] { return ErrorOf(::SetFileAttributesW(source.c_str(), kept)); };
    if (kept != 0 && RetryWhileBusy(keepAttributes, calls.Wait) != NoFileError) {
        return false;
    }
    return ReplaceWithBackup(from, to, SystemFileCalls(), calls);
}

bool RemoveFile(std::u16string_view path) {
    const ReplaceCalls& calls = SystemReplaceCalls();
    return RetryWhileBusy([&] { return calls.Delete(path); }, calls.Wait) == NoFileError;
}

namespace {

static_assert(AccessDeniedError == ERROR_ACCESS_DENIED && SharingViolationError == ERROR_SHARING_VIOLATION &&
              LockViolationError == ERROR_LOCK_VIOLATION && RemoveReplacedError == ERROR_UNABLE_TO_REMOVE_REPLACED &&
              MoveReplacementError == ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
              MoveReplacement2Error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);

// The new file takes the replaced file's name, attributes and DACL (Windows; Wine 8 hands on no attributes, see
// KeptAttributes). It keeps its own owner and its own file ID: a hard link to the replaced file goes with the old
// file to the backup name, and keeps the old content when the backup is deleted.
std::uint32_t SystemReplaceFile(std::u16string_view replaced, std::u16string_view replacement,
                                std::u16string_view backup) {
    return ErrorOf(::ReplaceFileW(ToWide(replaced).c_str(), ToWide(replacement).c_str(), ToWide(backup).c_str(),
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr));
}

std::uint32_t SystemMoveFile(std::u16string_view from, std::u16string_view to) {
    return ErrorOf(::MoveFileExW(ToWide(from).c_str(), ToWide(to).c_str(), MOVEFILE_WRITE_THROUGH));
}

std::uint32_t SystemDeleteFile(std::u16string_view path) {
    const std::wstring wide = ToWide(path);
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL); // a hidden or system copy can be deleted too
    return ErrorOf(::DeleteFileW(wide.c_str()));
}

bool SystemExists(std::u16string_view path) {
    return ::GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void SystemWait(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

} // namespace

const ReplaceCalls& SystemReplaceCalls() {
    static constexpr ReplaceCalls calls{SystemReplaceFile, SystemMoveFile, SystemDeleteFile, SystemExists, SystemWait};
    return calls;
}

} // namespace quorix::detail
