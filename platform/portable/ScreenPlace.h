#pragma once
// Where a window opens on a monitor, whether windows are kept out of screen capture, and the colour of a link.
// Portable: no Windows header; the window layer gathers the rectangles, the session state and the system's colours.
#include <cstdint>

namespace quorix {

// A rectangle of the virtual screen in pixels: left and top inclusive, right and bottom exclusive. A monitor left
// of or above the primary one has negative coordinates.
struct ScreenBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// The top-left corner of a window of `width` x `height` pixels centred on `workArea` (the monitor without its
// taskbar and docked bars). A window larger than the work area in one direction keeps its left or top edge on the
// work area's, so its caption stays reachable.
ScreenPoint CentreOnWorkArea(ScreenBox workArea, int width, int height);

// Windows are kept out of capture unless the user allowed capture for the run, or the program runs in a Remote
// Desktop session: there the viewer is the user, and a window kept out of capture is black or missing for them.
bool KeepOutOfCapture(bool captureAllowed, bool remoteSession);

// The colour of an enabled link's text and underline (colours are 0x00BBGGRR): its own colour, the hover colour under
// the mouse; while high contrast is on, the system's colour of links (`hotLight`, COLOR_HOTLIGHT) in both states, as
// the user's theme chose it to be seen.
std::uint32_t LinkColour(bool highContrast, bool hovered, std::uint32_t text, std::uint32_t hover,
                         std::uint32_t hotLight);

} // namespace quorix
