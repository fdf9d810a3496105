#pragma once
// Code points of UTF-16 text, and the Unicode categories of characters that show nothing or control others.
// Portable: no Windows header.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace quorix {

// The code point at text[i], and i moved past it: a surrogate pair gives the character it encodes; a lone surrogate
// gives its own value (U+D800 to U+DFFF), so every unit belongs to exactly one code point. i < text.size().
char32_t NextCodePoint(std::u16string_view text, std::size_t& i);

// The number of code points of text, as NextCodePoint counts them.
std::size_t CodePointCount(std::u16string_view text);

// The code points of text, one element each, as NextCodePoint reads them (a lone surrogate stays one of its own).
std::u32string CodePointsOf(std::u16string_view text);

// True when text holds a surrogate that is not part of a pair.
bool HasLoneSurrogate(std::u16string_view text);

// Appends c in UTF-16: one unit below U+10000, a surrogate pair above. c at most U+10FFFF.
void AppendCodePoint(std::u16string& text, char32_t c);

// The code point as "U+" and at least four upper-case hexadecimal digits, e.g. "U+200B" or "U+1F600".
std::string CodePointName(char32_t c);

// A range of code points, both ends included.
struct CodePointRange {
    char32_t First;
    char32_t Last;
};

// Every code point of the categories Cc (controls: line breaks, tabs, escape), Cf (format characters: bidirectional
// controls, zero-width characters, the byte-order mark, tags), Zl (line separator), Zp (paragraph separator) and Cs
// (surrogates), and the variation selectors FE00-FE0F and E0100-E01EF, as of Unicode 15.0; in ascending order.
std::span<const CodePointRange> ControlAndInvisibleRanges();

// Whether c lies in one of ControlAndInvisibleRanges: a character that either controls the text around it or shows
// nothing of its own.
bool IsControlOrInvisible(char32_t c);

} // namespace quorix
