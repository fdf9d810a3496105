#pragma once
// Runs the current test program once more, in a new process at another screen resolution. Windows reads the
// resolution (the per-user LogPixels value) when a process starts, so the checks at 144 DPI run in a child.
#include "RegistryOverride.h"

#include <windows.h>

#include <optional>
#include <string>

namespace quorix::test {

// Starts this program with arguments (a --gtest_filter and more) under LogPixels = dpi and the environment variable
// expectedDpiVariable set to the same number, which the child checks; waits up to timeoutMs. The child's exit code,
// or none when it could not be started or did not end in time (it is then ended).
inline std::optional<DWORD> RunSelfAtDpi(DWORD dpi, const char* expectedDpiVariable, const std::wstring& arguments,
                                         DWORD timeoutMs) {
    RegistryOverride logPixels(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi,
                               sizeof(dpi));
    wchar_t self[MAX_PATH] = {};
    if (!logPixels.Set() || ::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0 ||
        !::SetEnvironmentVariableA(expectedDpiVariable, std::to_string(dpi).c_str())) {
        return std::nullopt;
    }
    std::wstring command = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL started =
        ::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableA(expectedDpiVariable, nullptr);
    if (!started) {
        return std::nullopt;
    }
    std::optional<DWORD> code;
    if (::WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        DWORD exitCode = 1;
        ::GetExitCodeProcess(process.hProcess, &exitCode);
        code = exitCode;
    } else {
        ::TerminateProcess(process.hProcess, 2);
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return code;
}

} // namespace quorix::test
