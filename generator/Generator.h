#pragma once
// Making one password from the rules and the character pool. Portable: no Windows header.
#include "generator/PasswordRules.h"
#include "generator/RandomSource.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

enum class GenerationStatus {
    Generated,     // Text holds the password
    NothingAsked,  // Length 0 or less, or no class selected: Text is empty, nothing was drawn
    Impossible,    // the rules cannot be met (empty pool, too few uses, runs that cannot be avoided...): Text empty
    RandomFailure, // the system's random generator failed: Text is empty, no password from a weaker source
};

struct GeneratedPassword {
    std::u16string Text;
    GenerationStatus Status = GenerationStatus::NothingAsked;
};

// Bounds that keep every call finite for rules that cannot be met.
inline constexpr int MaxGenerationAttempts = 10000;          // required-mode attempts / allowed-mode restarts
inline constexpr std::int64_t MaxDrawsPerPassword = 1 << 24; // backstop on random draws in one call

// "New password" clicked (or Return): mode is OptionRequired for the required option, anything else is allowed
// mode. Draws from random (the program's RandomSource, or a seeded source in tests); the result becomes the
// window's current password.
GeneratedPassword GeneratePassword(std::int64_t mode, const PasswordRules& rules, const PreparedPool& pool,
                                   RandomDraws random);

// The same for a pool given as text, prepared for this one call.
GeneratedPassword GeneratePassword(std::int64_t mode, const PasswordRules& rules, std::u16string_view pool,
                                   RandomDraws random);

} // namespace quorix
