// The installer as a user gets it: installed silently under Program Files, the program started from there once
// (its settings go to the roaming application-data folder, without any message on this first start), then
// uninstalled silently. The uninstaller removes the program folder, its Start-menu entry and its registration,
// and leaves the user's settings alone.
#include "tests/dist/DistDriver.h"

#include <gtest/gtest.h>

#include <shlobj.h>

namespace quorix::dist {
namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorix";

std::optional<std::wstring> RegistryText(const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(value);
}

std::optional<DWORD> RegistryNumber(const wchar_t* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return value;
}

bool UninstallKeyExists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        SuppressCrashDialogs();
        programFolder_ = SpecialFolder(CSIDL_PROGRAM_FILES) + L"Quorix\\";
        settingsFolder_ = SpecialFolder(CSIDL_APPDATA) + L"Quorix\\";
        shortcut_ = SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"Quorix.lnk";
        ASSERT_NE(programFolder_, L"Quorix\\");
        ASSERT_NE(settingsFolder_, L"Quorix\\");
        RemoveEarlierInstallation();
    }

    // What an interrupted earlier run may have left; the settings folder is this test's own.
    void RemoveEarlierInstallation() {
        if (PathExists(programFolder_ + L"Uninstall.exe")) {
            Uninstall();
        }
        ASSERT_FALSE(PathExists(programFolder_)) << "cannot remove an earlier installation";
        RemoveTree(settingsFolder_);
        ASSERT_FALSE(PathExists(settingsFolder_));
    }

    void Install() {
        DWORD exitCode = 1;
        ASSERT_TRUE(RunAndWait(HostPath(QUORIX_INSTALLER), L"/S", 120000, &exitCode)) << "the installer did not end";
        ASSERT_EQ(exitCode, 0u);
    }

    // The uninstaller copies itself to the temporary folder as Un.exe, starts that copy and returns at once; the
    // copy does the work. Waits (bounded) until the copy has ended.
    void RunUninstaller() {
        DWORD exitCode = 1;
        ASSERT_TRUE(RunAndWait(programFolder_ + L"Uninstall.exe", L"/S", 60000, &exitCode));
        EXPECT_EQ(exitCode, 0u);
        ASSERT_TRUE(WaitForNoProcessNamed(L"Un.exe", 60000)) << "the uninstaller did not end";
    }

    void Uninstall() {
        ASSERT_NO_FATAL_FAILURE(RunUninstaller());
        EXPECT_FALSE(PathExists(programFolder_)) << "the program folder is still there";
    }

    void TearDown() override {
        if (PathExists(programFolder_ + L"Uninstall.exe")) {
            Uninstall();
        }
        RemoveTree(settingsFolder_);
    }

    std::wstring programFolder_;
    std::wstring settingsFolder_;
    std::wstring shortcut_;
};

struct RegistryTextCase {
    const wchar_t* name;
    std::wstring expected;
};

TEST_F(InstallTest, InstallRunAndUninstall) {
    ASSERT_NO_FATAL_FAILURE(Install());

    std::wstring folder = programFolder_.substr(0, programFolder_.size() - 1);
    for (const wchar_t* file : {L"Quorix.exe", L"quorix-cli.exe", L"Uninstall.exe", L"LICENSE", L"lang\\English.lng",
                                L"lang\\Deutsch.lng", L"doc\\Quorix_en.htm", L"doc\\Quorix_de.htm"}) {
        EXPECT_TRUE(PathExists(programFolder_ + file)) << Narrow(file) << " was not installed";
    }
    // The installed command-line program runs: it makes a password with the default rules.
    DWORD cliExitCode = 1;
    EXPECT_TRUE(RunAndWait(programFolder_ + L"quorix-cli.exe", L"-n 3", 20000, &cliExitCode));
    EXPECT_EQ(cliExitCode, 0u);
    EXPECT_TRUE(PathExists(shortcut_)) << "no Start-menu entry";
    const RegistryTextCase texts[] = {
        {L"DisplayName", L"Quorix 1.00 (x64)"}, {L"DisplayVersion", L"1.00"},
        {L"Publisher", L"Quorix team"},         {L"UninstallString", L"\"" + programFolder_ + L"Uninstall.exe\""},
        {L"InstallLocation", folder},           {L"DisplayIcon", programFolder_ + L"Quorix.exe,0"},
    };
    for (const RegistryTextCase& value : texts) {
        EXPECT_EQ(RegistryText(value.name), value.expected) << Narrow(value.name);
    }
    EXPECT_EQ(RegistryNumber(L"NoModify"), 1u);
    EXPECT_EQ(RegistryNumber(L"NoRepair"), 1u);

    // First start from Program Files: the settings folder is created silently, the file written at exit.
    Program program = StartProgram(programFolder_ + L"Quorix.exe", programFolder_);
    ASSERT_TRUE(program.process);
    WindowWait wait = WaitForMainWindow(program, 20000);
    EXPECT_TRUE(wait.messageBoxes.empty()) << "message box on first start: " << Narrow(wait.messageBoxes.front());
    ASSERT_NE(wait.window, nullptr) << "the installed program showed no window";
    ::PostMessageW(wait.window, WM_CLOSE, 0, 0);
    DWORD exitCode = 1;
    ASSERT_TRUE(WaitForExit(program, 10000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(PathExists(settingsFolder_ + L"Quorix.ini")) << "no settings file in the application-data folder";
    EXPECT_FALSE(PathExists(programFolder_ + L"Quorix.ini")) << "settings written into Program Files";

    ASSERT_NO_FATAL_FAILURE(Uninstall());
    EXPECT_FALSE(PathExists(programFolder_));
    EXPECT_FALSE(PathExists(shortcut_)) << "the Start-menu entry is still there";
    EXPECT_FALSE(UninstallKeyExists()) << "Windows still lists the program";
    EXPECT_TRUE(PathExists(settingsFolder_ + L"Quorix.ini")) << "the uninstaller removed the user's settings";
}

// Files in use cannot be removed: while the program's window is open, the uninstaller leaves everything as it is.
TEST_F(InstallTest, UninstallerRefusesWhileProgramRuns) {
    ASSERT_NO_FATAL_FAILURE(Install());
    Program program = StartProgram(programFolder_ + L"Quorix.exe", programFolder_);
    ASSERT_TRUE(program.process);
    ASSERT_NE(WaitForMainWindow(program, 20000).window, nullptr);

    ASSERT_NO_FATAL_FAILURE(RunUninstaller());
    EXPECT_TRUE(PathExists(programFolder_ + L"Quorix.exe"));
    EXPECT_TRUE(PathExists(programFolder_ + L"Uninstall.exe"));
    EXPECT_TRUE(UninstallKeyExists());

    EndProgram(program);
    ASSERT_NO_FATAL_FAILURE(Uninstall());
    EXPECT_FALSE(UninstallKeyExists());
}

} // namespace
} // namespace quorix::dist
