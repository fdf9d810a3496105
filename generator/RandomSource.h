#pragma once
// The program's random source: the operating system's cryptographic generator, fetched in blocks. Nothing else
// can stand in for it in the program; tests hand it another byte function to make it fail. Portable: no Windows
// header.
//
// The system source draws unbiased integers by rejection from raw bytes; the seeded source of the tests
// (generator/SeededSource.h) has its own UpTo. Between and ShuffleSequence are made of UpTo alike.
// RandomDraws lets the generator draw from either (the program's RandomSource; tests also use a seeded source).
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace quorix {

// Fills buffer with size random bytes; false on failure. The process uses SystemRandomBytes.
using RandomBytesFunction = bool (*)(void* buffer, std::size_t size);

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

// ceil(2^16 / m) for m from 2 to 256: for a byte b, (b * ByteReciprocals[m]) >> 16 is b / m exactly, since the
// rounding adds less than b / 2^16 < 1 / 256 <= 1 / m. A multiplication where a division would be slow.
inline constexpr auto ByteReciprocals = [] {
    std::array<std::uint16_t, 257> table{};
    for (unsigned m = 2; m <= 256; ++m) {
        table[m] = static_cast<std::uint16_t>((65536 + m - 1) / m);
    }
    return table;
}();

class RandomSource {
public:
    static constexpr std::size_t BlockBytes = 4096;
    // Refused raw values in a row after which the byte source counts as broken (2^-64 for a working one).
    static constexpr int MaxRefusalsInARow = 64;

    RandomSource();                                   // system generator
    explicit RandomSource(RandomBytesFunction bytes); // another byte source (tests)
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;
    ~RandomSource();

    // A uniform integer from 0 to n, by rejection: the fewest little-endian bytes whose range R covers 0 to n
    // (none for n = 0) make a raw value r, which gives r mod (n + 1) unless it lies at or above the last whole
    // multiple of n + 1 in R; then it is refused and drawn again. So every result is equally likely, and fewer
    // than half of all raw values are refused. When the byte source fails, the result is 0 and Failed() becomes
    // true.
    std::uint64_t UpTo(std::uint64_t n) {
        // The common case inline: a one-byte bound and an accepted byte of the current block.
        if (n - 1 < 0xFF && next_ < BlockBytes) {
            unsigned result = 0;
            if (AcceptByte(block_[next_], static_cast<unsigned>(n) + 1, result)) {
                ++next_;
                return result;
            }
        }
        return DrawRefusing(n);
    }
    std::int64_t Between(std::int64_t upper, std::int64_t lower) { return DrawBetween(*this, upper, lower); }
    template <typename T> void ShuffleSequence(T* first, std::size_t n) { ShuffleWith(*this, first, n); }

    // Clears every byte drawn since the last call. Called when a password is finished, so that nothing it was
    // made of stays in memory; a block is also cleared before it is refilled.
    void WipeUsed();
    // Clears the whole block, the bytes not yet drawn too; the next draw fetches a new block. Unused bytes are the
    // next passwords: the window calls this after each password, quorix-cli once its passwords are written.
    void WipeBlock();

    // True once the system generator has failed since the last ClearFailure.
    bool Failed() const { return failed_; }
    void ClearFailure() { failed_ = false; }

private:
    // For a bound m from 2 to 256: whether the byte raw is below the last whole multiple of m in 0 to 255, and
    // then raw mod m in result.
    static bool AcceptByte(unsigned raw, unsigned m, unsigned& result) {
        result = raw - m * ((raw * ByteReciprocals[m]) >> 16);
        return raw - result <= 256 - m;
    }
    std::uint64_t DrawByte(unsigned m);
    std::uint64_t DrawRefusing(std::uint64_t n);
    bool Take(unsigned count, std::uint64_t& value);
    bool Refill();

    RandomBytesFunction bytes_;
    std::array<unsigned char, BlockBytes> block_{};
    // Positions in block_. Not std::size_t: the generator keeps its own counts in that type, and a store to one of
    // them could otherwise be taken for a store to these, which would be read again after every character.
    std::uint32_t next_ = BlockBytes; // first unused byte of block_; BlockBytes when it is used up
    std::uint32_t used_ = BlockBytes; // first used byte that is not yet cleared
    bool failed_ = false;
};

// The one random source of the process.
RandomSource& ProcessRandomSource();

// A borrowed source as the generator sees it: uniform draws, the failure flag and the clearing of used bytes. It
// does not own the source, which must outlive it. The program's RandomSource is called directly, so its inline
// draw stays inline in the generator; any other source (the tests' seeded one) through function pointers.
class RandomDraws {
public:
    RandomDraws(RandomSource& source) : system_(&source) {} // NOLINT(google-explicit-constructor)

    template <typename Source>
    requires(!std::same_as<std::remove_cv_t<Source>, RandomDraws> &&
             !std::same_as<std::remove_cv_t<Source>, RandomSource>)
        RandomDraws(Source& source) // NOLINT(google-explicit-constructor): any source passes where draws are wanted
        : other_(&source), upTo_([](void* s, std::uint64_t n) { return static_cast<Source*>(s)->UpTo(n); }),
          failed_([](const void* s) { return static_cast<const Source*>(s)->Failed(); }),
          clearFailure_([](void* s) { static_cast<Source*>(s)->ClearFailure(); }),
          wipeUsed_([](void* s) { static_cast<Source*>(s)->WipeUsed(); }) {}

    std::uint64_t UpTo(std::uint64_t n) { return system_ ? system_->UpTo(n) : upTo_(other_, n); }
    std::int64_t Between(std::int64_t upper, std::int64_t lower) { return DrawBetween(*this, upper, lower); }
    template <typename T> void ShuffleSequence(T* first, std::size_t n) { ShuffleWith(*this, first, n); }
    bool Failed() const { return system_ ? system_->Failed() : failed_(other_); }
    void ClearFailure() { system_ ? system_->ClearFailure() : clearFailure_(other_); }
    void WipeUsed() { system_ ? system_->WipeUsed() : wipeUsed_(other_); }
    // The program's source when the view is of it, else nullptr.
    RandomSource* System() const { return system_; }

private:
    RandomSource* system_ = nullptr;
    void* other_ = nullptr;
    std::uint64_t (*upTo_)(void*, std::uint64_t) = nullptr;
    bool (*failed_)(const void*) = nullptr;
    void (*clearFailure_)(void*) = nullptr;
    void (*wipeUsed_)(void*) = nullptr;
};

// Wipes the bytes drawn through a RandomDraws when it goes out of scope: the random bytes a password was made of
// are cleared with it, whichever way the call ends.
class WipeDrawnOnExit {
public:
    explicit WipeDrawnOnExit(RandomDraws& random) : random_(random) {}
    ~WipeDrawnOnExit() { random_.WipeUsed(); }
    WipeDrawnOnExit(const WipeDrawnOnExit&) = delete;
    WipeDrawnOnExit& operator=(const WipeDrawnOnExit&) = delete;

private:
    RandomDraws& random_;
};

} // namespace quorix
