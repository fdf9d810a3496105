// The installer as a user gets it: installed silently under Program Files, the program started from there once
// (its settings go to the roaming application-data folder, without any message on this first start), then
// uninstalled silently. The uninstaller removes the program folder, its Start-menu entry and its registration,
// and leaves the user's settings alone. A folder outside Program Files is refused, also when given with /D=.
//
// Wine keeps no access rights on files: every folder of the prefix is writable by its user, so these tests show
// which folders the installer accepts, not that Windows keeps other users out of them. Wine also runs every
// program in one session, so the running-copy check is shown with the mutex that every copy holds (held by the
// test where it stands for a copy this session cannot see), not with a copy in another user's session.
#include "tests/dist/DistDriver.h"

#include "QuorixVersion.h"
#include "i18n/ShippedLanguages.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cwctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorix::dist {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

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

// The arguments that a Start-menu entry passes to its program; nothing when the entry cannot be read.
std::optional<std::wstring> ShortcutArguments(const std::wstring& path) {
    std::optional<std::wstring> arguments;
    const bool comStarted = SUCCEEDED(::CoInitialize(nullptr));
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            wchar_t text[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(path.c_str(), STGM_READ)) && SUCCEEDED(link->GetArguments(text, MAX_PATH))) {
                arguments = text;
            }
            file->Release();
        }
        link->Release();
    }
    if (comStarted) {
        ::CoUninitialize();
    }
    return arguments;
}

bool UninstallKeyExists() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

constexpr wchar_t kRunningMutex[] = L"Global\\" QUORIX_RUNNING_MUTEX_NAME;

// Whether a mutex of the running copies' name exists (opening it is denied when another user's copy holds it).
bool RunningMutexExists() {
    UniqueHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, kRunningMutex));
    return mutex || ::GetLastError() != ERROR_FILE_NOT_FOUND;
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        SuppressCrashDialogs();
        programFolder_ = SpecialFolder(CSIDL_PROGRAM_FILES) + L"Quorix\\";
        settingsFolder_ = SpecialFolder(CSIDL_APPDATA) + L"Quorix\\";
        shortcut_ = SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"Quorix.lnk";
        // Named in the installer's language, English here.
        captureShortcut_ = SpecialFolder(CSIDL_COMMON_PROGRAMS) + L"Quorix (screen capture allowed).lnk";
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

    // Runs the installer silently; the exit code, or nothing when it did not end.
    static std::optional<DWORD> RunInstaller(const std::wstring& arguments) {
        DWORD exitCode = 1;
        if (!RunAndWait(HostPath(QUORIX_INSTALLER), arguments, 120000, &exitCode)) {
            return std::nullopt;
        }
        return exitCode;
    }

    void Install(const std::wstring& arguments = L"/S") {
        const std::optional<DWORD> exitCode = RunInstaller(arguments);
        ASSERT_TRUE(exitCode) << "the installer did not end";
        ASSERT_EQ(*exitCode, 0u);
    }

    // The uninstaller copies itself to the temporary folder as Un.exe, starts that copy and returns at once; the
    // copy does the work. Waits (bounded) until the copy has ended.
    void RunUninstaller(const std::wstring& folder) {
        DWORD exitCode = 1;
        ASSERT_TRUE(RunAndWait(folder + L"Uninstall.exe", L"/S", 60000, &exitCode));
        EXPECT_EQ(exitCode, 0u);
        ASSERT_TRUE(WaitForNoProcessNamed(L"Un.exe", 60000)) << "the uninstaller did not end";
    }

    void RunUninstaller() { RunUninstaller(programFolder_); }

    void Uninstall() {
        ASSERT_NO_FATAL_FAILURE(RunUninstaller());
        EXPECT_TRUE(UninstallEnds(programFolder_)) << "the program folder or its registration is still there";
    }

    // The uninstaller's copy may not be listed yet when the wait for its end begins (a process that is still
    // starting has no name in the list): wait for its last two steps instead, the program folder removed and then
    // the registration.
    static bool UninstallEnds(const std::wstring& folder) {
        return WaitUntil([&] { return !PathExists(folder) && !UninstallKeyExists(); }, 60000);
    }

    // Program Files without the final backslash, as /D= takes it.
    static std::wstring ProgramFiles() {
        std::wstring folder = SpecialFolder(CSIDL_PROGRAM_FILES);
        folder.pop_back();
        return folder;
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
    std::wstring captureShortcut_;
};

