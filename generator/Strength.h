#pragma once
// How hard a password made by these rules is to guess, for someone who knows the rules. Portable: no Windows
// header.
#include "generator/PasswordRules.h"

namespace quorix {

enum class StrengthKind { NoPassword, Proven, Rough };
struct StrengthFigure {
    StrengthKind Kind = StrengthKind::NoPassword;
    double MinEntropyBits = 0; // proven lower bound on the min-entropy (the headline); for Rough the simple bound
    double ShannonLowBits = 0; // Shannon entropy bracket; equal to ShannonHighBits when exact
    double ShannonHighBits = 0;
    bool MinEntropyExact = false;
    bool ShannonExact = false;
    double NaiveBits = 0; // Length x log2(number of distinct pool characters)
};
StrengthFigure ComputeStrength(const PasswordRules& rules);

} // namespace quorix
