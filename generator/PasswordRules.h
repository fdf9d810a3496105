#pragma once
// The rules every generated password obeys, and the character classes. Portable: no Windows header.
#include <array>
#include <cstddef>
#include <cstdint>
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

struct PasswordRules {
    std::int64_t Option = OptionRequired;
    std::int64_t CharacterClasses = AllClasses;
    std::u16string SpecialCharacters = DefaultSpecialSet;
    std::int64_t Length = 12;
    std::int64_t MaxEqual = 4;
    std::int64_t MaxSequence = 3;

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

// The pool every password is drawn from: the set of each selected class, in the order digits, capitals,
// lowercase, special. A plain concatenation: a character in two sets occupies two positions.
std::u16string BuildCharacterPool(std::int64_t characterClasses, std::u16string_view specialText);

// A pool ready for drawing: its text and, for the ASCII characters (where nearly every character that required
// mode forces in lies), the first position each holds. Built once when the pool changes, so that making a password
// need not search the pool.
class PreparedPool {
public:
    static constexpr std::size_t None = std::u16string_view::npos;

    PreparedPool() = default;
    explicit PreparedPool(std::u16string text);

    std::u16string_view Text() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    char16_t operator[](std::size_t i) const { return text_[i]; }

    // The first position of c in the pool, None when it is not there.
    std::size_t FirstPosition(char16_t c) const {
        if (!tabled_ || c >= first_.size()) {
            return text_.find(c);
        }
        return first_[c] == 0 ? None : first_[c] - std::size_t{1};
    }

    friend bool operator==(const PreparedPool&, const PreparedPool&) = default;

private:
    std::u16string text_;
    bool tabled_ = true;                     // false for pools too long for 16-bit positions: FirstPosition searches
    std::array<std::uint16_t, 128> first_{}; // position + 1 of each ASCII character, 0 for none
};

// The largest Length that a pool of poolLength positions allows with maxEqual uses per position: their product,
// at most MaxLength; MaxLength when maxEqual is NoLimit. Other negative maxEqual values allow nothing (0).
std::int64_t ComputeLengthLimit(std::size_t poolLength, std::int64_t maxEqual);

} // namespace quorix
