#pragma once
// Turning text typed into the window into numbers. Portable: no Windows header.
#include <cstdint>
#include <string_view>

namespace quorix {

// The one rule for numbers typed into the window. Leading spaces and tabs are skipped, then an optional sign,
// then "$" for hexadecimal, "%" for binary, or decimal digits. Reading stops at the first character that is not
// a digit of the base; no digit at all gives 0. Arithmetic is 64-bit and wraps.
std::int64_t TextToInteger(std::u16string_view text);

} // namespace quorix
