/*
 * Converts between UTF-8 and UTF-16 with Windows' converters. Each direction asks first for the
 * needed length and then converts into a string of that size.
 */
#include "platform/WinText.h"

#include <windows.h>

namespace quorix {

std::u16string Utf8ToUtf16Win(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    // A null output buffer with size 0 makes the call return only the count of UTF-16 units
    // needed.
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
    // needed is 0 when the conversion fails, which gives an empty string.
    std::u16string out(static_cast<std::size_t>(needed > 0 ? needed : 0), u'\0');
    if (needed > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), needed);
    }
    return out;
}

std::string Utf16ToUtf8Win(std::u16string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    // The two nulls for the default character are left unset, as CP_UTF8 requires.
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, wide, size, out.data(), needed, nullptr, nullptr);
    }
    return out;
}

} // namespace quorix
