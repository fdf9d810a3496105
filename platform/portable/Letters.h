#pragma once
// Whether a UTF-16 code unit is a letter. Portable: no system header; the table is generated from the Unicode
// database (scripts/make_letter_table.py).
namespace quorix {

// True for a letter of the Basic Multilingual Plane (Unicode general categories Lu, Ll, Lt, Lm, Lo), in any script:
// Latin with its accents, Greek, Cyrillic, Hebrew, Arabic, CJK and so on. Digits, spaces, punctuation, symbols,
// combining marks and surrogates are no letters. Unassigned code points between two letters of a block count as
// letters.
bool IsLetter(char16_t c);

} // namespace quorix
