#pragma once
// The program's random source. Until Seed is called every Step hands out two words from the operating system's
// cryptographic generator, fetched in blocks; after Seed it runs the RANROT-W generator (two lagged tables of
// 17 words, lags 17 and 10), which gives a reproducible sequence. Portable: no Windows header.
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quorix {

// Fills buffer with size random bytes; false on failure. The process uses SystemRandomBytes.
using RandomBytesFunction = bool (*)(void* buffer, std::size_t size);

struct StepWords {
    std::uint32_t Y = 0;
    std::uint32_t Z = 0;
};

class RandomSource {
public:
    static constexpr std::size_t BlockWords = 256;

    RandomSource();                                   // system generator
    explicit RandomSource(RandomBytesFunction bytes); // another byte source (tests)
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;
    ~RandomSource();

    // Two 32-bit words: from the system generator, or the next RANROT-W step once seeded.
    // When the system generator fails, Step yields zeros and Failed() becomes true.
    StepWords Step();
    // Switches to RANROT-W, seeded with the low 32 bits of seed.
    void Seed(std::uint64_t seed);
    // A uniform integer from 0 to n; one Step per call, also for n = 0.
    std::uint64_t UpTo(std::uint64_t n);
    // An integer from lower to upper, both included: lower + UpTo(upper - lower). The upper bound comes first.
    std::int64_t Between(std::int64_t upper, std::int64_t lower);
    // Reorders the n elements at first in place: for i from 1 to n - 1 exchange positions i and UpTo(i).
    template <typename T> void ShuffleSequence(T* first, std::size_t n) {
        for (std::size_t i = 1; i < n; ++i) {
            std::size_t j = static_cast<std::size_t>(UpTo(i));
            std::swap(first[i], first[j]);
        }
    }

    // True once the system generator has failed since the last ClearFailure.
    bool Failed() const { return failed_; }
    void ClearFailure() { failed_ = false; }

    // RANROT-W state, visible for tests.
    std::array<std::uint32_t, 17> A{};
    std::array<std::uint32_t, 17> B{};
    std::int32_t P1 = 0;
    std::int32_t P2 = 0;
    bool Seeded = false;

private:
    StepWords SystemStep();
    bool Refill();

    RandomBytesFunction bytes_;
    std::array<std::uint32_t, BlockWords> block_{};
    std::size_t next_ = BlockWords; // first unused word of block_; BlockWords when it is used up
    bool failed_ = false;
};

// The one random source of the process.
RandomSource& ProcessRandomSource();

} // namespace quorix
