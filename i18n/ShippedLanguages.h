#pragma once
// The languages that ship with the program. Portable. The rows come from i18n/languages.csv, which the build turns
// into C++ (cmake/ShippedLanguages.cmake); the packages and the tests read the same table.
#include "i18n/Plurals.h"

#include <span>
#include <string_view>

namespace quorix {

// A language that ships: its file lang\<Name>.lng, the locale tag that selects it automatically and the code of
// its help page doc\Quorix_<HelpCode>.htm, and the rule by which its texts take their forms for a number.
struct ShippedLanguage {
    std::u16string_view Tag;
    std::u16string_view Name;
    std::u16string_view HelpCode;
    PluralRule Plurals = PluralRule::None;
};

// Every shipped language, one row each, in the order of the table.
std::span<const ShippedLanguage> ShippedLanguages();

// The plural rule of the shipped language named exactly so (as HelpFileOf matches it); PluralRule::None for every
// other name, whose file then shows its texts' base forms only.
PluralRule PluralRuleOfLanguage(std::u16string_view languageName);

} // namespace quorix
