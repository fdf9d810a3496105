#pragma once
// Runs the current test program once more, in a new process at another screen resolution. Windows reads the
// resolution (the per-user LogPixels value) when a process starts, so the checks at 144 DPI run in a child.
#include "RegistryOverride.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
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

// What a run of this test program at another resolution reported: how many tests ran and how many failed.
struct RunAtDpi {
    DWORD exitCode = 1;
    int tests = 0;
    int failures = 0;
};

// Runs the tests that `filter` names (a --gtest_filter value) in a child at `dpi`, as RunSelfAtDpi does, and reads
// their count from the child's report, so that a filter that matches nothing (which also ends with 0) is seen.
// Nothing when the child could not be started, did not end in time or wrote no report.
inline std::optional<RunAtDpi> RunTestsAtDpi(DWORD dpi, const char* expectedDpiVariable, const std::wstring& filter,
                                             DWORD timeoutMs) {
    wchar_t temp[MAX_PATH] = {};
    if (::GetTempPathW(MAX_PATH, temp) == 0) {
        return std::nullopt;
    }
    const std::wstring report = std::wstring(temp) + L"quorix-at-dpi-" + std::to_wstring(::GetCurrentProcessId()) +
                                L"-" + std::to_wstring(::GetTickCount64()) + L".xml";
    const std::optional<DWORD> code = RunSelfAtDpi(
        dpi, expectedDpiVariable, L"--gtest_filter=" + filter + L" --gtest_output=xml:\"" + report + L"\"", timeoutMs);
    std::stringstream xml;
    xml << std::ifstream(std::filesystem::path(report)).rdbuf();
    ::DeleteFileW(report.c_str());
    // The report's first element: <testsuites tests="N" failures="F" ...>
    const std::string text = xml.str();
    const std::size_t suites = text.find("<testsuites ");
    if (!code || suites == std::string::npos) {
        return std::nullopt;
    }
    auto number = [&](const char* attribute) {
        const std::size_t at = text.find(attribute, suites);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + std::strlen(attribute));
    };
    return RunAtDpi{*code, number(" tests=\""), number(" failures=\"")};
}

} // namespace quorix::test
