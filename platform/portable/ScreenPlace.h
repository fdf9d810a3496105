#pragma once
// Where a window opens on a monitor, and whether windows are kept out of screen capture. Portable: no Windows
// header; the window layer gathers the rectangles and the session state.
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

} // namespace quorix
