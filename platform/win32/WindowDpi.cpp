// The layer's screen resolution and the scaling of dialog units to pixels.
#include "platform/portable/DpiScale.h"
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
};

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

} // namespace quorix
