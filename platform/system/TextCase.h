#pragma once
// Upper- and lower-casing of UTF-16 text the way Windows' CharUpperW / CharLowerW do it: one code unit at a
// time, simple (one-to-one) mappings only, so the length never changes. Portable interface: the Windows build
// asks Windows (TextCase_win.cpp); the native build uses its own table (TextCase_posix.cpp), which covers ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic. Note that U+00FF becomes U+0178 and U+00DF stays unchanged.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

std::u16string UpperCaseText(std::u16string_view text);
std::u16string LowerCaseText(std::u16string_view text);
char16_t UpperCaseChar(char16_t c);
char16_t LowerCaseChar(char16_t c);

// 1-based position of the first match of `pattern` in `text` at or after `start`, comparing characters after
// lowering each with LowerCaseChar; 0 when there is none. A start below 1 counts as 1; a start beyond the end, an
// empty text or an empty pattern finds nothing.
std::int64_t FindTextNoCase(std::u16string_view text, std::u16string_view pattern, std::int64_t start);

} // namespace quorix
