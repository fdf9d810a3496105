/*
 * Lists the shipped languages from a static constant table and looks up a language's plural rule
 * by its exact name.
 */
#include "i18n/ShippedLanguages.h"

namespace quorix {

std::span<const ShippedLanguage> ShippedLanguages() {
    static constexpr ShippedLanguage Rows[] = {
#include "ShippedLanguageRows.inc"
    };
    return Rows;
}

PluralRule PluralRuleOfLanguage(std::u16string_view languageName) {
    for (const ShippedLanguage& row : ShippedLanguages()) {
        // The comparison is case-sensitive, and the first matching row wins.
        if (row.Name == languageName) {
            return row.Plurals;
        }
    }
    return PluralRule::None;
}

} // namespace quorix
