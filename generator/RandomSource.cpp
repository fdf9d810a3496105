#include "generator/RandomSource.h"

#include "platform/SystemRandom.h"
#include "platform/Wipe.h"

namespace quorix {

std::uint64_t ScaleToBound(StepWords words, std::uint64_t n) {
    std::uint64_t m = n + 1;
    std::uint64_t lo = m & 0xFFFFFFFFu;
    std::uint64_t hi = m >> 32;
    std::uint64_t y = words.Y;
    std::uint64_t z = words.Z;
    return ((y * lo) >> 32) + ((z * hi) >> 32) + y * hi;
}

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
StepWords RandomSource::Step() {
    if (next_ + 2 > BlockWords && !Refill()) {
        return StepWords{};
    }
    StepWords words{block_[next_], block_[next_ + 1]};
    WipeBytes(&block_[next_], 2 * sizeof(std::uint32_t));
    next_ += 2;
    return words;
}

RandomSource& ProcessRandomSource() {
    static RandomSource source;
    return source;
}

} // namespace quorix
