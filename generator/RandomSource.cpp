#include "generator/RandomSource.h"

#include "platform/portable/Wipe.h"
#include "platform/system/SystemRandom.h"

#include <bit>

namespace quorix {

RandomSource::RandomSource() : RandomSource(SystemRandomBytes) {}

RandomSource::RandomSource(RandomBytesFunction bytes) : bytes_(bytes) {}

RandomSource::~RandomSource() {
    WipeBytes(block_.data(), block_.size());
}

void RandomSource::WipeUsed() {
    if (next_ > used_) {
        WipeBytes(block_.data() + used_, next_ - used_);
    }
    used_ = next_;
}

void RandomSource::WipeBlock() {
    WipeBytes(block_.data(), block_.size());
    next_ = used_ = BlockBytes;
}

// A fresh block; what was drawn from the old one is cleared first, and a failed fill leaves nothing behind.
bool RandomSource::Refill() {
    WipeUsed();
    if (!bytes_(block_.data(), block_.size())) {
        WipeBytes(block_.data(), block_.size());
        next_ = used_ = BlockBytes;
        failed_ = true;
        return false;
    }
    next_ = used_ = 0;
    return true;
}

// The next count bytes of the block as a little-endian number. Bytes left over at the end of a block that are too
// few for one value are skipped (and cleared with the block).
bool RandomSource::Take(unsigned count, std::uint64_t& value) {
    if (block_.size() - next_ < count && !Refill()) {
        return false;
    }
    const unsigned char* bytes = block_.data() + next_;
    value = 0;
    for (unsigned i = 0; i < count; ++i) {
        value |= std::uint64_t{bytes[i]} << (8 * i);
    }
    next_ += count;
    return true;
}

// A one-byte bound m (2 to 256) after the inline draw refused a byte or found the block used up.
std::uint64_t RandomSource::DrawByte(unsigned m) {
    for (int refusals = 0; refusals < MaxRefusalsInARow; ++refusals) {
        if (next_ == BlockBytes && !Refill()) {
            return 0;
        }
        unsigned result = 0;
        if (AcceptByte(block_[next_++], m, result)) {
            return result;
        }
    }
    failed_ = true;
    return 0;
}

// Every draw but the inline common case: wider bounds, a refused byte or an exhausted block.
std::uint64_t RandomSource::DrawRefusing(std::uint64_t n) {
    if (n == 0) {
        return 0;
    }
    if (n <= 0xFF) {
        return DrawByte(static_cast<unsigned>(n) + 1);
    }
    const unsigned bytes = (static_cast<unsigned>(std::bit_width(n)) + 7) / 8;
    const std::uint64_t m = n + 1; // 0 for the full 64-bit range
    // R - m, where R = 256^bytes: a raw value is accepted when the multiple of m at or below it is at most R - m.
    const std::uint64_t lastStart = bytes == 8 ? 0 - m : (std::uint64_t{1} << (8 * bytes)) - m;
    for (int refusals = 0; refusals < MaxRefusalsInARow; ++refusals) {
        std::uint64_t raw = 0;
        if (!Take(bytes, raw)) {
            return 0;
        }
        if (m == 0) {
            return raw;
        }
        const std::uint64_t result = raw % m;
        if (raw - result <= lastStart) {
            return result;
        }
    }
    failed_ = true; // a working generator refuses 64 values in a row with a chance below 2^-64
    return 0;
}

RandomSource& ProcessRandomSource() {
    static RandomSource source;
    return source;
}

} // namespace quorix
