#pragma once
// The strength of the passwords the generator makes for a set of rules: a proven lower bound on the min-entropy of
// its output (the headline), the Shannon entropy exact or bracketed, and the naive figure. Portable: no Windows
// header. The methods and why each bound holds are in doc/strength-proof.md.
#include "generator/PasswordRules.h"

namespace quorix {

enum class StrengthKind {
    NoPassword, // the rules cannot make a password: no figure
    Proven,     // a pool of distinct characters: the tight methods
    Rough,      // the special set repeats characters or holds digits or letters: one simple bound
};

struct StrengthFigure {
    StrengthKind Kind = StrengthKind::NoPassword;
    double MinEntropyBits = 0; // proven lower bound on the min-entropy (the headline); for Rough the simple bound
    double ShannonLowBits = 0; // Shannon entropy bracket; equal to ShannonHighBits when exact
    double ShannonHighBits = 0;
    bool MinEntropyExact = false;
    bool ShannonExact = false;
    double NaiveBits = 0; // Length x log2(number of distinct pool characters)
};

// The figures for the passwords GeneratePassword makes with rules.Option as the mode (OptionRequired for the
// required mode, anything else allowed mode) and the pool BuildCharacterPool builds from the rules. Every field
// is finite; MinEntropyBits <= ShannonLowBits <= ShannonHighBits <= NaiveBits up to rounding.
StrengthFigure ComputeStrength(const PasswordRules& rules);

// The methods ComputeStrength may use, all by default. The tests turn the exact ones for small rules off, so that
// the bounds meant for larger rules are checked against the same enumeration.
struct StrengthMethods {
    bool SmallExact = true; // enumerate the whole law when the rules are small enough
    bool Chains = true;     // the chains over profiles and runs, where they are cheap enough
    bool Types = true;      // required mode: the sums over types, where there are few enough
};
StrengthFigure ComputeStrength(const PasswordRules& rules, const StrengthMethods& methods);

} // namespace quorix
