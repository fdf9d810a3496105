// The screen around the windows: the session state, the work area a window opens on, high contrast. Each comes from
// Windows unless a test replaced it.
#include "platform/system/System.h"
#include "platform/system/Unique.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowLayer.h"

#include <wtsapi32.h>

#include <atomic>

namespace quorix {
namespace {

struct ScreenOverrides {
    std::atomic<int> remoteSession{-1}; // -1: Windows' own; a test may change it while a message box waits
    int highContrast = -1;
    bool workAreaSet = false;
    ScreenBox workArea;
};

ScreenOverrides& Overrides() {
    static ScreenOverrides overrides;
    return overrides;
}

using SessionNotificationFunction = BOOL(WINAPI*)(HWND window, DWORD flags);
using SessionUnregisterFunction = BOOL(WINAPI*)(HWND window);

// wtsapi32.dll is no known DLL: loaded from the system folder at run time, once, and kept.
const UniqueLibrary& SessionLibrary() {
    static const UniqueLibrary wtsapi = LoadSystemLibrary(u"wtsapi32.dll");
    return wtsapi;
}

template <typename F> F SessionFunction(const char16_t* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(LibraryFunction(SessionLibrary(), name)));
}

} // namespace

void OverrideRemoteSession(int remote) {
    Overrides().remoteSession = remote < 0 ? -1 : (remote != 0);
}

void OverrideOpeningWorkArea(const ScreenBox* workArea) {
    Overrides().workAreaSet = workArea != nullptr;
    Overrides().workArea = workArea ? *workArea : ScreenBox{};
}

void OverrideHighContrast(int on) {
    Overrides().highContrast = on < 0 ? -1 : (on != 0);
}

namespace layer {

bool RemoteSession() {
    const int remote = Overrides().remoteSession;
    return remote >= 0 ? remote != 0 : GetSystemMetrics(SM_REMOTESESSION) != 0;
}

ScreenBox OpeningWorkArea() {
    if (Overrides().workAreaSet) {
        return Overrides().workArea;
    }
    POINT cursor{};
    GetCursorPos(&cursor); // where it fails, the point stays 0,0: the primary monitor
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY), &info)) {
        return ScreenBox{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return ScreenBox{info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

bool HighContrast() {
    if (const int on = Overrides().highContrast; on >= 0) {
        return on != 0;
    }
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

void WatchSessionChanges(HWND window) {
    static const auto watch = SessionFunction<SessionNotificationFunction>(u"WTSRegisterSessionNotification");
    if (watch) {
        watch(window, NOTIFY_FOR_THIS_SESSION); // refused: the state read at opening stays
    }
}

void StopWatchingSessionChanges(HWND window) {
    static const auto stop = SessionFunction<SessionUnregisterFunction>(u"WTSUnRegisterSessionNotification");
    if (stop) {
        stop(window);
    }
}

} // namespace layer
} // namespace quorix
