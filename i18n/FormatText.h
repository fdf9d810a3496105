#pragma once
// Filling placeholders of a language text. Portable: no Windows header.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorix {

// Replaces each "%s" of the template by the next item of the "|"-separated item list (missing items are empty,
// extra items are ignored, items are not scanned again) and each "%%" by one "%". A "%" followed by anything
// else, or at the end of the template, makes the template malformed: the result is then the empty text.
std::u16string FormatText(std::u16string_view textTemplate, std::u16string_view items);

// The placeholders of a text as FormatText reads it: how many "%s" it holds, and whether it holds a "%" that
// FormatText refuses (before anything but "s" or "%", or at the end). "%%" is no placeholder, nor is "%%s".
struct Placeholders {
    std::size_t Items = 0;
    bool Malformed = false;

    friend bool operator==(const Placeholders&, const Placeholders&) = default;
};
Placeholders PlaceholdersOf(std::u16string_view text);

} // namespace quorix
