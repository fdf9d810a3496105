// The layer's screen resolution, the window's own resolution, and the scaling of dialog units to pixels.
#include "platform/portable/DpiScale.h"
#include "platform/system/System.h"
#include "platform/system/Unique.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowLayer.h"

namespace quorix {
namespace {

// The resolution the layer works in: the screen's at start-up, then that of the screen the window was moved to
// (both axes have the same one there).
struct ScreenDpi {
    int X = 96;
    int Y = 96;
    int system = 96;        // the screen's at start-up
    int windowOverride = 0; // a test's resolution of the window, 0 for Windows' own
};

using DpiForWindowFunction = UINT(WINAPI*)(HWND window);
using MetricForDpiFunction = int(WINAPI*)(int index, UINT dpi);
using DpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR monitor, int kind, UINT* dpiX, UINT* dpiY);
constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// GetDpiForMonitor of shcore.dll (Windows 8.1 on), looked up at run time in the system folder.
DpiForMonitorFunction DpiForMonitor() {
    static const UniqueLibrary shcore = LoadSystemLibrary(u"shcore.dll"); // stays loaded
    return reinterpret_cast<DpiForMonitorFunction>(
        reinterpret_cast<void*>(LibraryFunction(shcore, u"GetDpiForMonitor")));
}

ScreenDpi& Dpi() {
    static ScreenDpi dpi;
    return dpi;
}

} // namespace

namespace layer {

void ReadScreenDpi() {
    ScreenDpi& s = Dpi();
    WindowDcScope screen(nullptr);
    if (screen) {
        s.X = GetDeviceCaps(screen.dc(), LOGPIXELSX);
        s.Y = GetDeviceCaps(screen.dc(), LOGPIXELSY);
    }
    if (s.X <= 0 || s.Y <= 0) {
        s.X = s.Y = 96;
    }
    s.system = s.Y;
}

int WindowDpi(HWND window) {
    if (const int dpi = Dpi().windowOverride; dpi > 0) {
        return dpi;
    }
    static const auto dpiForWindow = UserFunctionAs<DpiForWindowFunction>(u"GetDpiForWindow"); // Windows 10 1607
    if (dpiForWindow) {
        return static_cast<int>(dpiForWindow(window));
    }
    static const auto dpiForMonitor = DpiForMonitor();
    UINT x = 0;
    UINT y = 0;
    if (dpiForMonitor &&
        SUCCEEDED(dpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), EffectiveDpi, &x, &y))) {
        return static_cast<int>(y);
    }
    return Dpi().system; // one resolution for every screen: Windows sends no change of it
}

int SystemMetric(int index, int dpi) {
    static const auto metricForDpi = UserFunctionAs<MetricForDpiFunction>(u"GetSystemMetricsForDpi"); // 1607
    if (metricForDpi) {
        return metricForDpi(index, static_cast<UINT>(dpi));
    }
    return MetricAtDpi(GetSystemMetrics(index), Dpi().system, dpi); // GetSystemMetrics answers for the system's
}

void SetScreenDpi(int dpi) {
    Dpi().X = Dpi().Y = dpi;
}

} // namespace layer

int ToPixelsX(int value) {
    return value == KeepValue ? value : UnitsToPixels(value, Dpi().X);
}
int ToPixelsY(int value) {
    return value == KeepValue ? value : UnitsToPixels(value, Dpi().Y);
}

int FromPixelsX(int pixels) {
    return pixels == KeepValue ? pixels : PixelsToUnits(pixels, Dpi().X);
}

int FromPixelsY(int pixels) {
    return pixels == KeepValue ? pixels : PixelsToUnits(pixels, Dpi().Y);
}

int ScreenDpiX() {
    return Dpi().X;
}
int ScreenDpiY() {
    return Dpi().Y;
}

void OverrideScreenDpi(int dpiX, int dpiY) {
    if (dpiX > 0 && dpiY > 0) {
        Dpi().X = dpiX;
        Dpi().Y = dpiY;
    }
}

void OverrideWindowDpi(int dpi) {
    Dpi().windowOverride = dpi > 0 ? dpi : 0;
}

} // namespace quorix
