#pragma once
// Conversions between UTF-8 bytes and the UTF-16 text of the core. Portable: no Windows header.
//
// Invalid input never fails: each maximal ill-formed part of a UTF-8 sequence (bad lead byte, truncated
// sequence, overlong form, encoded surrogate, value above U+10FFFF) becomes one U+FFFD, and an unpaired UTF-16
// surrogate becomes U+FFFD (EF BF BD) in UTF-8.
#include <string>
#include <string_view>

namespace quorix {

std::u16string Utf8ToUtf16(std::string_view bytes);
// Allocates the result once, at its final size: no outgrown copy of the text is left in freed memory.
std::string Utf16ToUtf8(std::u16string_view text);

// The number of bytes of the UTF-8 form of text.
std::size_t Utf8Length(std::u16string_view text);
// Writes the UTF-8 form of text to out, which has room for Utf8Length(text) bytes; gives the end of what was
// written. For storage of one's own (one that is wiped), so that no other copy of the text is made.
char* WriteUtf8(std::u16string_view text, char* out);

// Every byte is the character of the same code (ISO-8859-1); the result is its UTF-8 form.
std::string Latin1ToUtf8(std::string_view bytes);

// The offset of the first byte of the first ill-formed sequence (the same sequences Utf8ToUtf16 replaces), or npos
// when every byte belongs to a well-formed character.
std::size_t FirstInvalidUtf8(std::string_view bytes);

} // namespace quorix
