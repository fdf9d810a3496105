#pragma once
// The rules every generated password obeys, and the character classes. Portable: no Windows header.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorix {

// Class bits of CharacterClasses, in pool order.
inline constexpr std::int64_t ClassDigits = 1;
inline constexpr std::int64_t ClassUpper = 2;
inline constexpr std::int64_t ClassLower = 4;
inline constexpr std::int64_t ClassSpecial = 8;
inline constexpr std::int64_t AllClasses = ClassDigits | ClassUpper | ClassLower | ClassSpecial;

inline constexpr std::int64_t OptionRequired = 1;
inline constexpr std::int64_t OptionAllowed = 2;

inline constexpr std::int64_t MinLength = 4;
inline constexpr std::int64_t MaxLength = 80;
inline constexpr std::int64_t NoLimit = -1; // MaxEqual / MaxSequence without a limit (settings file only)

inline constexpr char16_t DigitSet[] = u"0123456789";
inline constexpr char16_t UpperSet[] = u"ABCDEFGHJKLMNPQRSTUVWXYZ";  // without I and O
inline constexpr char16_t LowerSet[] = u"abcdefghijkmnopqrstuvwxyz"; // without l
inline constexpr char16_t DefaultSpecialSet[] = u"!#$%&()[]{}<>+-*/=?@^~";

// Word mode: a passphrase of Words words joined by Separator.
inline constexpr std::int64_t DefaultWords = 6;
inline constexpr char16_t DefaultSeparator[] = u"-";
inline constexpr std::size_t MaxSeparatorLength = 4; // code points

struct PasswordRules {
    std::int64_t Option = OptionRequired;
    std::int64_t CharacterClasses = AllClasses;
    std::u16string SpecialCharacters = DefaultSpecialSet;
    std::int64_t Length = 12;
    std::int64_t MaxEqual = 4;
    std::int64_t MaxSequence = 3;
    bool Passphrase = false;                     // word mode: "New password" makes a passphrase
    std::int64_t Words = DefaultWords;           // WordsRange in generator/RuleRanges.h
    std::u16string Separator = DefaultSeparator; // 1 to MaxSeparatorLength code points, password characters only
    std::u16string WordList;                     // the list's bare name; empty: the default list of the language in use

    friend bool operator==(const PasswordRules&, const PasswordRules&) = default;
};

// A character class: its bit in CharacterClasses and its characters.
struct CharacterClass {
    std::int64_t Bit;
    std::u16string_view Set;
};

// The four classes in pool order; the special class holds specialText, which must outlive the result.
inline std::array<CharacterClass, 4> ClassSets(std::u16string_view specialText) {
    return {{{ClassDigits, DigitSet}, {ClassUpper, UpperSet}, {ClassLower, LowerSet}, {ClassSpecial, specialText}}};
}

// A character of a password is a code point: a surrogate pair is one character. A code point is a password character
// only when it shows as itself: assigned, not default-ignorable, not joining or changing its neighbour, no space
// other than U+0020 (IsLeftOut of platform/portable/CodePoints.h lists the others: controls, line breaks, format and
// bidirectional characters, zero-width characters, lone surrogates, variation selectors, Hangul fillers, combining
// marks, emoji skin-tone modifiers, regional indicators, conjoining jamo, no-break and typographic spaces,
// unassigned code points). The window strips every other one, quorix-cli refuses it.
bool IsPasswordCharacter(char32_t c);

// The special set as it takes part in passwords: specialText without the code points that are no password
// characters, every other code point kept in its order (duplicates too). The window shows, saves and draws from
// this text.
std::u16string PasswordCharactersOnly(std::u16string_view specialText);

// The same set as code points, one per element: what the pool's special part holds, position by position.
std::u32string SpecialSetCodePoints(std::u16string_view specialText);

// The first code point of specialText that is no password character; none when every one is.
std::optional<char32_t> FirstRefusedCharacter(std::u16string_view specialText);

// The pool every password is drawn from: the set of each selected class, in the order digits, capitals,
// lowercase, special (PasswordCharactersOnly of specialText). A plain concatenation: a character in two sets
// occupies two positions.
std::u16string BuildCharacterPool(std::int64_t characterClasses, std::u16string_view specialText);

// A pool ready for drawing. A position is a code point, so a character beyond U+FFFF (a surrogate pair) is one
// position; a lone surrogate of a pool given as text is a position of its own. For the ASCII characters (where
// nearly every character that required mode forces in lies) it carries the first position each holds. Built once
// when the pool changes, so that making a password need not decode or search the pool.
class PreparedPool {
public:
    static constexpr std::size_t None = std::u16string_view::npos;

    PreparedPool() = default;
    explicit PreparedPool(std::u16string text);

    // The pool as UTF-16 text.
    std::u16string_view Text() const { return text_; }
    // The number of positions (code points).
    std::size_t size() const { return wide_.empty() ? text_.size() : wide_.size(); }
    bool empty() const { return text_.empty(); }
    // True when some position holds a character beyond U+FFFF; Wide() then holds the positions' code points, and
    // the text's units are not the positions.
    bool HasPairs() const { return !wide_.empty(); }
    // True when every unit of the text is a password character of its own: no surrogate, nothing IsPasswordCharacter
    // leaves out (always so for a pool of BuildCharacterPool without pairs).
    bool UnitsArePasswordCharacters() const { return unitsArePasswordCharacters_; }
    std::u32string_view Wide() const { return wide_; }
    // The code point at position i.
    char32_t operator[](std::size_t i) const { return wide_.empty() ? text_[i] : wide_[i]; }

    // The first position of c in the pool, None when it is not there.
    std::size_t FirstPosition(char32_t c) const {
        if (!tabled_ || c >= first_.size()) {
            return wide_.empty() ? (c > 0xFFFF ? None : text_.find(static_cast<char16_t>(c))) : wide_.find(c);
        }
        return first_[c] == 0 ? None : first_[c] - std::size_t{1};
    }

    friend bool operator==(const PreparedPool& a, const PreparedPool& b) { return a.text_ == b.text_; }

private:
    std::u16string text_;
    std::u32string wide_; // the positions when the text holds a surrogate pair, else empty
    bool unitsArePasswordCharacters_ = true;
    bool tabled_ = true;                     // false for pools too long for 16-bit positions: FirstPosition searches
    std::array<std::uint16_t, 128> first_{}; // position + 1 of each ASCII character, 0 for none
};

// The largest Length that a pool of poolLength positions (code points) allows with maxEqual uses per position: their
// product, at most MaxLength; MaxLength when maxEqual is NoLimit. Other negative maxEqual values allow nothing (0).
std::int64_t ComputeLengthLimit(std::size_t poolLength, std::int64_t maxEqual);

} // namespace quorix
