/*
 * Drives a separate running copy of the program from the test process: it copies the program and
 * its data folders into a scratch folder, starts it, finds its windows by process id and class,
 * and reads or works its controls through window messages, synthetic keyboard input and the
 * clipboard. RunningProgram keeps the process handle, the ids and the main window; WaitForWindow
 * has to run first, since the control lookups walk the children of the window it stores. Reads
 * that a stopped program could block go through SendMessageTimeoutW, and WaitUntil polls every 20
 * ms until a timeout. ProgramCopy and ScreenDpiOverride undo their changes in their destructors.
 */
#include "QuorixDriver.h"

#include "platform/win32/Window.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace quorix::e2e {
namespace {

constexpr wchar_t kWindowClass[] = L"WindowClass_0";
constexpr wchar_t kBoxClass[] = L"#32770";

std::wstring ClassOf(HWND window) {
    // The buffer holds 64 characters; a longer class name comes back truncated and then matches no
    // name compared here.
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// Bounded: a program that stopped (a crash held by the debugger) makes the test fail instead of hanging it.
std::wstring WindowText(HWND window) {
    DWORD_PTR length = 0;
    // SMTO_ABORTIFHUNG with kWaitMs returns zero when the window does not answer in time, and the
    // placeholder then stands in for the text.
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &length)) {
        return L"<no answer>";
    }
    // One extra character for the terminating null that WM_GETTEXT writes; the buffer size is
    // passed as its capacity.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                          kWaitMs, &copied);
    // Cut to the count copied, but never past the length asked for first, so the string ends
    // before any trailing nulls.
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

// State passed through EnumWindows' LPARAM: the process and class to match go in, and the first
// matching window comes out, null if none matches.
struct TopLevelSearch {
    DWORD processId;
    const wchar_t* className;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<TopLevelSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // Hidden windows are skipped, so only what the program shows counts; returning FALSE stops the
    // enumeration at the first match.
    if (owner == search->processId && ::IsWindowVisible(window) && ClassOf(window) == search->className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Returns the first visible top-level window of that process and class in EnumWindows' order, or
// null.
HWND FindTopLevel(DWORD processId, const wchar_t* className) {
    TopLevelSearch search{processId, className, nullptr};
    ::EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The colour that marks a system icon as shown on the screen: the error icon is red, the warning icon yellow.
enum class IconColour { None, Red, Yellow };

// Reads the icon control's pixels from the screen. Under Wine icon handles belong to one process, so the handle
// another process shows cannot be compared with the system's icons; its pixels can be seen by anyone.
IconColour IconColourOnScreen(HWND iconControl) {
    RECT rect{};
    // An unreadable or empty rectangle yields no colour, so ReadBoxChild keeps polling until its
    // timeout.
    if (!::GetWindowRect(iconControl, &rect) || rect.right <= rect.left || rect.bottom <= rect.top) {
        return IconColour::None;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // A 32-bit top-down DIB gives direct access to the copied pixels as RGBQUADs, row after row,
    // once BitBlt has copied the icon's screen area into it.
    HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    int red = 0;
    int yellow = 0;
    if (bitmap && bits) {
        // The bitmap is selected only for the copy and deselected again before its pixels are read
        // and it is deleted.
        HGDIOBJ previous = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::SelectObject(memory, previous);
        const auto* pixels = static_cast<const RGBQUAD*>(bits);
        for (int i = 0; i < width * height; ++i) {
            const RGBQUAD& p = pixels[i];
            // Per-channel thresholds: (200, 40, 30) counts as red and (220, 190, 60) as yellow; no
            // pixel counts as both, since red needs green below 100 and yellow needs it above 150.
            red += p.rgbRed > 160 && p.rgbGreen < 100 && p.rgbBlue < 100;
            yellow += p.rgbRed > 180 && p.rgbGreen > 150 && p.rgbBlue < 110;
        }
    }
    if (bitmap) {
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    constexpr int kEnough = 20; // pixels: a few stray ones from the frame or text do not count
    // Red wins only when it also outnumbers yellow: with 30 red and 50 yellow pixels the result is
    // Yellow.
    if (red >= kEnough && red > yellow) {
        return IconColour::Red;
    }
    return yellow >= kEnough ? IconColour::Yellow : IconColour::None;
}

// The static controls of a message box: the text, and the icon, by its handle where handles can be compared
// (Windows) and else by its colours once it has been drawn.
BOOL CALLBACK ReadBoxChild(HWND child, LPARAM data) {
    auto* seen = reinterpret_cast<MessageBoxSeen*>(data);
    // Only Static children matter; buttons and other controls are passed over, and TRUE keeps the
    // enumeration going.
    if (ClassOf(child) != L"Static") {
        return TRUE;
    }
    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        auto icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
        IconColour colour = IconColour::None;
        // Polls the screen until the icon shows red or yellow or kWaitMs passes; the colour is
        // then combined with the handle comparison, so either one sets the flag.
        WaitUntil([&] { return (colour = IconColourOnScreen(child)) != IconColour::None; }, kWaitMs);
        // Flags are ORed with what earlier children set, so a later child never clears them.
        seen->errorIcon = seen->errorIcon || icon == ::LoadIconW(nullptr, IDI_ERROR) || colour == IconColour::Red;
        seen->warningIcon =
            seen->warningIcon || icon == ::LoadIconW(nullptr, IDI_WARNING) || colour == IconColour::Yellow;
    } else if (seen->text.empty()) {
        seen->text = WindowText(child);
    }
    return TRUE;
}

std::wstring FolderWithBackslash(std::wstring folder) {
    // An empty path stays empty instead of becoming a lone backslash; "C:\Temp" becomes
    // "C:\Temp\", and one already ending in a backslash is returned unchanged.
    if (!folder.empty() && folder.back() != L'\\') {
        folder += L'\\';
    }
    return folder;
}

// The zeroed buffer makes the result empty when SHGetFolderPathW writes nothing into it.
std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, csidl, nullptr, 0, path);
    return FolderWithBackslash(path);
}

// Copies only the files directly inside from, overwriting any already in to; subfolders are not
// descended into, and a missing source leaves just the created target folder.
void CopyFolder(const std::wstring& from, const std::wstring& to) {
    ::CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW((from + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::CopyFileW((from + L"\\" + entry.cFileName).c_str(), (to + L"\\" + entry.cFileName).c_str(), FALSE);
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
}

void SendKey(WORD key, bool unicode, wchar_t character) {
    // Two inputs, key down then key up, go in one SendInput call, so no other input lands between
    // them.
    INPUT inputs[2] = {};
    for (int i = 0; i < 2; ++i) {
        inputs[i].type = INPUT_KEYBOARD;
        // In Unicode mode the character goes in wScan with wVk zero, which types it without a
        // virtual key; otherwise the virtual key is sent as it is.
        inputs[i].ki.wVk = unicode ? 0 : key;
        inputs[i].ki.wScan = unicode ? character : 0;
        inputs[i].ki.dwFlags = (unicode ? KEYEVENTF_UNICODE : 0) | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    ::SendInput(2, inputs, sizeof(INPUT));
}

} // namespace

bool RunningUnderWine() {
    // wine_get_version is exported by Wine's ntdll and not by the one Windows ships, so its
    // presence identifies Wine.
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    // The condition is always checked at least once, then every 20 ms; false comes only after a
    // failed check once the clock has passed end.
    ULONGLONG end = ::GetTickCount64() + timeoutMs;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (::GetTickCount64() > end) {
            return false;
        }
        ::Sleep(20);
    }
}

std::wstring WinePath(const std::string& unixPath) {
    // Maps a Unix path onto Wine's Z: drive: /tmp/q becomes Z:\tmp\q. Each byte is widened on its
    // own, which keeps ASCII paths exact.
    std::wstring path = L"Z:";
    for (char c : unixPath) {
        path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return path;
}

std::string ReadFileBytes(const std::wstring& path) {
    // Reads the whole file in binary mode; a file that cannot be opened yields an empty string.
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // Truncates and replaces the file; binary mode writes the bytes without newline translation.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::wstring& path) {
    // Anything with attributes, folders included, counts as existing.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

ULONGLONG LastWriteTime(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return 0;
    }
    // Joins the two 32-bit halves of the FILETIME into one 64-bit count, so two times compare as
    // plain numbers; 0 means the attributes could not be read.
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Deletes depth first: files with read-only cleared so DeleteFileW accepts them, subfolders
// through recursion, then the folder itself, which RemoveDirectoryW removes only once it is empty.
void RemoveTree(const std::wstring& folder) {
    std::wstring base = FolderWithBackslash(folder);
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileW((base + L"*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            // Skips the entries for the folder itself and its parent, which would otherwise make
            // the recursion climb upward.
            if (name == L"." || name == L"..") {
                continue;
            }
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(base + name);
            } else {
                ::SetFileAttributesW((base + name).c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW((base + name).c_str());
            }
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}

std::wstring TempFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, path);
    return FolderWithBackslash(path);
}

std::wstring RoamingAppDataFolder() {
    return ShellFolder(CSIDL_APPDATA);
}
std::wstring ProgramFilesFolder() {
    return ShellFolder(CSIDL_PROGRAM_FILES);
}

// Starts from an empty folder by removing whatever is already there, then copies the executable,
// the lang and wordlists folders and, when asked, doc, each read through its Z: path.
ProgramCopy::ProgramCopy(const std::wstring& folder, bool withHelpPages) : folder_(FolderWithBackslash(folder)) {
    RemoveTree(folder_);
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    ::CopyFileW(WinePath(QUORIX_EXE).c_str(), Exe().c_str(), FALSE);
    CopyFolder(WinePath(QUORIX_SOURCE_DIR "/lang"), folder_ + L"lang");
    CopyFolder(WinePath(QUORIX_SOURCE_DIR "/wordlists"), folder_ + L"wordlists");
    if (withHelpPages) {
        CopyFolder(WinePath(QUORIX_SOURCE_DIR "/doc"), folder_ + L"doc");
    }
}

ProgramCopy::~ProgramCopy() {
    RemoveTree(folder_);
}

void ProgramCopy::WriteSettings(const std::vector<std::string>& lines) const {
    // Written with the same UTF-8 byte order mark that DefaultSettingsLines strips, and with CRLF
    // after every line, the last one included.
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    WriteFileBytes(SettingsFile(), bytes);
}

std::vector<std::string> DefaultSettingsLines(int seconds) {
    std::string bytes = ReadFileBytes(WinePath(QUORIX_SOURCE_DIR "/resources/default_settings.ini"));
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.erase(0, kByteOrderMark.size());
    }
    std::vector<std::string> lines;
    // Splits on CRLF, moving start past each pair; a last line without CRLF runs to the end. For
    // "a\r\nb\r\n" (6 bytes) start goes 0, 3, 6, giving "a" and "b" and no empty last line.
    for (std::size_t start = 0, end; start < bytes.size(); start = end + 2) {
        end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        lines.push_back(bytes.substr(start, end - start));
    }
    for (std::string& line : lines) {
        // Only lines starting with exactly this key and spacing get the new value; every other
        // line passes through unchanged.
        if (line.starts_with("Seconds in clipboard = ")) {
            line = "Seconds in clipboard = " + std::to_string(seconds);
        }
    }
    return lines;
}

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

// Records whether LogPixels existed and its old value before writing the new one, so the
// destructor can restore it or delete it again.
ScreenDpiOverride::ScreenDpiOverride(DWORD dpi) {
    DWORD size = sizeof saved_;
    existed_ = ::RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr, &saved_, &size) ==
               ERROR_SUCCESS;
    set_ = ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &dpi, sizeof dpi) == ERROR_SUCCESS;
}

ScreenDpiOverride::~ScreenDpiOverride() {
    if (existed_) {
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &saved_, sizeof saved_);
    } else {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
    }
}

// Rectangles compare through EqualRect, and textEnd, the x where an Edit's last character sits, is
// part of the layout too.
bool ControlLayout::operator==(const ControlLayout& o) const {
    return className == o.className && id == o.id && ::EqualRect(&rect, &o.rect) && textEnd == o.textEnd;
}

bool WindowLayout::operator==(const WindowLayout& o) const {
    return client.cx == o.client.cx && client.cy == o.client.cy && controls == o.controls;
}

// Prints each control as class, id, left,top and width x height, so a failed layout comparison
// shows which control differs.
std::ostream& operator<<(std::ostream& out, const WindowLayout& layout) {
    out << "client " << layout.client.cx << "x" << layout.client.cy << "\n";
    for (const ControlLayout& c : layout.controls) {
        out << "  " << std::string(c.className.begin(), c.className.end()) << " " << c.id << ": " << c.rect.left << ","
            << c.rect.top << " " << c.rect.right - c.rect.left << "x" << c.rect.bottom - c.rect.top << " text end "
            << c.textEnd << "\n";
    }
    return out;
}

RunningProgram::RunningProgram(const std::wstring& exe, const std::wstring& arguments) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The executable is quoted so a path with spaces stays one argument; arguments follow after a
    // single space.
    std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    // The working folder is the one that holds the executable.
    std::wstring folder = exe.substr(0, exe.find_last_of(L'\\'));
    if (::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                         &info)) {
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
        // threadId_ is kept for AttachThreadInput and GetGUIThreadInfo; the thread handle itself
        // is closed at once, while the process handle stays open until the destructor.
        threadId_ = info.dwThreadId;
        ::CloseHandle(info.hThread);
    }
}

