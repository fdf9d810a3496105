#pragma once
// Scaling between 96-DPI units and the pixels of a screen resolution, and moving a layout from one resolution to
// another. Portable: no Windows header. Every function takes values of a window layout (a few thousand at most);
// resolutions are positive.
namespace quorix {

// The design's resolution: one unit is one pixel at 96 DPI.
inline constexpr int DesignDpi = 96;

// The resolutions Windows gives a screen: 96 DPI (100 %) to 480 DPI (500 %). A resolution outside them, in a
// message from outside, is not one the window can be on.
inline constexpr int LowestScreenDpi = 96;
inline constexpr int HighestScreenDpi = 480;
bool IsScreenDpi(int dpi);

// value * numerator / denominator, rounded to the nearest integer with halves away from zero, as Windows'
// MulDiv rounds. The denominator is positive.
int ScaleRounded(int value, int numerator, int denominator);

// Pixels at `dpi` of a value in 96-DPI units: ScaleRounded(units, dpi, 96).
int UnitsToPixels(int units, int dpi);
// 96-DPI units of a pixel count at `dpi`: floor(pixels * 96 / dpi + 0.5), exactly.
int PixelsToUnits(int pixels, int dpi);

// A rectangle of a layout: left and top edge, width and height.
struct LayoutBox {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const LayoutBox&) const = default;
};

// A box laid out at `fromDpi` (made from 96-DPI units with UnitsToPixels, each value on its own) as it is laid
// out from the same units at `toDpi`. Exact for every resolution of at least 96 DPI, so that moving a window
// between screens any number of times never lets its layout drift.
LayoutBox RescaleBox(LayoutBox pixels, int fromDpi, int toDpi);

// The height of a font of `points` points at `dpi`, as CreateFontW takes it (negative: the character height).
int FontHeightAtDpi(int points, int dpi);
// A font height made for `fromDpi`, for `toDpi`.
int RescaleFontHeight(int height, int fromDpi, int toDpi);

// A system metric Windows gave for `systemDpi`, for a window at `dpi` (where Windows cannot give it for that one).
int MetricAtDpi(int metric, int systemDpi, int dpi);

// A spin field at `dpi`: the margin on each side of the text in its edit (one unit), and the width of its arrows for
// a field `height` pixels high (half the height, at least 18 units).
int SpinEditMargin(int dpi);
int SpinArrowsWidth(int height, int dpi);

} // namespace quorix
