#pragma once
// The one record of everything the settings file holds. Portable: no Windows header.
#include "generator/PasswordRules.h"

#include <cstdint>
#include <string>

namespace quorix {

inline constexpr char16_t DefaultLanguage[] = u"auto";
inline constexpr std::int64_t DefaultSecondsInClipboard = 10;

struct Settings {
    std::u16string Language = DefaultLanguage;
    PasswordRules Rules;
    std::int64_t SecondsInClipboard = DefaultSecondsInClipboard;

    friend bool operator==(const Settings&, const Settings&) = default;
};

} // namespace quorix
