#pragma once
// Drives the real Quorix.exe from another process, the way a user and other programs meet it: copies of the
// program folder, starting and closing it, its window's controls, its message boxes, keys, and the clipboard.
// Every wait is bounded; nothing waits a fixed time.
#include <windows.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorix::e2e {

inline constexpr DWORD kWaitMs = 10000;
// A start of the program (a new Wine process, its window and controls) on a machine busy with other tests can take
// far longer than one answer: waited for this long before the start counts as failed.
inline constexpr DWORD kStartWaitMs = 60000;

// True when the driver runs under Wine rather than Windows.
bool RunningUnderWine();

// Polls the condition every 20 ms until it holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = kWaitMs);

// A path of the build machine as Wine sees it (drive Z: is the root of the Unix file system).
std::wstring WinePath(const std::string& unixPath);

std::string ReadFileBytes(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
ULONGLONG LastWriteTime(const std::wstring& path);
void RemoveTree(const std::wstring& folder);
std::wstring TempFolder();           // ends with a backslash
std::wstring RoamingAppDataFolder(); // ends with a backslash
std::wstring ProgramFilesFolder();   // ends with a backslash

// A copy of the program folder: Quorix.exe, lang\ and wordlists\, and doc\ unless left out. Removed at the end.
class ProgramCopy {
public:
    ProgramCopy(const std::wstring& folder, bool withHelpPages = true);
    ~ProgramCopy();
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    const std::wstring& Folder() const { return folder_; } // ends with a backslash
    std::wstring Exe() const { return folder_ + L"Quorix.exe"; }
    std::wstring SettingsFile() const { return folder_ + L"Quorix.ini"; }
    // Writes the settings file: the byte-order mark, then the lines, each ending in CR LF.
    void WriteSettings(const std::vector<std::string>& lines) const;

private:
    std::wstring folder_;
};

// The default settings file (resources/default_settings.ini), line by line; Seconds in clipboard can be chosen
// (short countdowns in tests).
std::vector<std::string> DefaultSettingsLines(int seconds = 10);

struct MessageBoxSeen {
    HWND box = nullptr;
    std::wstring caption;
    std::wstring text;
    // The box shows the system's error or warning icon: told by the icon's handle on Windows and by its colours on
    // the screen under Wine, where icon handles belong to one process.
    bool errorIcon = false;
    bool warningIcon = false;
};

// The screen resolution that programs started while it lives read at their start (the LogPixels value of the user's
// desktop settings); the value before it is put back at the end.
class ScreenDpiOverride {
public:
    explicit ScreenDpiOverride(DWORD dpi);
    ~ScreenDpiOverride();
    ScreenDpiOverride(const ScreenDpiOverride&) = delete;
    ScreenDpiOverride& operator=(const ScreenDpiOverride&) = delete;
    bool Set() const { return set_; }

private:
    bool set_ = false;
    bool existed_ = false;
    DWORD saved_ = 0;
};

// Where a child window of the main window lies and how it draws its text, as another program can see it.
struct ControlLayout {
    std::wstring className;
    int id = 0;
    RECT rect{};     // in the main window's client coordinates
    int textEnd = 0; // edits: where their last character starts (EM_POSFROMCHAR), which the font decides
    bool operator==(const ControlLayout& other) const;
};

struct WindowLayout {
    SIZE client{};
    std::vector<ControlLayout> controls; // in Z order
    bool operator==(const WindowLayout& other) const;
};
std::ostream& operator<<(std::ostream& out, const WindowLayout& layout);

// One run of the program.
class RunningProgram {
public:
    // `arguments` follow the quoted program path on the command line.
    explicit RunningProgram(const std::wstring& exe, const std::wstring& arguments = L"");
    ~RunningProgram(); // ends the process if it still runs
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool Started() const { return process_ != nullptr; }
    // The main window once it is shown; nullptr when it did not appear in time.
    HWND WaitForWindow(DWORD timeoutMs = kStartWaitMs);
    // The next message box of the program; none when none appeared in time.
    std::optional<MessageBoxSeen> WaitForBox(DWORD timeoutMs = kWaitMs);
    // A message box of the program that is open right now.
    std::optional<MessageBoxSeen> OpenBox();
    // Presses OK and waits until the box is gone.
    bool PressOk(const MessageBoxSeen& box);

    // What Windows sends when the window has been moved to a screen of resolution `dpi`: WM_DPICHANGED with the
    // suggested window rectangle in the program's own memory. False when it could not be sent.
    bool ChangeDpi(int dpi, const RECT& suggested) const;
    // The resolution Windows reports for the window (GetDpiForWindow where Windows has it, else the system's).
    UINT WindowDpi() const;
    WindowLayout Layout() const;

    HWND Window() const { return window_; }
    HWND Control(int number) const;
    std::wstring Text(int number) const;
    int SpinPosition(int number) const;
    bool Enabled(int number) const;
    int Checked(int number) const;
    std::wstring StatusText() const;
    void Click(int number) const;
    // Releases the left mouse button over the control, as a click ends: what the self-drawn link answers to.
    void ReleaseMouseOver(int number) const;

    // Makes the window the active one and gives the control the keyboard focus.
    void Focus(int number) const;
    int FocusedNumber() const; // control number of the focused control, -1 when none
    void PressKey(WORD key) const;
    void TypeText(const std::wstring& text) const;

    // The program's hidden window that carries its posted events (class "PostEventClass"), nullptr when none.
    HWND PostedEventWindow() const;
    // True while the process has not ended.
    bool Running() const;
    // Waits for the end of the process. The exit code, or -1 when it did not end in time.
    long WaitForExit(DWORD timeoutMs = kWaitMs);
    // WM_CLOSE, then waits for the end of the process. The exit code, or -1 when it did not end in time.
    long CloseAndWait(DWORD timeoutMs = kWaitMs);
    void EndSession() const; // WM_QUERYENDSESSION, then WM_ENDSESSION with TRUE, as Windows does at log-off

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    HWND window_ = nullptr;
};

// The shared clipboard, opened without an owner, as another program would.
// The display affinity the program asked for `window` (the property it records with every request), 0 when it
// asked for none.
DWORD RequestedAffinity(HWND window);

std::wstring ClipboardText();
std::optional<std::vector<unsigned char>> ClipboardBytes(const wchar_t* registeredFormat);
void SetClipboardText(const std::wstring& text);
void EmptyTheClipboard();

} // namespace quorix::e2e
