#pragma once
// Choosing the size of a font in which a line of text fits a given width. Portable: no Windows header; the width
// of the text at a size is measured by the caller.
#include <functional>

namespace quorix {

// The height of the font (in pixels, positive) in which a text is shown on one line of `available` pixels:
// `designHeight` when the text is no wider than that at it, which keeps the design's look; otherwise the largest
// smaller height at which `widthAt` says it fits, down to 1 (also when not even that fits, or nothing is
// available). `widthAt`(height) gives the text's width at a height from 1 to designHeight and is asked at most
// 2 + log2(designHeight) times. Widths need not grow in exact proportion to the height (hinting rounds them), nor
// even steadily: the height returned below the design's was measured and fits, unless it is 1.
int FitFontHeight(int designHeight, int available, const std::function<int(int height)>& widthAt);

} // namespace quorix