RunningProgram::~RunningProgram() {
    if (!process_) {
        return;
    }
    // A program still running when the object goes is terminated with exit code 1 and given up to
    // kWaitMs to end before its handle is closed.
    if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
        ::TerminateProcess(process_, 1);
        ::WaitForSingleObject(process_, kWaitMs);
    }
    ::CloseHandle(process_);
}

HWND RunningProgram::WaitForWindow(DWORD timeoutMs) {
    // The window is shown before its controls are made; the status line is filled last.
    bool ready = WaitUntil(
        [this] {
            // window_ is stored on every poll, so it can hold the window even when the status line
            // never fills and null is returned.
            window_ = FindTopLevel(processId_, kWindowClass);
            return window_ && !StatusText().empty();
        },
        timeoutMs);
    if (!ready) {
        return nullptr;
    }
    ::WaitForInputIdle(process_, timeoutMs);
    return window_;
}

std::optional<MessageBoxSeen> RunningProgram::OpenBox() {
    // Only the first visible box of the process is read, and its caption, text and icon are taken
    // as they are at this moment.
    HWND box = FindTopLevel(processId_, kBoxClass);
    if (!box) {
        return std::nullopt;
    }
    MessageBoxSeen seen;
    seen.box = box;
    seen.caption = WindowText(box);
    ::EnumChildWindows(box, ReadBoxChild, reinterpret_cast<LPARAM>(&seen));
    return seen;
}

