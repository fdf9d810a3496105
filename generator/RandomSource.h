#pragma once
// The program's random source: the operating system's cryptographic generator, fetched in blocks. Nothing else
// can stand in for it in the program; tests hand it another byte function to make it fail. Portable: no Windows
// header.
//
// Uniform draws are made the same way from every source: UpTo takes one step of two 32-bit words, Between and
// ShuffleSequence are made of UpTo. RandomDraws lets the generator draw from any source with UpTo and Failed
// (the program's RandomSource; tests also use a seeded source of their own).
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace quorix {

// Fills buffer with size random bytes; false on failure. The process uses SystemRandomBytes.
using RandomBytesFunction = bool (*)(void* buffer, std::size_t size);

struct StepWords {
    std::uint32_t Y = 0;
    std::uint32_t Z = 0;
};

// A uniform integer from 0 to n made of the two words of one step.
std::uint64_t ScaleToBound(StepWords words, std::uint64_t n);

// lower + source.UpTo(upper - lower): an integer from lower to upper, both included. The upper bound comes first.
template <typename Source> std::int64_t DrawBetween(Source& source, std::int64_t upper, std::int64_t lower) {
    std::uint64_t span = static_cast<std::uint64_t>(upper) - static_cast<std::uint64_t>(lower);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lower) + source.UpTo(span));
}

// Reorders the n elements at first in place: for i from 1 to n - 1 exchange positions i and UpTo(i).
template <typename Source, typename T> void ShuffleWith(Source& source, T* first, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        std::size_t j = static_cast<std::size_t>(source.UpTo(i));
        std::swap(first[i], first[j]);
    }
}

class RandomSource {
public:
    static constexpr std::size_t BlockWords = 256;

    RandomSource();                                   // system generator
    explicit RandomSource(RandomBytesFunction bytes); // another byte source (tests)
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;
    ~RandomSource();

    // Two 32-bit words from the system generator. When it fails, Step yields zeros and Failed() becomes true.
    StepWords Step();
    // A uniform integer from 0 to n; one Step per call, also for n = 0.
    std::uint64_t UpTo(std::uint64_t n) { return ScaleToBound(Step(), n); }
    std::int64_t Between(std::int64_t upper, std::int64_t lower) { return DrawBetween(*this, upper, lower); }
    template <typename T> void ShuffleSequence(T* first, std::size_t n) { ShuffleWith(*this, first, n); }

    // True once the system generator has failed since the last ClearFailure.
    bool Failed() const { return failed_; }
    void ClearFailure() { failed_ = false; }

private:
    bool Refill();

    RandomBytesFunction bytes_;
    std::array<std::uint32_t, BlockWords> block_{};
    std::size_t next_ = BlockWords; // first unused word of block_; BlockWords when it is used up
    bool failed_ = false;
};

// The one random source of the process.
RandomSource& ProcessRandomSource();

// A borrowed source as the generator sees it: uniform draws and the failure flag. It does not own the source,
// which must outlive it.
class RandomDraws {
public:
    template <typename Source>
        requires(!std::same_as<std::remove_cv_t<Source>, RandomDraws>)
    RandomDraws(Source& source) // NOLINT(google-explicit-constructor): any source passes where draws are wanted
        : source_(&source), upTo_([](void* s, std::uint64_t n) { return static_cast<Source*>(s)->UpTo(n); }),
          failed_([](const void* s) { return static_cast<const Source*>(s)->Failed(); }),
          clearFailure_([](void* s) { static_cast<Source*>(s)->ClearFailure(); }) {}

    std::uint64_t UpTo(std::uint64_t n) { return upTo_(source_, n); }
    std::int64_t Between(std::int64_t upper, std::int64_t lower) { return DrawBetween(*this, upper, lower); }
    template <typename T> void ShuffleSequence(T* first, std::size_t n) { ShuffleWith(*this, first, n); }
    bool Failed() const { return failed_(source_); }
    void ClearFailure() { clearFailure_(source_); }

private:
    void* source_;
    std::uint64_t (*upTo_)(void*, std::uint64_t);
    bool (*failed_)(const void*);
    void (*clearFailure_)(void*);
};

} // namespace quorix