// The language file and the help page of every row of the table of languages, as paths relative to the program
// folder.
std::vector<std::wstring> ShippedLanguageFilesAndHelpPages() {
    std::vector<std::wstring> files;
    for (const ShippedLanguage& row : ShippedLanguages()) {
        files.push_back(L"lang\\" + std::wstring(row.Name.begin(), row.Name.end()) + L".lng");
        files.push_back(L"doc\\Quorix_" + std::wstring(row.HelpCode.begin(), row.HelpCode.end()) + L".htm");
    }
    return files;
}

struct RegistryTextCase {
    const wchar_t* name;
    std::wstring expected;
};

TEST_F(InstallTest, InstallRunAndUninstall) {
    ASSERT_NO_FATAL_FAILURE(Install());

    std::wstring folder = programFolder_.substr(0, programFolder_.size() - 1);
    for (const wchar_t* file : {L"Quorix.exe", L"quorix-cli.exe", L"Uninstall.exe", L"LICENSE"}) {
        EXPECT_TRUE(PathExists(programFolder_ + file)) << Narrow(file) << " was not installed";
    }
    // Every language file and help page of the table of languages, under its own name (some are not ASCII:
    // "Español.lng") and with its bytes.
    const std::vector<std::wstring> shipped = ShippedLanguageFilesAndHelpPages();
    for (const std::wstring& file : shipped) {
        const std::optional<std::string> source = ReadBytes(HostPath(QUORIX_SOURCE_DIR) + L"\\" + file);
        EXPECT_TRUE(source.has_value()) << Narrow(file) << " is missing from the source tree";
        EXPECT_EQ(ReadBytes(programFolder_ + file), source) << Narrow(file) << " was not installed as it is";
    }
    // The word lists and their notice beside the program, with their bytes.
    for (const wchar_t* file : {L"English.txt", L"Deutsch.txt", L"Portugu\u00EAs (Brasil).txt", L"NOTICE.md"}) {
        const std::wstring path = std::wstring(L"wordlists\\") + file;
        const std::optional<std::string> source = ReadBytes(HostPath(QUORIX_SOURCE_DIR) + L"\\" + path);
        EXPECT_TRUE(source.has_value()) << Narrow(path) << " is missing from the source tree";
        EXPECT_EQ(ReadBytes(programFolder_ + path), source) << Narrow(path) << " was not installed as it is";
    }
    // The installed command-line program runs: it makes a password with the default rules, and a passphrase from
    // the list it finds beside itself.
    DWORD cliExitCode = 1;
    EXPECT_TRUE(RunAndWait(programFolder_ + L"quorix-cli.exe", L"-n 3", 20000, &cliExitCode));
    EXPECT_EQ(cliExitCode, 0u);
    cliExitCode = 1;
    EXPECT_TRUE(RunAndWait(programFolder_ + L"quorix-cli.exe", L"--words 6 --word-list English", 20000, &cliExitCode));
    EXPECT_EQ(cliExitCode, 0u);
    EXPECT_TRUE(PathExists(shortcut_)) << "no Start-menu entry";
    EXPECT_EQ(ShortcutArguments(shortcut_), L"");
    EXPECT_EQ(ShortcutArguments(captureShortcut_), L"--allow-screen-capture") << "no entry that allows capture";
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
    EXPECT_FALSE(PathExists(captureShortcut_)) << "the entry that allows capture is still there";
    EXPECT_FALSE(UninstallKeyExists()) << "Windows still lists the program";
    EXPECT_TRUE(PathExists(settingsFolder_ + L"Quorix.ini")) << "the uninstaller removed the user's settings";
}

