// Message boxes of the layer: owned by the program's foreground window, in front of the thread's other windows.
#include "platform/system/WinText.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowLayer.h"

#include <vector>

namespace quorix {
namespace {

// Records the thread's visible top-level windows and takes them out of the way of a message box.
struct SetAside {
    // The window as enumerated; RestoreThreadWindows checks it is still a window before touching
    // it.
    HWND handle;
    // Set when the window had WS_EX_TOPMOST, which was removed and is put back afterwards.
    bool wasTopmost;
    // True only when this code disabled the window, so a window that was already disabled stays
    // disabled after the box.
    bool disabled;
};

// EnumWindows visits every top-level window. Each visible one of the calling thread loses its
// topmost style, and each enabled one other than `foreground` is disabled. Every one of them is
// recorded for RestoreThreadWindows.
std::vector<SetAside> SetAsideThreadWindows(HWND foreground) {
    struct Context {
        HWND foreground;
        std::vector<SetAside> list;
    } context{foreground, {}};
    EnumWindows(
        [](HWND h, LPARAM param) -> BOOL {
            // The context lives on this function's stack; EnumWindows runs the callback before it
            // returns, so the pointer is valid throughout.
            auto* c = reinterpret_cast<Context*>(param);
            if (GetWindowThreadProcessId(h, nullptr) != GetCurrentThreadId() || !IsWindowVisible(h)) {
                return TRUE;
            }
            SetAside entry{h, (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, false};
            if (entry.wasTopmost) {
                SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            }
            if (IsWindowEnabled(h) && h != c->foreground) {
                EnableWindow(h, FALSE);
                entry.disabled = true;
            }
            c->list.push_back(entry);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&context));
    return context.list;
}

void RestoreThreadWindows(const std::vector<SetAside>& list) {
    for (const SetAside& entry : list) {
        // A window destroyed while the box was open is skipped.
        if (!IsWindow(entry.handle)) {
            continue;
        }
        if (entry.disabled) {
            EnableWindow(entry.handle, TRUE);
        }
        if (entry.wasTopmost) {
            SetWindowPos(entry.handle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

} // namespace

int ShowMessageBox(std::u16string_view caption, std::u16string_view text, uint32_t flags) {
    HWND foreground = GetForegroundWindow();
    DWORD process = 0;
    if (foreground) {
        GetWindowThreadProcessId(foreground, &process);
    }
    // The box is owned only by a foreground window of this process; a foreground window of another
    // program gives no owner.
    HWND owner = process == GetCurrentProcessId() ? foreground : nullptr;
    // Windows are set aside before the box appears and restored after MessageBoxW returns; the box
    // blocks until then.
    const std::vector<SetAside> setAside = SetAsideThreadWindows(foreground);
    // Held through MessageBoxW and RestoreThreadWindows, and destroyed when the function returns.
    const layer::MessageBoxCaptureScope keptOutOfCapture;
    const int result = MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(), flags);
    RestoreThreadWindows(setAside);
    return result;
}

} // namespace quorix
