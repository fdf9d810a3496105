#pragma once
// Filling placeholders of a language text. Portable: no Windows header.
#include <string>
#include <string_view>

namespace quorix {

// Replaces each "%s" of the template by the next item of the "|"-separated item list (missing items are empty,
// extra items are ignored, items are not scanned again) and each "%%" by one "%". A "%" followed by anything
// else, or at the end of the template, makes the template malformed: the result is then the empty text.
std::u16string FormatText(std::u16string_view textTemplate, std::u16string_view items);

} // namespace quorix
