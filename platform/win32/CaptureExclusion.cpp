// Keeping the program's windows and message boxes out of screen capture.
#include "platform/portable/ScreenPlace.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowLayer.h"

#include <cstdint>

namespace quorix {
namespace {

bool& CaptureAllowed() {
    static bool allowed = false;
    return allowed;
}

using SetAffinityFunction = BOOL(WINAPI*)(HWND window, DWORD affinity);

// Message boxes are dialogs of this class; the box is activated as it is shown, before it is first painted.
constexpr wchar_t DialogClass[] = L"#32770";

bool IsDialog(HWND window) {
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) > 0 && lstrcmpW(name, DialogClass) == 0;
}

LRESULT CALLBACK MessageBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && IsDialog(window) && !GetPropW(window, DisplayAffinityProperty)) {
        layer::ExcludeFromCapture(window);
    } else if (code == HCBT_DESTROYWND) {
        layer::ForgetCaptureExclusion(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void AllowScreenCapture(bool allow) {
    CaptureAllowed() = allow;
}

namespace layer {

bool CaptureExcluded() {
    return KeepOutOfCapture(CaptureAllowed(), RemoteSession());
}

void ExcludeFromCapture(HWND window) {
    // Windows 7 and later; WDA_EXCLUDEFROMCAPTURE from Windows 10 2004 on, WDA_MONITOR (black in captures) before.
    static const auto setAffinity = UserFunctionAs<SetAffinityFunction>(u"SetWindowDisplayAffinity");
    if (!setAffinity) {
        return;
    }
    if (!CaptureExcluded()) {
        if (GetPropW(window, DisplayAffinityProperty)) { // kept out until now: the session became a remote one
            setAffinity(window, WDA_NONE);
            RemovePropW(window, DisplayAffinityProperty);
        }
        return;
    }
    DWORD affinity = WDA_EXCLUDEFROMCAPTURE;
    if (!setAffinity(window, affinity)) {
        affinity = WDA_MONITOR;
        setAffinity(window, affinity); // refused as well: the window stays as it is, and nobody is told
    }
    SetPropW(window, DisplayAffinityProperty, reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(affinity)));
}

void ForgetCaptureExclusion(HWND window) {
    RemovePropW(window, DisplayAffinityProperty);
}

void RefreshMessageBoxCapture() {
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM) -> BOOL {
            if (IsDialog(window)) {
                ExcludeFromCapture(window);
            }
            return TRUE;
        },
        0);
}

// Also while capture is allowed: a session that changes while the box is open can exclude it again.
MessageBoxCaptureScope::MessageBoxCaptureScope()
    : hook_(SetWindowsHookExW(WH_CBT, MessageBoxHook, nullptr, GetCurrentThreadId())) {}

MessageBoxCaptureScope::~MessageBoxCaptureScope() = default;

} // namespace layer
} // namespace quorix
