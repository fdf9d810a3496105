#pragma once
// The one pair of conversions between the core's UTF-16 text (char16_t) and Windows' wide text (wchar_t,
// also 2 bytes with mingw-w64). UTF-8 conversions are the portable ones of platform/Utf8.h.
#include <string>
#include <string_view>

namespace quorix {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}
inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}
inline const wchar_t* WidePtr(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

} // namespace quorix
