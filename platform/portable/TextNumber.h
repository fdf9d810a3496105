#pragma once
// Numbers as text: reading what is typed into the window, writing the decimal form. Portable: no Windows header.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

// The one rule for numbers typed into the window. Leading spaces and tabs are skipped, then an optional sign,
// then "$" for hexadecimal, "%" for binary, or decimal digits. Reading stops at the first character that is not
// a digit of the base; no digit at all gives 0. Arithmetic is 64-bit and wraps.
std::int64_t TextToInteger(std::u16string_view text);

// Decimal form: "-" before negative values, no plus sign, no leading zeros; the whole signed 64-bit range.
std::u16string DecimalText(std::int64_t value);

} // namespace quorix
