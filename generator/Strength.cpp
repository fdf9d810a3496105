#include "generator/Strength.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quorix {
namespace {

// Required mode cannot take a character from a selected class that has none.
bool SelectedClassIsEmpty(const PasswordRules& rules) {
    return rules.Option == OptionRequired && (rules.CharacterClasses & ClassSpecial) != 0 &&
           rules.SpecialCharacters.empty();
}

} // namespace

// A simple figure: Length x log2 of the distinct pool characters, "rough" when the pool repeats a character.
StrengthFigure ComputeStrength(const PasswordRules& rules) {
    StrengthFigure figure;
    const std::u16string pool = BuildCharacterPool(rules.CharacterClasses, rules.SpecialCharacters);
    if (pool.empty() || rules.Length < 1 || rules.Length > ComputeLengthLimit(pool.size(), rules.MaxEqual) ||
        SelectedClassIsEmpty(rules)) {
        return figure;
    }
    const std::set<char16_t> distinct(pool.begin(), pool.end());
    const double bits = static_cast<double>(rules.Length) * std::log2(static_cast<double>(distinct.size()));
    figure.Kind = distinct.size() == pool.size() ? StrengthKind::Proven : StrengthKind::Rough;
    figure.MinEntropyBits = bits;
    figure.ShannonLowBits = bits;
    figure.ShannonHighBits = bits;
    figure.NaiveBits = bits;
    return figure;
}

} // namespace quorix
