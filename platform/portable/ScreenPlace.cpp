#include "platform/portable/ScreenPlace.h"

namespace quorix {
namespace {

// The start of a span of `size` centred on [low, high); `low` when it does not fit. Computed in 64 bits: the
// rectangles come from the system.
int CentreOn(int low, int high, int size) {
    const long long room = static_cast<long long>(high) - low - size;
    return room <= 0 ? low : static_cast<int>(low + room / 2);
}

} // namespace

ScreenPoint CentreOnWorkArea(ScreenBox workArea, int width, int height) {
    return ScreenPoint{CentreOn(workArea.left, workArea.right, width), CentreOn(workArea.top, workArea.bottom, height)};
}

std::uint32_t LinkColour(bool highContrast, bool hovered, std::uint32_t text, std::uint32_t hover,
                         std::uint32_t hotLight) {
    if (highContrast) {
        return hotLight;
    }
    return hovered ? hover : text;
}

bool KeepOutOfCapture(bool captureAllowed, bool remoteSession) {
    return !captureAllowed && !remoteSession;
}

} // namespace quorix
