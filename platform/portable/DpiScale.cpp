/*
 * Converts between 96-DPI design units and screen pixels with integer arithmetic, and moves
 * layouts, fonts and system metrics from one resolution to another. ScaleRounded is the shared
 * rounding step; PixelsToUnits inverts UnitsToPixels, so RescaleBox can recover a box's units and
 * lay them out again at the new resolution.
 */
#include "platform/portable/DpiScale.h"

#include <algorithm>
#include <cstdint>

namespace quorix {

bool IsScreenDpi(int dpi) {
    return dpi >= LowestScreenDpi && dpi <= HighestScreenDpi;
}

int ScaleRounded(int value, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{value} * numerator;
    const std::int64_t half = denominator / 2;
    // Adding or subtracting half the denominator before truncating division rounds halves away
    // from zero: 5 at 144/96 gives (720 + 48) / 96 = 8, and -5 gives -8.
    return static_cast<int>(product < 0 ? (product - half) / denominator : (product + half) / denominator);
}

int UnitsToPixels(int units, int dpi) {
    return ScaleRounded(units, dpi, DesignDpi);
}

int PixelsToUnits(int pixels, int dpi) {
    // floor((2 * pixels * 96 + dpi) / (2 * dpi)) in integers: division that rounds towards minus infinity.
    const std::int64_t numerator = std::int64_t{2} * pixels * DesignDpi + dpi;
    const std::int64_t denominator = std::int64_t{2} * dpi;
    std::int64_t quotient = numerator / denominator;
    // C++ division truncates towards zero, so a negative inexact quotient is one too high; the
    // decrement makes it the floor.
    if (numerator % denominator != 0 && numerator < 0) {
        --quotient;
    }
    return static_cast<int>(quotient);
}

LayoutBox RescaleBox(LayoutBox pixels, int fromDpi, int toDpi) {
    // Each value goes through units rather than being scaled directly: 8 pixels at 144 DPI are 5
    // units, which are 10 pixels at 192 DPI.
    auto rescale = [&](int value) { return UnitsToPixels(PixelsToUnits(value, fromDpi), toDpi); };
    return {rescale(pixels.x), rescale(pixels.y), rescale(pixels.w), rescale(pixels.h)};
}

int FontHeightAtDpi(int points, int dpi) {
    // Points are 1/72 inch: 9 points at 96 DPI gives -12.
    return -ScaleRounded(points, dpi, 72);
}

int RescaleFontHeight(int height, int fromDpi, int toDpi) {
    return ScaleRounded(height, toDpi, fromDpi);
}

int MetricAtDpi(int metric, int systemDpi, int dpi) {
    return systemDpi > 0 ? ScaleRounded(metric, dpi, systemDpi) : metric;
}

int SpinEditMargin(int dpi) {
    return UnitsToPixels(1, dpi);
}

int SpinArrowsWidth(int height, int dpi) {
    constexpr int LeastArrowsWidth = 18; // units
    return std::max(UnitsToPixels(LeastArrowsWidth, dpi), height / 2);
}

} // namespace quorix
