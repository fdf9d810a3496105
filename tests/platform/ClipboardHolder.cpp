// Test helper: holds the clipboard open through a window of its own, as a busy program would.
//   quorix_clipboard_holder <ready event name> <release event name>
// Opens the clipboard with its window, signals the ready event, waits for the release event (at most a minute),
// then closes the clipboard. Exit code 0, or 2 when the clipboard could not be opened, 3 on bad arguments.
#include <windows.h>

#include <shellapi.h>

int main() {
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!args || count != 3) {
        return 3;
    }
    HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, args[1]);
    HANDLE release = ::OpenEventW(SYNCHRONIZE, FALSE, args[2]);
    HWND window = ::CreateWindowExW(0, L"STATIC", L"clipboard holder", 0, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    if (!ready || !release || !window) {
        return 3;
    }
    if (!::OpenClipboard(window)) {
        return 2;
    }
    ::SetEvent(ready);
    ::WaitForSingleObject(release, 60000);
    ::CloseClipboard();
    ::DestroyWindow(window);
    return 0;
}
