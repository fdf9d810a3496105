#include "platform/portable/CodePoints.h"

#include <algorithm>
#include <array>

namespace quorix {
namespace {

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Unicode 15.0, UnicodeData.txt: the categories Cc, Cf, Zl, Zp and Cs, plus the variation selectors (category Mn).
constexpr std::array<CodePointRange, 28> Ranges{{
    {0x0000, 0x001F},   // Cc: C0 controls (tab, line feed, carriage return, escape...)
    {0x007F, 0x009F},   // Cc: delete and the C1 controls
    {0x00AD, 0x00AD},   // Cf: soft hyphen
    {0x0600, 0x0605},   // Cf: Arabic number signs
    {0x061C, 0x061C},   // Cf: Arabic letter mark
    {0x06DD, 0x06DD},   // Cf: Arabic end of ayah
    {0x070F, 0x070F},   // Cf: Syriac abbreviation mark
    {0x0890, 0x0891},   // Cf: Arabic pound and piastre marks above
    {0x08E2, 0x08E2},   // Cf: Arabic disputed end of ayah
    {0x180E, 0x180E},   // Cf: Mongolian vowel separator
    {0x200B, 0x200F},   // Cf: zero width space, non-joiner, joiner; left-to-right and right-to-left marks
    {0x2028, 0x2028},   // Zl: line separator
    {0x2029, 0x2029},   // Zp: paragraph separator
    {0x202A, 0x202E},   // Cf: bidirectional embeddings and overrides
    {0x2060, 0x2064},   // Cf: word joiner, invisible operators
    {0x2066, 0x206F},   // Cf: bidirectional isolates, deprecated format characters
    {0xD800, 0xDFFF},   // Cs: surrogates (only ever alone here)
    {0xFE00, 0xFE0F},   // variation selectors 1-16
    {0xFEFF, 0xFEFF},   // Cf: zero width no-break space (byte-order mark)
    {0xFFF9, 0xFFFB},   // Cf: interlinear annotation characters
    {0x110BD, 0x110BD}, // Cf: Kaithi number sign
    {0x110CD, 0x110CD}, // Cf: Kaithi number sign above
    {0x13430, 0x1343F}, // Cf: Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3}, // Cf: shorthand format controls
    {0x1D173, 0x1D17A}, // Cf: musical symbol format controls
    {0xE0001, 0xE0001}, // Cf: language tag
    {0xE0020, 0xE007F}, // Cf: tag characters
    {0xE0100, 0xE01EF}, // variation selectors 17-256
}};

} // namespace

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
    c -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

std::string CodePointName(char32_t c) {
    constexpr char Hex[] = "0123456789ABCDEF";
    std::string digits;
    for (; c != 0 || digits.size() < 4; c >>= 4) {
        digits.insert(digits.begin(), Hex[c & 0xF]);
    }
    return "U+" + digits;
}

std::span<const CodePointRange> ControlAndInvisibleRanges() {
    return Ranges;
}

bool IsControlOrInvisible(char32_t c) {
    // The first range whose end is not below c is the only one that can hold it.
    auto range = std::lower_bound(Ranges.begin(), Ranges.end(), c,
                                  [](const CodePointRange& r, char32_t value) { return r.Last < value; });
    return range != Ranges.end() && range->First <= c;
}

} // namespace quorix
