#pragma once
// The one record of everything the settings file holds. Portable: no Windows header.
#include "generator/PasswordRules.h"
#include "generator/RuleRanges.h"

#include <cstdint>
#include <string>

namespace quorix {

inline constexpr char16_t DefaultLanguage[] = u"auto";
inline constexpr std::int64_t DefaultSecondsInClipboard = 10;
inline constexpr FieldRange SecondsRange{5, 60}; // of the seconds field, beside the password rules' ranges

struct Settings {
    std::u16string Language = DefaultLanguage;
    PasswordRules Rules;
    std::int64_t SecondsInClipboard = DefaultSecondsInClipboard;

    friend bool operator==(const Settings&, const Settings&) = default;
};

} // namespace quorix
