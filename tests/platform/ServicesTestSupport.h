#pragma once
// Support for the service tests: a temporary folder, files, and running the small helper programs that are
// built beside the test programs.
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace quorix::testing {

// A fresh folder under the temporary folder, removed with everything in it at the end. Its path ends in "\".
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, base);
        for (unsigned n = ::GetTickCount() ^ ::GetCurrentProcessId();; ++n) {
            std::wstring candidate = std::wstring(base) + L"quorix-svc-" + std::to_wstring(n);
            if (::CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = FromWide(candidate) + u"\\";
                return;
            }
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(ToWide(path_)), ignored);
    }
    const std::u16string& path() const { return path_; }

private:
    std::u16string path_;
};

// Writes the bytes to a new file; true on success.
inline bool WriteFileBytes(const std::u16string& path, std::string_view bytes) {
    UniqueFile file(
        ::CreateFileW(WidePtr(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

inline bool FileExists(const std::u16string& path) {
    return ::GetFileAttributesW(WidePtr(path)) != INVALID_FILE_ATTRIBUTES;
}

// True when the tests run under Wine rather than Windows.
inline bool UnderWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// A helper program built beside this test program.
inline std::u16string HelperPath(std::u16string_view fileName) {
    return PathPart(ProgramPath()).append(fileName);
}

// Starts a command line (the first word a quoted program path) in the given folder (empty: the current one).
inline UniqueHandle StartProcess(const std::u16string& commandLine, const std::u16string& folder = {}) {
    std::wstring command = ToWide(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : WidePtr(folder), &startup, &process)) {
        return UniqueHandle();
    }
    ::CloseHandle(process.hThread);
    return UniqueHandle(process.hProcess);
}

// Runs a command line to its end and gives its exit code; -1 when it cannot be started or does not end within
// a minute.
inline long RunProcess(const std::u16string& commandLine, const std::u16string& folder = {}) {
    UniqueHandle process = StartProcess(commandLine, folder);
    if (!process || ::WaitForSingleObject(process.get(), 60000) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<long>(code);
}

// Waits (at most a minute) until a file exists: for programs started without a process handle.
inline bool WaitForFile(const std::u16string& path) {
    for (int i = 0; i < 600; ++i) {
        if (FileExists(path)) {
            return true;
        }
        ::Sleep(100);
    }
    return false;
}

inline bool CopyFileTo(const std::u16string& from, const std::u16string& to) {
    return ::CopyFileW(WidePtr(from), WidePtr(to), FALSE) != 0;
}

} // namespace quorix::testing
