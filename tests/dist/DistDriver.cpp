/*
 * Implements the distribution-test helpers on the Win32 API: file and folder chores on paths whose
 * folders end with a backslash, starting and ending a program, and reading its windows, modules
 * and the clipboard. The waits go through WaitUntil, which re-checks a condition every 20 ms;
 * WaitForMainWindow, ClipboardText and WaitForNoProcessNamed are built on it. The tests shown call
 * PrepareProgramFolder or MakeScratchFolder, then StartProgram and a wait, and finally EndProgram
 * and RemoveTree. Program holds the process handle: StartProgram closes the thread handle at once,
 * and EndProgram resets the process handle.
 */
#include "tests/dist/DistDriver.h"

#include "platform/win32/Clipboard.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwchar>

namespace quorix::dist {
namespace {

// Each byte becomes one wide character unchanged, so this suits ASCII paths such as the build
// folders; it does not decode UTF-8.
std::wstring Widen(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

bool IsFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder must end with a backslash because "*" is appended directly; a folder that cannot be
// listed visits nothing.
template <typename Visit> void ForEachEntry(const std::wstring& folder, Visit visit) {
    WIN32_FIND_DATAW found;
    UniqueFind find(::FindFirstFileW((folder + L"*").c_str(), &found));
    if (!find) {
        return;
    }
    do {
        if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0) {
            visit(found);
        }
    } while (::FindNextFileW(find.get(), &found));
}

// Passed to EnumWindows through its LPARAM, because the callback is a lambda without captures that
// converts to a plain function pointer.
struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

// A message box's text lies in its static control 0xFFFF.
std::wstring AnswerMessageBox(HWND box) {
    std::wstring text = WindowText(::GetDlgItem(box, 0xFFFF));
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    // Posting OK instead of sending it returns without waiting for the box to close on the
    // program's own thread.
    return text;
}

} // namespace

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
    ProcessWindows found{processId, {}};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* state = reinterpret_cast<ProcessWindows*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == state->processId) {
                state->windows.push_back(window);
            }
            // TRUE keeps the enumeration going, so every window of the process is collected.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

std::wstring ClassName(HWND window) {
    // Zeroed so a failing call gives an empty name; longer class names are cut to 255 characters.
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

std::wstring HostPath(std::string_view path) {
    std::wstring result = Widen(path);
    // For example "/work/lang/" becomes "Z:/work/lang/" and then "Z:\work\lang\"; a relative "a/b"
    // only becomes "a\b".
    if (!result.empty() && result.front() == L'/') {
        result.insert(0, L"Z:");
    }
    for (wchar_t& c : result) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return result;
}

std::wstring MakeScratchFolder(std::wstring_view name) {
    wchar_t temp[MAX_PATH + 1] = {};
    DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW returns the required size when the buffer is too small, so a length above
    // MAX_PATH means the path did not fit.
    if (length == 0 || length > MAX_PATH) {
        return {};
    }
    // The process id and tick count make the name differ between runs, e.g.
    // "quorix-plant-1234-567890\"; RemoveTree clears any leftover of the same name first.
    std::wstring folder = std::wstring(temp, length) + std::wstring(name) + L"-" +
                          std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(::GetTickCount()) + L"\\";
    RemoveTree(folder);
    return ::CreateDirectoryW(folder.c_str(), nullptr) ? folder : std::wstring();
}

bool RemoveTree(const std::wstring& folder) {
    // A path that is not a folder gives true only when nothing exists there, so a file of that
    // name gives false.
    if (!IsFolder(folder)) {
        return !PathExists(folder);
    }
    ForEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
        std::wstring path = folder + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Children are removed first and their results ignored; RemoveDirectoryW fails if
            // anything remained, so the return value still reports it. Read-only is cleared
            // because DeleteFileW refuses read-only files.
            RemoveTree(path + L"\\");
        } else {
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(path.c_str());
        }
    });
    return ::RemoveDirectoryW(folder.c_str()) != 0;
}

