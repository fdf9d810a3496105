#pragma once
// A reproducible random source for tests, benchmarks and fuzz targets: the RANROT-W generator (two lagged tables
// of 17 words, lags 17 and 10). It lives in a library of its own that the program does not link, so the program
// can only ever draw from the system generator. Portable: no Windows header.
#include "generator/RandomSource.h"

#include <array>
#include <cstdint>

namespace quorix {

// The two 32-bit words of one step of the generator.
struct StepWords {
    std::uint32_t Y = 0;
    std::uint32_t Z = 0;
};

// The seeded source's integer from 0 to n, made of the two words of one step.
std::uint64_t ScaleToBound(StepWords words, std::uint64_t n);

// The generator's state, for tests that compare two sources.
struct SeededState {
    std::array<std::uint32_t, 17> A{};
    std::array<std::uint32_t, 17> B{};
    std::int32_t P1 = 0;
    std::int32_t P2 = 0;
    bool operator==(const SeededState&) const = default;
};

class SeededSource {
public:
    // Seeded with the low 32 bits of seed.
    explicit SeededSource(std::uint64_t seed) { Seed(seed); }

    // Starts the sequence of the low 32 bits of seed anew.
    void Seed(std::uint64_t seed);
    // The next two words of the sequence.
    StepWords Step();
    std::uint64_t UpTo(std::uint64_t n) { return ScaleToBound(Step(), n); }
    std::int64_t Between(std::int64_t upper, std::int64_t lower) { return DrawBetween(*this, upper, lower); }
    template <typename T> void ShuffleSequence(T* first, std::size_t n) { ShuffleWith(*this, first, n); }
    // A seeded source never fails.
    bool Failed() const { return false; }
    void ClearFailure() {}
    // Its draws are no secret: nothing to clear.
    void WipeUsed() {}

    const SeededState& State() const { return state_; }

private:
    SeededState state_;
};

} // namespace quorix
