#pragma once
// Letters and capitals of every plane, for the words of word lists. Portable: no system header; the tables are
// generated from the Unicode database (scripts/make_letter_table.py word-letters).
namespace quorix {

// True for a letter (general categories Lu, Ll, Lt, Lm, Lo) of any plane; an unassigned code point is none.
bool IsLetterCodePoint(char32_t c);

// True for an uppercase or titlecase letter (Lu, Lt).
bool IsCapitalLetter(char32_t c);

// The simple uppercase mapping of UnicodeData.txt; c itself when it has none.
char32_t SimpleUppercase(char32_t c);

} // namespace quorix