std::optional<MessageBoxSeen> RunningProgram::WaitForBox(DWORD timeoutMs) {
    std::optional<MessageBoxSeen> seen;
    // seen ends as the last result: the box when one appeared in time, otherwise nullopt.
    WaitUntil([&] { return (seen = OpenBox()).has_value(); }, timeoutMs);
    return seen;
}

bool RunningProgram::PressOk(const MessageBoxSeen& box) {
    ::PostMessageW(box.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return WaitUntil([&] { return !::IsWindow(box.box); });
}

bool RunningProgram::ChangeDpi(int dpi, const RECT& suggested) const {
    // The message carries a pointer, which Windows does not carry over between processes: the rectangle is
    // written into the program's memory, where Windows itself would put it.
    void* remote = ::VirtualAllocEx(process_, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!remote) {
        return false;
    }
    DWORD_PTR result = 0;
    // The LPARAM is the address inside the program's memory; the block is freed once
    // SendMessageTimeoutW returns, whatever the result.
    const bool sent = ::WriteProcessMemory(process_, remote, &suggested, sizeof suggested, nullptr) &&
                      ::SendMessageTimeoutW(window_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                                            reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, kWaitMs, &result) != 0;
    ::VirtualFreeEx(process_, remote, 0, MEM_RELEASE);
    return sent;
}

UINT RunningProgram::WindowDpi() const {
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // GetDpiForWindow is looked up at run time so the code still loads where user32 lacks it;
    // without it the desktop's vertical DPI is returned.
    const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (dpiForWindow) {
        return dpiForWindow(window_);
    }
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

WindowLayout RunningProgram::Layout() const {
    WindowLayout layout;
    RECT client{};
    ::GetClientRect(window_, &client);
    layout.client = {client.right, client.bottom};
    // Children are walked in z-order; MapWindowPoints treats the RECT as two POINTs and turns
    // screen coordinates into client ones.
    for (HWND child = ::GetWindow(window_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ControlLayout c;
        c.className = ClassOf(child);
        c.id = ::GetDlgCtrlID(child);
        ::GetWindowRect(child, &c.rect);
        ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&c.rect), 2);
        // For an Edit holding text, EM_POSFROMCHAR on the last character gives its x in the low
        // word; other controls keep the default textEnd.
        if (const LRESULT length = ::SendMessageW(child, WM_GETTEXTLENGTH, 0, 0);
            length > 0 && c.className == L"Edit") {
            c.textEnd = static_cast<short>(LOWORD(::SendMessageW(child, EM_POSFROMCHAR, length - 1, 0)));
        }
        layout.controls.push_back(c);
    }
    return layout;
}

HWND RunningProgram::Control(int number) const {
    // A spin control's arrows carry its number too: the control is its edit field.
    for (HWND child = ::GetWindow(window_, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == number && ClassOf(child) != UPDOWN_CLASSW) {
            return child;
        }
    }
    return nullptr;
}

std::wstring RunningProgram::Text(int number) const {
    return WindowText(Control(number));
}

int RunningProgram::SpinPosition(int number) const {
    // Finds the up-down control carrying this number, the one Control skips, and reads its 32-bit
    // position.
    HWND arrows = ::FindWindowExW(window_, nullptr, UPDOWN_CLASSW, nullptr);
    while (arrows && ::GetDlgCtrlID(arrows) != number) {
        arrows = ::FindWindowExW(window_, arrows, UPDOWN_CLASSW, nullptr);
    }
    return static_cast<int>(::SendMessageW(arrows, UDM_GETPOS32, 0, 0));
}

bool RunningProgram::Enabled(int number) const {
    return ::IsWindowEnabled(Control(number)) != 0;
}

int RunningProgram::Checked(int number) const {
    return static_cast<int>(::SendMessageW(Control(number), BM_GETCHECK, 0, 0));
}

std::wstring RunningProgram::StatusText() const {
    return WindowText(::FindWindowExW(window_, nullptr, STATUSCLASSNAMEW, nullptr));
}

void RunningProgram::Click(int number) const {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(Control(number), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &result);
}

void RunningProgram::ReleaseMouseOver(int number) const {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(Control(number), WM_LBUTTONUP, 0, MAKELPARAM(1, 1), SMTO_ABORTIFHUNG, kWaitMs, &result);
}

void RunningProgram::Focus(int number) const {
    ::SetForegroundWindow(window_);
    // Input is attached to the program's thread only for the SetFocus call, since SetFocus acts on
    // windows of the calling thread's input queue, and detached right after.
    DWORD self = ::GetCurrentThreadId();
    ::AttachThreadInput(self, threadId_, TRUE);
    ::SetFocus(Control(number));
    ::AttachThreadInput(self, threadId_, FALSE);
}

int RunningProgram::FocusedNumber() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // -1 when the thread has no focus or the focused window is not a direct child of the main
    // window, such as a box's button.
    if (!::GetGUIThreadInfo(threadId_, &info) || !info.hwndFocus || ::GetParent(info.hwndFocus) != window_) {
        return -1;
    }
    return ::GetDlgCtrlID(info.hwndFocus);
}

