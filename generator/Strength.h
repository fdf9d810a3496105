#pragma once
// The strength of the passwords the generator makes for a set of rules: a proven lower bound on the min-entropy of
// its output (the headline), the Shannon entropy exact or bracketed, and the naive figure. Portable: no Windows
// header. The methods and why each bound holds are in doc/strength-proof.md.
#include "generator/PasswordRules.h"
#include "generator/WordList.h"

#include <cstdint>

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

// The work one figure may take, in steps: one step is one pass of the innermost loop of a method whose work grows
// with the rules faster than the pool (a look-up in a hash table counts 32, one in a large table or a small map 8).
// A method that would take the figure past the budget is not run, or given up as soon as it would, and the cheaper
// proven bound it would have sharpened is shown instead: a figure of the same kind (a proven bound is not marked
// rough for it), only no longer exact where the left-out method was. So the figure depends on the rules alone, the
// same on every machine and in every build. The work besides (the pool, sorted by a radix sort, and the bounds that
// take a pass over it or a few over the length) is linear in the special set and at most quadratic in the length.
inline constexpr std::uint64_t StrengthStepBudget = 8'000'000;

// The methods ComputeStrength may use, all by default. The tests turn the exact ones for small rules off, so that
// the bounds meant for larger rules are checked against the same enumeration, and lower the budget to check the
// bounds taken past it.
struct StrengthMethods {
    bool SmallExact = true; // enumerate the whole law when the rules are small enough
    bool Chains = true;     // the chains over profiles and runs, where they are cheap enough
    bool Types = true;      // required mode: the sums over types, where there are few enough
    std::uint64_t Budget = StrengthStepBudget;
};

// What one figure cost: the steps its methods took (at most the budget), and whether a method was left out
// because it would have gone past the budget.
struct StrengthWork {
    std::uint64_t Steps = 0;
    bool BudgetHit = false;
};

StrengthFigure ComputeStrength(const PasswordRules& rules, const StrengthMethods& methods);
StrengthFigure ComputeStrength(const PasswordRules& rules, const StrengthMethods& methods, StrengthWork& work);

// The figures for the passphrases GeneratePassphrase makes from rules and list (word mode; rules.Passphrase itself is
// not looked at). The passphrases are uniform over the random choices (the words, and where something is added, the
// place and the character of each addition): the min-entropy and the Shannon entropy are log2 of the number of
// choices when the text tells every choice apart (Proven, exact), otherwise that less log2 of the largest number of
// choices that can give one text (Proven, a lower bound). NaiveBits is log2 of the number of choices.
StrengthFigure ComputeStrength(const PasswordRules& rules, const WordList& list);

} // namespace quorix
