#include "app/portable/StrengthLine.h"

#include "i18n/FormatText.h"
#include "platform/portable/TextNumber.h"

#include <cmath>
#include <string>

namespace quorix {
namespace {

// Far above any figure a pool of code points and a length of 80 can reach; keeps the conversion defined.
constexpr double MostBitsShown = 1e9;

std::int64_t RoundedDown(double bits) {
    if (!(bits > 0)) { // also NaN
        return 0;
    }
    return static_cast<std::int64_t>(std::floor(bits < MostBitsShown ? bits : MostBitsShown));
}

// The built-in English text of the key in its form for the number.
std::u16string BuiltInTemplate(std::u16string_view key, std::u16string_view number) {
    LanguageTable english;
    LoadBuiltInLanguage(english);
    return LookupTextFor(english, key, number);
}

} // namespace

StrengthLineChoice ChooseStrengthLine(const StrengthFigure& figure) {
    if (figure.Kind == StrengthKind::NoPassword) {
        return {StrengthNoneKey, 0};
    }
    const std::int64_t bits = RoundedDown(figure.MinEntropyBits);
    const bool weak = bits < WeakBelowBits;
    if (figure.Kind == StrengthKind::Rough) {
        return {weak ? StrengthRoughWeakKey : StrengthRoughKey, bits};
    }
    return {weak ? StrengthWeakKey : StrengthKey, bits};
}

std::u16string StrengthLineText(const StrengthFigure& figure, const LanguageTable& texts) {
    const StrengthLineChoice choice = ChooseStrengthLine(figure);
    const std::u16string number = DecimalText(choice.Bits);
    std::u16string text = FormatText(LookupTextFor(texts, choice.Key, number), number);
    if (text.empty()) {
        text = FormatText(BuiltInTemplate(choice.Key, number), number);
    }
    return text;
}

} // namespace quorix
