#pragma once
// The ranges of the window's rule fields, and bringing loaded rules into them. Portable: no Windows header.
#include "generator/PasswordRules.h"

#include <cstdint>

namespace quorix {

// The MaxEqual and MaxSequence fields; NoLimit (-1) is kept apart from these ranges.
inline constexpr std::int64_t MinMaxEqual = 1;
inline constexpr std::int64_t MaxMaxEqual = 4;
inline constexpr std::int64_t MinMaxSequence = 1;
inline constexpr std::int64_t MaxMaxSequence = 3;

// Brings rules read from a settings file to the values the window's fields show, so that the window, the
// command-line program and the generator agree: Option 1 or 2 (anything but 1 is 2), at least one of the four
// classes (none gives all four), Length at least MinLength, MaxEqual 1 to 4 and MaxSequence 1 to 3, each except
// NoLimit, which the generator honours. A Length above the length limit is handled by the limit
// (UpdateLengthLimit), the special set is taken as it is.
void FitRulesToWindowRanges(PasswordRules& rules);

} // namespace quorix