// Files in use cannot be removed: while the program runs (it holds the running copies' mutex), the uninstaller
// leaves everything as it is.
TEST_F(InstallTest, UninstallerRefusesWhileProgramRuns) {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_FALSE(RunningMutexExists());
    Program program = StartProgram(programFolder_ + L"Quorix.exe", programFolder_);
    ASSERT_TRUE(program.process);
    ASSERT_NE(WaitForMainWindow(program, 20000).window, nullptr);
    EXPECT_TRUE(RunningMutexExists()) << "the running program holds no mutex named " << Narrow(kRunningMutex);

    ASSERT_NO_FATAL_FAILURE(RunUninstaller());
    EXPECT_TRUE(PathExists(programFolder_ + L"Quorix.exe"));
    EXPECT_TRUE(PathExists(programFolder_ + L"Uninstall.exe"));
    EXPECT_TRUE(UninstallKeyExists());

    EndProgram(program);
    EXPECT_TRUE(WaitUntil([] { return !RunningMutexExists(); }, 20000)) << "the mutex outlived the program";
    ASSERT_NO_FATAL_FAILURE(Uninstall());
    EXPECT_FALSE(UninstallKeyExists());
}

// A copy of any version, in any session, holds the same mutex; its window may have another title or be out of
// sight. While the mutex exists the installer installs nothing and the uninstaller removes nothing.
TEST_F(InstallTest, RefusesWhileAnyCopyHoldsTheRunningMutex) {
    UniqueHandle copy(::CreateMutexW(nullptr, FALSE, kRunningMutex));
    ASSERT_TRUE(copy);
    const std::optional<DWORD> refused = RunInstaller(L"/S");
    ASSERT_TRUE(refused) << "the installer did not end";
    EXPECT_NE(*refused, 0u) << "installed while a copy runs";
    EXPECT_FALSE(PathExists(programFolder_ + L"Quorix.exe"));
    EXPECT_FALSE(UninstallKeyExists());

    copy.reset();
    ASSERT_NO_FATAL_FAILURE(Install());
    copy.reset(::CreateMutexW(nullptr, FALSE, kRunningMutex));
    ASSERT_TRUE(copy);
    ASSERT_NO_FATAL_FAILURE(RunUninstaller());
    EXPECT_TRUE(PathExists(programFolder_ + L"Quorix.exe")) << "uninstalled while a copy runs";
    EXPECT_TRUE(UninstallKeyExists());
    copy.reset();
    ASSERT_NO_FATAL_FAILURE(Uninstall());
}

// The folder of an earlier installation is taken again (an update); the folder of another program is not, even
// inside Program Files: the uninstaller would later remove what Quorix put among that program's files.
TEST_F(InstallTest, ReinstallsOverItsOwnInstallation) {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(Install());
    EXPECT_TRUE(PathExists(programFolder_ + L"Quorix.exe"));
}

TEST_F(InstallTest, RefusesAFolderOfAnotherProgram) {
    const std::wstring other = SpecialFolder(CSIDL_PROGRAM_FILES) + L"QuorixTestOther\\";
    RemoveTree(other);
    ASSERT_TRUE(::CreateDirectoryW(other.c_str(), nullptr));
    ASSERT_TRUE(WriteBytes(other + L"notes.txt", "another program's file"));
    const std::optional<DWORD> exitCode = RunInstaller(L"/S /D=" + other.substr(0, other.size() - 1));
    ASSERT_TRUE(exitCode) << "the installer did not end";
    EXPECT_NE(*exitCode, 0u) << "installed into another program's folder";
    EXPECT_FALSE(PathExists(other + L"Quorix.exe"));
    EXPECT_FALSE(PathExists(other + L"Uninstall.exe"));
    EXPECT_EQ(ReadBytes(other + L"notes.txt"), std::optional<std::string>("another program's file"));
    EXPECT_FALSE(UninstallKeyExists());
    if (PathExists(other + L"Uninstall.exe")) { // clean up after a failure
        RunUninstaller(other);
    }
    RemoveTree(other);
}

// A folder inside Program Files other than the default one is accepted, however /D= gives it: in any letter case,
// with either separator (Windows takes both), unquoted as NSIS itself reads /D= (the last argument, up to the end of
// the command line) or quoted as a whole, as a script that quotes every argument passes it.
struct OtherFolderCase {
    const char* name;
    bool lowerCase;
    bool forwardSlashes;
    bool quoted;
};

class OtherFolderTest : public InstallTest, public ::testing::WithParamInterface<OtherFolderCase> {};

