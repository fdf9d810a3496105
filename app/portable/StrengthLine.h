#pragma once
// The strength line of the main window: the text it shows for the strength figure of the rules the next password
// would use. Portable: no Windows header.
#include "generator/Strength.h"
#include "i18n/LanguageTable.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

// Figures below this many bits are marked weak, in words.
inline constexpr std::int64_t WeakBelowBits = 40;

// Language keys of the line's texts. Each text but StrengthNoneKey holds one "%s" for the number of bits.
inline constexpr char16_t StrengthKey[] = u"strength";                   // at least N bits
inline constexpr char16_t StrengthWeakKey[] = u"strengthWeak";           // ... marked weak
inline constexpr char16_t StrengthRoughKey[] = u"strengthRough";         // ... marked as a rough figure
inline constexpr char16_t StrengthRoughWeakKey[] = u"strengthRoughWeak"; // ... both
inline constexpr char16_t StrengthNoneKey[] = u"strengthNone";           // no password possible

struct StrengthLineChoice {
    std::u16string_view Key;
    std::int64_t Bits = 0; // the figure rounded down (0 for a figure that is not a positive number); unused for
                           // StrengthNoneKey
};

// Which text shows the figure: none for NoPassword; otherwise the bound rounded down, weak below WeakBelowBits,
// rough for a Rough figure.
StrengthLineChoice ChooseStrengthLine(const StrengthFigure& figure);

// The line in the table's language, in the form of the text for the number of bits shown (a whole number:
// LookupTextFor). A template that does not fill (a "%" the formatting cannot read) gives the built-in English text,
// so the line never goes blank.
std::u16string StrengthLineText(const StrengthFigure& figure, const LanguageTable& texts);

} // namespace quorix
