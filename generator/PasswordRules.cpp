/*
 * Decides which code points may stand in a password, builds the draw pool from the selected
 * classes, and prepares that pool for position lookups. ClassSetsOf fixes the class order, and
 * both BuildCharacterPool and the rules constructor of PreparedPool walk it, so the class ranges
 * recorded match the pool text. ComputeLengthLimit bounds Length by pool size times allowed uses.
 */
#include "generator/PasswordRules.h"

#include "platform/portable/CodePoints.h"

#include <algorithm>
#include <utility>

namespace quorix {

bool IsPasswordCharacter(char32_t c) {
    return !IsLeftOut(c);
}

std::u16string PasswordCharactersOnly(std::u16string_view specialText) {
    std::u16string kept;
    // The kept text is never longer than the input, so one reservation suffices.
    kept.reserve(specialText.size());
    for (std::size_t i = 0; i < specialText.size();) {
        const char32_t c = NextCodePoint(specialText, i);
        if (IsPasswordCharacter(c)) {
            AppendCodePoint(kept, c);
        }
    }
    return kept;
}

std::optional<char32_t> FirstRefusedCharacter(std::u16string_view specialText) {
    for (std::size_t i = 0; i < specialText.size();) {
        const char32_t c = NextCodePoint(specialText, i);
        if (!IsPasswordCharacter(c)) {
            return c;
        }
    }
    return std::nullopt;
}

std::vector<CharacterClass> ClassSetsOf(const PasswordRules& rules) {
    std::vector<CharacterClass> classes;
    if (rules.CharacterClasses & ClassDigits) {
        classes.push_back({ClassDigits, DigitSet});
    }
    if (rules.CharacterClasses & ClassUpper) {
        classes.push_back({ClassUpper, UpperSet});
    }
    if (rules.CharacterClasses & ClassLower) {
        classes.push_back({ClassLower, LowerSet});
    }
    if (rules.CharacterClasses & ClassSpecial) {
        classes.push_back({ClassSpecial, PasswordCharactersOnly(rules.SpecialCharacters)});
    }
    return classes;
}

bool SamePool(const PasswordRules& a, const PasswordRules& b) {
    // Bits outside AllClasses are ignored, and the raw special text counts only when ClassSpecial
    // is selected.
    const std::int64_t classes = a.CharacterClasses & AllClasses;
    return classes == (b.CharacterClasses & AllClasses) &&
           ((classes & ClassSpecial) == 0 || a.SpecialCharacters == b.SpecialCharacters);
}

std::u16string BuildCharacterPool(const PasswordRules& rules) {
    std::u16string pool;
    for (const CharacterClass& c : ClassSetsOf(rules)) {
        pool += c.Set;
    }
    return pool;
}

PreparedPool::PreparedPool(const PasswordRules& rules) : PreparedPool(BuildCharacterPool(rules)) {
    std::size_t first = 0;
    for (const CharacterClass& c : ClassSetsOf(rules)) {
        const std::size_t count = CodePointCount(c.Set);
        // With digits and capitals selected, digits take positions 0 to 9 and the 24 capitals 10
        // to 33.
        classes_.push_back({c.Bit, first, count});
        first += count;
    }
    source_ = rules;
}

PreparedPool::PreparedPool(std::u16string text) : text_(std::move(text)) {
    unitsArePasswordCharacters_ =
        std::all_of(text_.begin(), text_.end(), [](char16_t c) { return IsPasswordCharacter(c); });
    // wide_ is filled only when some code point takes two units; otherwise positions are the
    // text's units.
    if (CodePointCount(text_) != text_.size()) {
        wide_.reserve(text_.size());
        for (std::size_t i = 0; i < text_.size();) {
            wide_.push_back(NextCodePoint(text_, i));
        }
    }
    const std::size_t positions = size();
    // first_ stores position + 1 in 16 bits with 0 for none, so longer pools search instead.
    if (positions >= 0xFFFF) {
        tabled_ = false;
        return;
    }
    // Walking down lets earlier positions overwrite later ones, leaving each first position; '0'
    // at position 0 is stored as 1.
    for (std::size_t i = positions; i-- > 0;) {
        const char32_t c = (*this)[i];
        if (c < first_.size()) {
            first_[c] = static_cast<std::uint16_t>(i + 1);
        }
    }
}

std::int64_t ComputeLengthLimit(std::size_t poolLength, std::int64_t maxEqual) {
    if (maxEqual == NoLimit) {
        return MaxLength;
    }
    if (maxEqual <= 0 || poolLength == 0) {
        return 0;
    }
    // Either factor alone may reach MaxLength; compare before multiplying so that no product overflows.
    if (maxEqual >= MaxLength || poolLength >= static_cast<std::size_t>(MaxLength)) {
        return MaxLength;
    }
    std::int64_t product = static_cast<std::int64_t>(poolLength) * maxEqual;
    // Example: 10 positions with maxEqual 4 give 40; 24 positions give 96, capped at 80.
    return product < MaxLength ? product : MaxLength;
}

} // namespace quorix
