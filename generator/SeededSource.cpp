/*
 * Draws from two 17-word tables; Seed fills both from a 32-bit multiplicative recurrence and
 * discards 31 steps, each Step writes at P1 and moves both indices down, wrapping 0 to 16.
 */
#include "generator/SeededSource.h"

namespace quorix {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int r) {
    // r must lie in 1..31, since 0 would shift by 32.
    return (x << r) | (x >> (32 - r));
}

constexpr std::uint32_t SeedMultiplier = 2891336453u;

} // namespace

std::uint64_t ScaleToBound(StepWords words, std::uint64_t n) {
    std::uint64_t m = n + 1;
    std::uint64_t lo = m & 0xFFFFFFFFu;
    std::uint64_t hi = m >> 32;
    std::uint64_t y = words.Y;
    std::uint64_t z = words.Z;
    // Takes the high part of (Y·2^32 + Z)·(n + 1) without the Z·lo term or carries, so the result
    // never exceeds n; n of 0 gives 0.
    return ((y * lo) >> 32) + ((z * hi) >> 32) + y * hi;
}

StepWords SeededSource::Step() {
    SeededState& s = state_;
    StepWords words;
    words.Y = Rotl(s.B[s.P1], 19) + s.B[s.P2];
    words.Z = Rotl(s.A[s.P1], 27) + s.A[s.P2];
    s.A[s.P1] = words.Y;
    s.B[s.P1] = words.Z;
    s.P1 = s.P1 == 0 ? 16 : s.P1 - 1;
    s.P2 = s.P2 == 0 ? 16 : s.P2 - 1;
    return words;
}

void SeededSource::Seed(std::uint64_t seed) {
    SeededState& s = state_;
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    for (std::size_t i = 0; i < 17; ++i) {
        s.B[i] = x * SeedMultiplier + 1;
        s.A[i] = s.B[i] * SeedMultiplier + 1;
        x = s.A[i];
    }
    s.P1 = 0;
    s.P2 = 10;
    for (int i = 0; i < 31; ++i) {
        Step();
    }
}

} // namespace quorix
