#include "i18n/ShippedLanguages.h"

namespace quorix {

std::span<const ShippedLanguage> ShippedLanguages() {
    static constexpr ShippedLanguage Rows[] = {
#include "ShippedLanguageRows.inc"
    };
    return Rows;
}

} // namespace quorix