TEST_P(OtherFolderTest, IsAccepted) {
    const std::wstring tools = SpecialFolder(CSIDL_PROGRAM_FILES) + L"QuorixTest\\";
    const std::wstring folder = tools + L"Tools\\";
    RemoveTree(tools);
    // An existing empty folder is as good as a new one.
    ASSERT_TRUE(::CreateDirectoryW(tools.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    std::wstring given = folder.substr(0, folder.size() - 1);
    for (wchar_t& c : given) {
        c = GetParam().lowerCase ? static_cast<wchar_t>(::towlower(c)) : c;
        c = GetParam().forwardSlashes && c == L'\\' ? L'/' : c;
    }
    ASSERT_NO_FATAL_FAILURE(Install(GetParam().quoted ? L"/S \"/D=" + given + L"\"" : L"/S /D=" + given));
    EXPECT_TRUE(PathExists(folder + L"Quorix.exe"));
    EXPECT_FALSE(PathExists(programFolder_)) << "installed into the default folder instead";
    EXPECT_EQ(
        _wcsicmp(RegistryText(L"InstallLocation").value_or(L"").c_str(), folder.substr(0, folder.size() - 1).c_str()),
        0)
        << "the entry names another folder, or one with forward slashes";
    ASSERT_NO_FATAL_FAILURE(RunUninstaller(folder));
    EXPECT_TRUE(UninstallEnds(folder));
    EXPECT_FALSE(PathExists(folder));
    EXPECT_FALSE(UninstallKeyExists());
    RemoveTree(tools);
}

INSTANTIATE_TEST_SUITE_P(Given, OtherFolderTest,
                         ::testing::Values(OtherFolderCase{"Lower_case", true, false, false},
                                           OtherFolderCase{"Forward_slashes", false, true, false},
                                           OtherFolderCase{"Quoted", false, false, true},
                                           OtherFolderCase{"Quoted_with_forward_slashes", false, true, true}),
                         quorix::test::RowName{});

// While a copy is installed, another folder is refused (status 2) and the installed copy stays as it is, still
// registered: a second copy would take over the entry and leave the first without its uninstaller. Installing
// into the same folder updates it (ReinstallsOverItsOwnInstallation).
TEST_F(InstallTest, RefusesASecondFolderWhileACopyIsInstalled) {
    ASSERT_NO_FATAL_FAILURE(Install());
    const std::wstring second = SpecialFolder(CSIDL_PROGRAM_FILES) + L"QuorixTestSecond\\";
    RemoveTree(second);
    const std::optional<DWORD> exitCode = RunInstaller(L"/S /D=" + second.substr(0, second.size() - 1));
    ASSERT_TRUE(exitCode) << "the installer did not end";
    EXPECT_EQ(*exitCode, 2u) << "installed a second copy";
    EXPECT_FALSE(PathExists(second + L"Quorix.exe"));
    EXPECT_FALSE(PathExists(second + L"Uninstall.exe"));
    EXPECT_EQ(RegistryText(L"InstallLocation"), programFolder_.substr(0, programFolder_.size() - 1));
    EXPECT_TRUE(PathExists(programFolder_ + L"Quorix.exe"));
    EXPECT_TRUE(PathExists(programFolder_ + L"Uninstall.exe"));
    if (PathExists(second + L"Uninstall.exe")) { // clean up after a failure
        RunUninstaller(second);
    }
    RemoveTree(second);
}

// A control anywhere below a window (the installer's pages are child dialogs of its window).
HWND FindDescendant(HWND parent, int id) {
    struct Search {
        int id;
        HWND found;
    } search{id, nullptr};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (::GetDlgCtrlID(child) == s->id && ::IsWindowVisible(child)) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The visible dialog of a process that has the given control: the installer's window has Back (3), a message box
// its text (0xFFFF).
HWND VisibleDialogWith(const Program& program, int id) {
    for (HWND window : TopLevelWindowsOf(program.id)) {
        if (ClassName(window) == L"#32770" && ::IsWindowVisible(window) && ::GetDlgItem(window, id)) {
            return window;
        }
    }
    return nullptr;
}

constexpr int kNextButton = 1;
constexpr int kBackButton = 3;
constexpr int kFolderField = 1019; // the directory page's folder field
constexpr int kMessageText = 0xFFFF;

// Starts the installer with /D=folder, accepts the licence and presses Next on the directory page: the installer
// must show a message and stay on that page. Gives the message's text; the installer is ended.
std::wstring MessageOfTheDirectoryPage(const std::wstring& folder) {
    Program setup = StartProgram(HostPath(QUORIX_INSTALLER), {}, L"/D=" + folder);
    EXPECT_TRUE(setup.process);
    std::wstring text;
    [&] {
        HWND installer = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (installer = VisibleDialogWith(setup, kBackButton)) != nullptr; }, 30000));
        ::PostMessageW(::GetDlgItem(installer, kNextButton), BM_CLICK, 0, 0); // accepts the licence
        HWND field = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (field = FindDescendant(installer, kFolderField)) != nullptr; }, 30000));
        EXPECT_EQ(WindowText(field), folder);

        ::PostMessageW(::GetDlgItem(installer, kNextButton), BM_CLICK, 0, 0);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = VisibleDialogWith(setup, kMessageText)) != nullptr; }, 30000))
            << "no message on the directory page";
        text = WindowText(::GetDlgItem(box, kMessageText));
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return VisibleDialogWith(setup, kMessageText) == nullptr; }, 30000));
        EXPECT_EQ(FindDescendant(installer, kFolderField), field) << "left the directory page";
    }();
    ::TerminateProcess(setup.process.get(), 0);
    EXPECT_TRUE(WaitForExit(setup, 30000));
    return text;
}

