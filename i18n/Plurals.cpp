/*
 * Turns a number's decimal text into its CLDR operands, picks the plural category that a rule
 * gives them, and maps a category to the key ending of its form. OperandsOf checks the text and
 * reads i, i % 100, v and whether f is zero in one pass. PluralCategoryOf applies the rule to
 * those operands and hands whole numbers under the Russian and Polish rules to SlavicCategory.
 * Text that shows no number is "other" under every rule.
 */
#include "i18n/Plurals.h"

#include <cstdint>

namespace quorix {
namespace {

// The CLDR operands of a number text that the rules look at.
struct Operands {
    bool IsNumber = false;
    std::uint32_t Integer = 0;       // i, held at IntegerCap once it reaches it (the rules ask only for 0 and 1)
    std::uint32_t IntegerMod100 = 0; // i % 100
    std::size_t FractionDigits = 0;  // v
    bool FractionIsZero = true;      // f = 0
};

constexpr std::uint32_t IntegerCap = 1000;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

Operands OperandsOf(std::u16string_view text) {
    Operands number;
    const std::size_t point = text.find(u'.');
    const std::u16string_view integer = text.substr(0, point);
    const std::u16string_view fraction = point == std::u16string_view::npos ? u"" : text.substr(point + 1);
    // A missing integer part ("" or ".5") or a point with nothing after it ("4.") shows no number,
    // so IsNumber stays false.
    if (integer.empty() || (point != std::u16string_view::npos && fraction.empty())) {
        return number;
    }
    for (const char16_t c : integer) {
        if (!IsDigit(c)) {
            return number;
        }
        const std::uint32_t digit = c - u'0';
        // Growth stops once the value is at or past the cap, so it never exceeds 9999 and a long
        // digit run cannot overflow: "12345" gives 1, 12, 123, 1234, then 1000.
        number.Integer = number.Integer >= IntegerCap ? IntegerCap : number.Integer * 10 + digit;
        // Only the last two digits count, so the remainder is taken at each step: "1213" gives 1,
        // 12, 21, 13.
        number.IntegerMod100 = (number.IntegerMod100 * 10 + digit) % 100;
    }
    for (const char16_t c : fraction) {
        if (!IsDigit(c)) {
            return number;
        }
        // "1.00" keeps this true and "1.50" clears it, which is how Spanish counts "1.0" as one.
        number.FractionIsZero = number.FractionIsZero && c == u'0';
    }
    number.FractionDigits = fraction.size();
    number.IsNumber = true;
    return number;
}

// one, few, many of Russian and Polish for a whole number (v = 0); oneByLastDigit: Russian's one (21, 31, ...).
PluralCategory SlavicCategory(const Operands& number, bool oneByLastDigit) {
    const std::uint32_t last = number.IntegerMod100 % 10;
    const bool teen = number.IntegerMod100 >= 11 && number.IntegerMod100 <= 14;
    // Russian looks at the last digit, so 21 is one and 11 is not. Polish needs i = 1 itself, so
    // 21 falls to many there.
    if (oneByLastDigit ? last == 1 && number.IntegerMod100 != 11 : number.Integer == 1) {
        return PluralCategory::One;
    }
    // 22 is few, but 12 and 112 are teens (i % 100 = 12) and are many.
    if (last >= 2 && last <= 4 && !teen) {
        return PluralCategory::Few;
    }
    return PluralCategory::Many;
}

} // namespace

PluralCategory PluralCategoryOf(PluralRule rule, std::u16string_view numberText) {
    const Operands number = OperandsOf(numberText);
    if (!number.IsNumber) {
        return PluralCategory::Other;
    }
    const bool whole = number.FractionDigits == 0;
    bool one = false;
    switch (rule) {
    case PluralRule::None:
        return PluralCategory::Other;
    case PluralRule::English:
        one = number.Integer == 1 && whole;
        break;
    case PluralRule::Spanish:
        one = number.Integer == 1 && number.FractionIsZero;
        break;
    case PluralRule::French:
    case PluralRule::Portuguese:
        one = number.Integer <= 1;
        break;
    case PluralRule::Russian:
    case PluralRule::Polish:
        // Under both rules a number with decimals is "other".
        return whole ? SlavicCategory(number, rule == PluralRule::Russian) : PluralCategory::Other;
    }
    // A rule value outside the listed cases leaves one false and gives "other".
    return one ? PluralCategory::One : PluralCategory::Other;
}

std::u16string_view PluralFormSuffix(PluralCategory category) {
    switch (category) {
    case PluralCategory::One:
        return u"_one";
    case PluralCategory::Few:
        return u"_few";
    case PluralCategory::Many:
        return u"_many";
    case PluralCategory::Other:
        break;
    }
    // Other, and any value outside the enum, gives the bare key.
    return u"";
}

} // namespace quorix
