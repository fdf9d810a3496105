#include "platform/portable/TextFit.h"

namespace quorix {

int FitFontHeight(int designHeight, int available, const std::function<int(int height)>& widthAt) {
    if (designHeight <= 1) {
        return 1;
    }
    if (widthAt(designHeight) <= available) {
        return designHeight;
    }
    // The largest height below the design's that fits: 1 is taken without asking, every larger one is measured.
    int fits = 1;
    int tooWide = designHeight;
    while (tooWide - fits > 1) {
        const int middle = fits + (tooWide - fits) / 2;
        if (widthAt(middle) <= available) {
            fits = middle;
        } else {
            tooWide = middle;
        }
    }
    return fits;
}

} // namespace quorix