void RunningProgram::PressKey(WORD key) const {
    SendKey(key, false, 0);
}

void RunningProgram::TypeText(const std::wstring& text) const {
    // Each UTF-16 unit is sent on its own, so a character outside the BMP goes as its two
    // surrogates.
    for (wchar_t c : text) {
        SendKey(0, true, c);
    }
}

HWND RunningProgram::PostedEventWindow() const {
    // Hidden, so not found by FindTopLevel.
    for (HWND window = ::FindWindowExW(nullptr, nullptr, L"PostEventClass", nullptr); window;
         window = ::FindWindowExW(nullptr, window, L"PostEventClass", nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == processId_) {
            return window;
        }
    }
    return nullptr;
}

bool RunningProgram::Running() const {
    // Running only while the handle exists and the process has not yet signalled its end.
    return process_ && ::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

long RunningProgram::CloseAndWait(DWORD timeoutMs) {
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
    return WaitForExit(timeoutMs);
}

long RunningProgram::WaitForExit(DWORD timeoutMs) {
    // -1 when the program is still running after the timeout or the wait fails; otherwise its exit
    // code.
    if (::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_, &code);
    return static_cast<long>(code);
}

void RunningProgram::EndSession() const {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window_, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, kWaitMs, &result);
    ::SendMessageTimeoutW(window_, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, kWaitMs, &result);
}

