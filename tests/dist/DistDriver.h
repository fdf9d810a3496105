#pragma once
// Helpers of the distribution tests: they start the real Quorix.exe (or an installer) under Wine from a console
// test program, find its window, drive it by control number and look at the files and the clipboard it leaves.
#include "platform/system/Unique.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::dist {

// The title of the program's main window and the caption of its message boxes; its window class.
inline constexpr wchar_t kWindowTitle[] = L"Quorix 1.00 (x64)";
inline constexpr wchar_t kMainWindowClass[] = L"WindowClass_0";

// A path of the build machine ("/work/...") as Wine sees it ("Z:\work\..."); other paths are returned unchanged.
std::wstring HostPath(std::string_view path);

// Files and folders. Folder arguments and results end with a backslash.
std::wstring MakeScratchFolder(std::wstring_view name);
bool RemoveTree(const std::wstring& folder);
bool CopyFolder(const std::wstring& from, const std::wstring& to);
bool PathExists(const std::wstring& path);
bool WriteBytes(const std::wstring& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);
std::wstring SpecialFolder(int csidl);

// A complete settings file with the default values, except that a copied password stays 60 seconds on the
// clipboard (no countdown ends during a test), and with one key the program does not know, which survives only
// as long as the program does not rewrite the file.
std::string SettingsFileWithUnknownKey();

// A fresh scratch folder holding Quorix.exe, its lang\ folder and SettingsFileWithUnknownKey() as Quorix.ini.
// Empty when something could not be copied.
std::wstring PrepareProgramFolder(std::wstring_view name);

struct Program {
    UniqueHandle process;
    DWORD id = 0;
};

// Starts a program in the given working folder. It inherits the test program's error mode (no crash dialogs,
// see SuppressCrashDialogs).
Program StartProgram(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments = {});

// A crashing program would otherwise start Wine's debugger and hang the test; children inherit the mode.
void SuppressCrashDialogs();

struct WindowWait {
    HWND window = nullptr;
    // Texts of the message boxes the program showed before its main window; each was answered with OK.
    std::vector<std::wstring> messageBoxes;
};

// Waits until the program shows its visible main window, answering message boxes on the way.
WindowWait WaitForMainWindow(const Program& program, DWORD timeoutMs);

bool WaitForExit(const Program& program, DWORD timeoutMs, DWORD* exitCode = nullptr);

// Closes the program's main window (WM_CLOSE) and waits; terminates the process if it does not end.
void EndProgram(Program& program);

// Polls the condition every 20 ms until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// The top-level windows of a process, and the class name of a window.
std::vector<HWND> TopLevelWindowsOf(DWORD processId);
std::wstring ClassName(HWND window);

std::wstring WindowText(HWND window);
// UTF-8 form of a text, for test messages.
std::string Narrow(const std::wstring& text);
HWND FindChildByClass(HWND parent, const wchar_t* className);

// The text on the clipboard (CF_UNICODETEXT), read with OpenClipboard(nullptr); nothing when there is none.
std::optional<std::wstring> ClipboardText();

// Waits until no process runs whose executable file is named `exeName`; false when the time is up first.
bool WaitForNoProcessNamed(const wchar_t* exeName, DWORD timeoutMs);

// Full paths of the modules (the program and its DLLs) loaded in a running process; empty when they cannot be read.
std::vector<std::wstring> ModulesOf(DWORD processId);

// The path of the module named `fileName` (letter case ignored) among `modules`; empty when none has that name.
std::wstring ModuleNamed(const std::vector<std::wstring>& modules, std::wstring_view fileName);

// Runs a program and waits for its end; false when it cannot be started or does not end in time.
bool RunAndWait(const std::wstring& exe, const std::wstring& arguments, DWORD timeoutMs, DWORD* exitCode);

} // namespace quorix::dist
