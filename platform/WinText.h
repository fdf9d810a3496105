#pragma once
// The one pair of conversions between the core's UTF-16 text (char16_t) and Windows' wide text (wchar_t,
// also 2 bytes with mingw-w64), plus UTF-8 conversions done by Windows.
#include <string>
#include <string_view>

namespace quorix {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

inline std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string FromWide(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline const wchar_t* WidePtr(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

// UTF-8 bytes to UTF-16 and back, with Windows' converter (invalid sequences become U+FFFD).
std::u16string Utf8ToUtf16Win(std::string_view bytes);
std::string Utf16ToUtf8Win(std::u16string_view text);

} // namespace quorix