// On the directory page, Next with a folder outside Program Files shows why and stays on the page.
TEST_F(InstallTest, DirectoryPageExplainsAndKeepsAFolderOutsideProgramFiles) {
    const std::wstring outside = L"C:\\QuorixOutside";
    EXPECT_NE(MessageOfTheDirectoryPage(outside).find(ProgramFiles()), std::wstring::npos);
    EXPECT_FALSE(PathExists(outside));
}

// On the directory page, Next with another folder while a copy is installed names the installed copy and stays on
// the page.
TEST_F(InstallTest, DirectoryPageNamesTheInstalledCopyForASecondFolder) {
    ASSERT_NO_FATAL_FAILURE(Install());
    const std::wstring second = ProgramFiles() + L"\\QuorixTestSecond";
    RemoveTree(second);
    const std::wstring text = MessageOfTheDirectoryPage(second);
    EXPECT_NE(text.find(programFolder_.substr(0, programFolder_.size() - 1)), std::wstring::npos) << Narrow(text);
    EXPECT_FALSE(PathExists(second));
    EXPECT_TRUE(PathExists(programFolder_ + L"Quorix.exe"));
}

// Outside Program Files every user could replace the program that others run: the installer refuses such a
// folder, says so (silently: its exit code) and leaves nothing behind. {PF} stands for Program Files.
struct RefusedFolderCase {
    const char* name;
    const wchar_t* folder;
};

class RefusedFolderTest : public InstallTest, public ::testing::WithParamInterface<RefusedFolderCase> {};

TEST_P(RefusedFolderTest, InstallsNothing) {
    std::wstring folder = GetParam().folder;
    if (folder.starts_with(L"{PF}")) {
        folder.replace(0, 4, ProgramFiles());
    }
    const bool existed = PathExists(folder);
    const std::optional<DWORD> exitCode = RunInstaller(L"/S /D=" + folder);
    ASSERT_TRUE(exitCode) << "the installer did not end";
    EXPECT_NE(*exitCode, 0u) << "accepted " << Narrow(folder);
    EXPECT_EQ(PathExists(folder), existed) << "the folder was created";
    EXPECT_FALSE(PathExists(folder + L"\\Quorix.exe"));
    EXPECT_FALSE(PathExists(folder + L"\\Uninstall.exe"));
    EXPECT_FALSE(UninstallKeyExists());
    EXPECT_FALSE(PathExists(shortcut_));
    if (PathExists(folder + L"\\Uninstall.exe")) { // clean up after a failure
        RunUninstaller(folder + L"\\");
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, RefusedFolderTest,
                         ::testing::Values(RefusedFolderCase{"Drive_root_folder", L"C:\\QuorixOutside"},
                                           RefusedFolderCase{"Program_Files_itself", L"{PF}"},
                                           RefusedFolderCase{"Up_out_of_Program_Files", L"{PF}\\..\\QuorixOutside"},
                                           RefusedFolderCase{"Name_that_only_begins_alike", L"{PF} (other)"},
                                           RefusedFolderCase{"Shared_Common_Files", L"{PF}\\Common Files"}),
                         quorix::test::RowName{});

} // namespace
} // namespace quorix::dist
