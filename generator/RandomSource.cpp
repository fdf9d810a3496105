#include "generator/RandomSource.h"

#include "platform/portable/Wipe.h"
#include "platform/system/SystemRandom.h"

namespace quorix {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int r) {
    return (x << r) | (x >> (32 - r));
}

constexpr std::uint32_t SeedMultiplier = 2891336453u;

} // namespace

RandomSource::RandomSource() : RandomSource(SystemRandomBytes) {}

RandomSource::RandomSource(RandomBytesFunction bytes) : bytes_(bytes) {}

RandomSource::~RandomSource() {
    WipeBytes(block_.data(), sizeof block_);
}

bool RandomSource::Refill() {
    if (!bytes_(block_.data(), sizeof block_)) {
        WipeBytes(block_.data(), sizeof block_);
        failed_ = true;
        return false;
    }
    next_ = 0;
    return true;
}

// Two words of the system block; each word is cleared as soon as it is taken.
StepWords RandomSource::SystemStep() {
    if (next_ + 2 > BlockWords && !Refill()) {
        return StepWords{};
    }
    StepWords words{block_[next_], block_[next_ + 1]};
    WipeBytes(&block_[next_], 2 * sizeof(std::uint32_t));
    next_ += 2;
    return words;
}

StepWords RandomSource::Step() {
    if (!Seeded) {
        return SystemStep();
    }
    StepWords words;
    words.Y = Rotl(B[P1], 19) + B[P2];
    words.Z = Rotl(A[P1], 27) + A[P2];
    A[P1] = words.Y;
    B[P1] = words.Z;
    P1 = P1 == 0 ? 16 : P1 - 1;
    P2 = P2 == 0 ? 16 : P2 - 1;
    return words;
}

void RandomSource::Seed(std::uint64_t seed) {
    Seeded = true;
    std::uint32_t x = static_cast<std::uint32_t>(seed);
    for (std::size_t i = 0; i < 17; ++i) {
        B[i] = x * SeedMultiplier + 1;
        A[i] = B[i] * SeedMultiplier + 1;
        x = A[i];
    }
    P1 = 0;
    P2 = 10;
    for (int i = 0; i < 31; ++i) {
        Step();
    }
}

std::uint64_t RandomSource::UpTo(std::uint64_t n) {
    StepWords words = Step();
    std::uint64_t m = n + 1;
    std::uint64_t lo = m & 0xFFFFFFFFu;
    std::uint64_t hi = m >> 32;
    std::uint64_t y = words.Y;
    std::uint64_t z = words.Z;
    return ((y * lo) >> 32) + ((z * hi) >> 32) + y * hi;
}

std::int64_t RandomSource::Between(std::int64_t upper, std::int64_t lower) {
    std::uint64_t span = static_cast<std::uint64_t>(upper) - static_cast<std::uint64_t>(lower);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lower) + UpTo(span));
}

RandomSource& ProcessRandomSource() {
    static RandomSource source;
    return source;
}

} // namespace quorix