bool CopyFolder(const std::wstring& from, const std::wstring& to) {
    // Only the last level of the target is created; existing target files are overwritten.
    if (!IsFolder(from) || (!IsFolder(to) && !::CreateDirectoryW(to.c_str(), nullptr))) {
        return false;
    }
    bool ok = true;
    ForEachEntry(from, [&](const WIN32_FIND_DATAW& entry) {
        std::wstring source = from + entry.cFileName;
        std::wstring target = to + entry.cFileName;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The copy comes before `&& ok`, so one failure does not skip the remaining entries.
            ok = CopyFolder(source + L"\\", target + L"\\") && ok;
        } else {
            ok = ::CopyFileW(source.c_str(), target.c_str(), FALSE) && ok;
        }
    });
    return ok;
}

bool PathExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteBytes(const std::wstring& path, std::string_view bytes) {
    UniqueFile file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // CREATE_ALWAYS truncates an existing file; success needs every byte written.
    return file && ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    // Ends at end of file (zero bytes read) or on a failed read, which returns the bytes read so
    // far rather than nothing.
    while (::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    return bytes;
}

std::wstring SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    std::wstring result = path;
    // The backslash is added to match the folder convention; a failing lookup gives an empty
    // string.
    return result.empty() || result.back() == L'\\' ? result : result + L"\\";
}

std::string SettingsFileWithUnknownKey() {
    std::string bytes = ReadBytes(HostPath(QUORIX_SOURCE_DIR "/resources/default_settings.ini")).value_or("");
    const std::string seconds = "Seconds in clipboard = ";
    const std::size_t at = bytes.find(seconds);
    // When the key is missing, `end` stays npos too, so one check covers both a missing key and a
    // missing line end.
    const std::size_t end = at == std::string::npos ? at : bytes.find("\r\n", at);
    if (end == std::string::npos) {
        return {};
    }
    // The value after "Seconds in clipboard = " is replaced up to its CRLF, whose CRLF then ends
    // the added unknown-key line.
    bytes.replace(at, end - at, seconds + "60\r\nUnknown key = kept until the program rewrites this file");
    return bytes;
}

std::wstring PrepareProgramFolder(std::wstring_view name) {
    std::wstring folder = MakeScratchFolder(name);
    // Each step runs only after the previous succeeded; on a failure the scratch folder stays on
    // disk.
    if (folder.empty() || !::CopyFileW(HostPath(QUORIX_EXE).c_str(), (folder + L"Quorix.exe").c_str(), FALSE) ||
        !CopyFolder(HostPath(QUORIX_SOURCE_DIR "/lang/"), folder + L"lang\\") ||
        !WriteBytes(folder + L"Quorix.ini", SettingsFileWithUnknownKey())) {
        return {};
    }
    return folder;
}

void SuppressCrashDialogs() {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

Program StartProgram(const std::wstring& exe, const std::wstring& folder, const std::wstring& arguments) {
    // The exe is quoted so a path with spaces stays one argument; CreateProcessW may write into
    // the command line, hence the mutable buffer.
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        return {};
    }
    ::CloseHandle(info.hThread);
    Program program;
    program.process.reset(info.hProcess);
    program.id = info.dwProcessId;
    return program;
}

WindowWait WaitForMainWindow(const Program& program, DWORD timeoutMs) {
    WindowWait result;
    if (!program.process) {
        return result;
    }
    ::WaitForInputIdle(program.process.get(), timeoutMs);
    // Boxes already answered: a posted OK may not have closed a box by the next poll, and without
    // this list its text would be recorded again.
    std::vector<HWND> answered;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindowsOf(program.id)) {
                std::wstring className = ClassName(window);
                // "#32770" is the dialog class that message boxes use.
                if (className == L"#32770" && ::IsWindowVisible(window) &&
                    std::find(answered.begin(), answered.end(), window) == answered.end()) {
                    answered.push_back(window);
                    result.messageBoxes.push_back(AnswerMessageBox(window));
                } else if (className == kMainWindowClass && ::IsWindowVisible(window) &&
                           WindowText(window) == kWindowTitle) {
                    result.window = window;
                }
            }
            // Stops on the main window or on the program's exit, so a program that quits after its
            // message boxes returns with no window.
            return result.window != nullptr || ::WaitForSingleObject(program.process.get(), 0) == WAIT_OBJECT_0;
        },
        timeoutMs);
    return result;
}

