#pragma once
// The ranges of the window's rule fields, and bringing loaded rules into them. Portable: no Windows header.
#include "generator/PasswordRules.h"

#include <cstdint>

namespace quorix {

// The range of a number field of the window. The one table of ranges: the spin controls are made with it, loaded
// values are fitted to it (FitRulesToWindowRanges), the edit rules clamp typed values to it and the command-line
// program checks its options against it.
struct FieldRange {
    std::int64_t Min;
    std::int64_t Max;

    constexpr std::int64_t Clamp(std::int64_t value) const { return value < Min ? Min : value > Max ? Max : value; }
};
inline constexpr FieldRange LengthRange{MinLength, MaxLength}; // the top also falls to the length limit
// The MaxEqual and MaxSequence fields; NoLimit (-1) is kept apart from these ranges.
inline constexpr FieldRange MaxEqualRange{1, 4};
inline constexpr FieldRange MaxSequenceRange{1, 3};
// The number of words of a passphrase.
inline constexpr FieldRange WordsRange{3, 20};

// Brings rules read from a settings file to the values the window's fields show, so that the window, the
// command-line program and the generator agree: Option 1 or 2 (anything but 1 is 2), at least one of the four
// classes (none gives all four), Length at least MinLength, MaxEqual 1 to 4 and MaxSequence 1 to 3, each except
// NoLimit, which the generator honours; Words in WordsRange; the separator without the characters that are no
// password characters, cut to MaxSeparatorLength characters (the default "-" when none is left); a list name that
// is no bare file name (IsWordListName) empty, for the default list. A Length above the length limit is handled by
// the limit (UpdateLengthLimit), the special set is taken as it is.
void FitRulesToWindowRanges(PasswordRules& rules);

} // namespace quorix
