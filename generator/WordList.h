#pragma once
// Word lists for passphrases: reading a list from the bytes of its file, and what its words give towards a site's
// rules. Portable: no Windows header.
//
// A list is untrusted input. It is at most MaxWordListBytes, UTF-8 with or without its mark. Each line is a word,
// optionally after dice digits and white space (as published diceware lists are: "11111<TAB>abacus"); blank lines
// are skipped. A word holds letters only (IsLetterCodePoint, any plane, no unassigned code point) that are password
// characters too (IsPasswordCharacter), at most MaxWordLength of them. A word that comes again is counted once, at its
// first place. A line that is no word makes the whole list unusable; a list of fewer than MinWordListWords usable
// words is not offered.
#include "generator/PasswordRules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

inline constexpr std::size_t MaxWordListBytes = 1024 * 1024; // 1 MiB
inline constexpr std::size_t MaxWordLength = 32;             // code points
inline constexpr std::size_t MinWordListWords = 1024;
inline constexpr char16_t WordListExtension[] = u".txt";

struct WordList {
    std::u16string Name;               // the file name without ".txt"
    std::vector<std::u16string> Words; // distinct usable words, in file order

    friend bool operator==(const WordList&, const WordList&) = default;
};

enum class WordListProblem {
    None,        // List holds the words
    TooLarge,    // more than MaxWordListBytes
    NotUtf8,     // Line is the line of the first byte that is not UTF-8
    NotAWord,    // Line is the first line that is no word
    TooFewWords, // fewer than MinWordListWords distinct words (Words says how many)
};

struct WordListReading {
    WordListProblem Problem = WordListProblem::None;
    std::size_t Line = 0;  // 1-based, for NotUtf8 and NotAWord
    std::size_t Words = 0; // the number of distinct usable words found
    WordList List;         // empty unless Problem is None
};

// Reads a list named name from the bytes of its file.
WordListReading ReadWordList(std::u16string_view name, std::string_view bytes);

// Whether a list's name (as the settings file and quorix-cli give it) can name a file of a list folder: a bare
// file name as a language name is (IsBareFileName of platform/portable/PathText.h), without its ".txt".
bool IsWordListName(std::u16string_view name);

// Whether text (one line without its line end, dice digits and white space removed) is a word of a list.
bool IsListWord(std::u16string_view word);

// The class bits (ClassDigits, ClassUpper, ClassSpecial of PasswordRules.h) that every passphrase of the list holds
// by its words alone: a class is given when every word holds a character of it (capitals: an uppercase or titlecase
// letter; special: a character of the special set as PasswordCharactersOnly gives it). Never ClassLower: the
// lowercase box has no effect on words.
std::int64_t ClassesGivenByWords(const WordList& list, std::u16string_view specialText);

// Whether writing any word of the list with a capital first letter makes it hold a capital: the simple uppercase
// mapping of every word's first letter is an uppercase or titlecase letter. False for a list of words in a script
// without capitals.
bool CanGainCapitals(const WordList& list);

// The word with its first letter mapped by the simple uppercase mapping (the word as it is when that letter has
// none).
std::u16string CapitaliseFirst(std::u16string_view word);

} // namespace quorix