DWORD RequestedAffinity(HWND window) {
    // The affinity is read from the property's handle value; a window without the property gives
    // zero.
    return static_cast<DWORD>(reinterpret_cast<UINT_PTR>(::GetPropW(window, DisplayAffinityProperty)));
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!::OpenClipboard(nullptr)) {
        // The placeholder tells a clipboard that cannot be opened apart from one without text,
        // which gives an empty string.
        return L"<clipboard busy>";
    }
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // Copied up to the first null character.
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

std::optional<std::vector<unsigned char>> ClipboardBytes(const wchar_t* registeredFormat) {
    UINT format = ::RegisterClipboardFormatW(registeredFormat);
    if (!::OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    // nullopt both when the clipboard cannot be opened and when it holds nothing in this format.
    std::optional<std::vector<unsigned char>> bytes;
    if (HANDLE data = ::GetClipboardData(format)) {
        if (auto* start = static_cast<const unsigned char*>(::GlobalLock(data))) {
            // The vector takes the whole block as GlobalSize reports it, which can be larger than
            // the bytes put into it.
            bytes.emplace(start, start + ::GlobalSize(data));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return bytes;
}

void SetClipboardText(const std::wstring& text) {
    if (!::OpenClipboard(nullptr)) {
        return;
    }
    ::EmptyClipboard();
    // The size includes the terminating null: "ab" takes 6 bytes.
    std::size_t size = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size)) {
        std::memcpy(::GlobalLock(block), text.c_str(), size);
        ::GlobalUnlock(block);
        // On success the clipboard owns the block; it is freed here only when SetClipboardData
        // fails.
        if (!::SetClipboardData(CF_UNICODETEXT, block)) {
            ::GlobalFree(block);
        }
    }
    ::CloseClipboard();
}

void EmptyTheClipboard() {
    // A clipboard that cannot be opened is left as it is.
    if (::OpenClipboard(nullptr)) {
        ::EmptyClipboard();
        ::CloseClipboard();
    }
}

} // namespace quorix::e2e
