// Behaviour under per-user system settings that a process reads when it starts: each test changes the
// setting in the registry, runs WindowSystemChild as a new process with it, and puts the setting back.
// These tests run alone (RUN_SERIAL): other programs started meanwhile would see the changed setting.
#include "RegistryOverride.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using quorix::test::RegistryOverride;

// Runs the child test program with a GoogleTest filter; returns its exit code (-1 when it cannot run).
int RunChild(const std::wstring& filter) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"platform_window_child.exe";
    std::wstring command = L"\"" + path + L"\" --gtest_filter=" + filter;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 90000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 2);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

TEST(WindowSystemSettings, SpinReportsLosingTheFocusWithVisualStylesOff) {
    const wchar_t off[] = L"0";
    RegistryOverride theme(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager",
                           L"ThemeActive", REG_SZ, off, sizeof(off));
    ASSERT_TRUE(theme.Set());
    EXPECT_EQ(RunChild(L"WithoutTheme.*"), 0);
}

TEST(WindowSystemSettings, ControlsAndFontsAreScaledAt144Dpi) {
    const DWORD dpi = 144;
    RegistryOverride logPixels(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi,
                               sizeof(dpi));
    ASSERT_TRUE(logPixels.Set());
    EXPECT_EQ(RunChild(L"AtHighDpi.*"), 0);
}

} // namespace
