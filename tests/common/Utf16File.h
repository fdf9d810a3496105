#pragma once
// A text as a file saved as UTF-16 with its byte-order mark: little-endian (what Notepad saves as "Unicode") or
// big-endian ("Unicode big endian"). The readers' tests feed such files to the settings and language readers.
#include <string>
#include <string_view>

namespace quorix::test {

inline std::string Utf16File(std::u16string_view text, bool bigEndian = false) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace quorix::test
