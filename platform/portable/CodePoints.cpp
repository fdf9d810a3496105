/*
 * Walks UTF-16 text one code point at a time, joining valid surrogate pairs. It counts, collects
 * or checks the points, encodes a point back into UTF-16, and names a point in U+ form. A
 * surrogate without its partner passes through as a value of its own.
 */
#include "platform/portable/CodePoints.h"

namespace quorix {
namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

// The caller must have i < text.size(). i advances by 2 for a pair and by 1 otherwise: D83D DE00
// gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
    const char16_t unit = text[i++];
    if (IsHighSurrogate(unit) && i < text.size() && IsLowSurrogate(text[i])) {
        const char16_t low = text[i++];
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
    }
    return unit;
}

std::size_t CodePointCount(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        NextCodePoint(text, i);
    }
    return count;
}

std::u32string CodePointsOf(std::u16string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        points.push_back(NextCodePoint(text, i));
    }
    return points;
}

bool HasLoneSurrogate(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // Only an unpaired surrogate can come back in this range, because pairs are already
        // joined.
        if (c >= 0xD800 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

void AppendCodePoint(std::u16string& text, char32_t c) {
    if (c < 0x10000) {
        text.push_back(static_cast<char16_t>(c));
        return;
    }
    // 0x1F600 - 0x10000 = 0xF600 splits into 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

std::string CodePointName(char32_t c) {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string digits;
    // Pads to at least four hex digits: 0x41 gives "U+0041", and 0x1F600 gives "U+1F600".
    for (; c != 0 || digits.size() < 4; c >>= 4) {
        digits.insert(digits.begin(), Hex[c & 0xF]);
    }
    return "U+" + digits;
}

} // namespace quorix