bool WaitForExit(const Program& program, DWORD timeoutMs, DWORD* exitCode) {
    if (!program.process || ::WaitForSingleObject(program.process.get(), timeoutMs) != WAIT_OBJECT_0) {
        return false;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(program.process.get(), &code);
    if (exitCode) {
        *exitCode = code;
    }
    return true;
}

void EndProgram(Program& program) {
    if (!program.process) {
        return;
    }
    if (::WaitForSingleObject(program.process.get(), 0) != WAIT_OBJECT_0) {
        for (HWND window : TopLevelWindowsOf(program.id)) {
            if (ClassName(window) == kMainWindowClass) {
                ::PostMessageW(window, WM_CLOSE, 0, 0);
            }
        }
        // Ten seconds to close on its own, then the process is terminated and waited for up to
        // five more.
        if (!WaitForExit(program, 10000)) {
            ::TerminateProcess(program.process.get(), 1);
            ::WaitForSingleObject(program.process.get(), 5000);
        }
    }
    program.process.reset();
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
        if (condition()) {
            return true;
        }
        // Unsigned subtraction keeps the elapsed time right across the wrap of GetTickCount; the
        // condition is checked once even with a zero timeout.
        if (::GetTickCount() - start >= timeoutMs) {
            return false;
        }
        ::Sleep(20);
    }
}

std::wstring WindowText(HWND window) {
    if (!window) {
        return {};
    }
    wchar_t text[1024] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    // The length is clamped to 1023 because the buffer also holds the terminator.
    return std::wstring(text, length < 1024 ? length : 1023);
}

std::string Narrow(const std::wstring& text) {
    // The first call measures the UTF-8 size and the second converts; empty text gives size 0 and
    // an empty string.
    int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                          nullptr);
    return result;
}

HWND FindChildByClass(HWND parent, const wchar_t* className) {
    return ::FindWindowExW(parent, nullptr, className, nullptr);
}

std::optional<std::wstring> ClipboardText() {
    std::optional<std::wstring> text;
    WaitUntil(
        [&] {
            // Another process may hold the clipboard, so opening is retried for up to 5 s; once
            // open, the poll ends whether or not text was there.
            ClipboardScope clipboard(nullptr);
            if (!clipboard) {
                return false;
            }
            HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
            GlobalLockScope lock(data);
            if (lock) {
                // Copied into the string while the lock still holds the memory.
                text = static_cast<const wchar_t*>(lock.data());
            }
            return true;
        },
        5000);
    return text;
}

bool WaitForNoProcessNamed(const wchar_t* exeName, DWORD timeoutMs) {
    return WaitUntil(
        [&] {
            UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
            PROCESSENTRY32W entry{};
            entry.dwSize = sizeof entry;
            // A failed snapshot counts as not yet done, so the next poll tries again.
            if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE || !::Process32FirstW(snapshot.get(), &entry)) {
                return false;
            }
            do {
                if (_wcsicmp(entry.szExeFile, exeName) == 0) {
                    return false;
                }
            } while (::Process32NextW(snapshot.get(), &entry));
            return true;
        },
        timeoutMs);
}

std::vector<std::wstring> ModulesOf(DWORD processId) {
    std::vector<std::wstring> modules;
    UniqueFile snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    if (!snapshot || !::Module32FirstW(snapshot.get(), &entry)) {
        return modules;
    }
    do {
        modules.emplace_back(entry.szExePath);
    } while (::Module32NextW(snapshot.get(), &entry));
    return modules;
}

std::wstring ModuleNamed(const std::vector<std::wstring>& modules, std::wstring_view fileName) {
    for (const std::wstring& path : modules) {
        // Either slash separates; names compare without letter case, so
        // "C:\Windows\system32\USER32.dll" matches "user32.dll".
        std::size_t slash = path.find_last_of(L"\\/");
        std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
        if (_wcsicmp(name.c_str(), std::wstring(fileName).c_str()) == 0) {
            return path;
        }
    }
    return {};
}

bool RunAndWait(const std::wstring& exe, const std::wstring& arguments, DWORD timeoutMs, DWORD* exitCode) {
    // No working folder is given, so the child starts in the test program's current folder.
    Program program = StartProgram(exe, {}, arguments);
    if (!program.process) {
        return false;
    }
    if (!WaitForExit(program, timeoutMs, exitCode)) {
        ::TerminateProcess(program.process.get(), 1);
        return false;
    }
    return true;
}

} // namespace quorix::dist
