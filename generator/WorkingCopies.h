#pragma once
// The working copies of one generation: the password being made and the use counts of the pool's positions, cleared
// when a call ends. Portable: no Windows header. Used by generator/Generator.cpp alone (and by its tests, which check
// the clearing).
#include "generator/PasswordRules.h"
#include "platform/portable/Wipe.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorix::detail {

// How often one pool position was used in the password being made. A password has at most MaxLength characters
// (the forced ones of required mode included). Not a byte type: a store through one could alias anything, the
// random source's position in its block included, which the compiler would then read again after every count.
using UseCount = std::uint16_t;
static_assert(MaxLength + 4 <= 0xFFFF, "a use count must fit its type");

// The password being made, in place, one element per character: no attempt allocates. Holds MaxLength characters
// and the forced ones of required mode, which are counted before Length is checked; the guard in push_back only
// keeps memory safe.
template <typename Char> struct PasswordText {
    static constexpr std::size_t Capacity = MaxLength + 4;

    std::size_t size() const { return Size; }
    Char* data() { return Units.data(); }
    Char* begin() { return Units.data(); }
    Char* end() { return Units.data() + Size; }
    std::basic_string_view<Char> View() const { return {Units.data(), Size}; }
    void push_back(Char c) {
        if (Size < Capacity) {
            Units[Size++] = c;
        }
    }
    void clear() { Size = 0; }

    std::array<Char, Capacity> Units;
    std::size_t Size = 0;
};

// Everything one call works on; cleared when the call ends, whatever way it ends. The counters of a pool of up to
// 256 positions (any pool of the four classes with a special set of up to 197 characters) live in the object
// itself. The counters start at zero.
template <typename Char> class WorkingCopies {
public:
    explicit WorkingCopies(std::size_t poolSize) {
        if (poolSize > inlineCounts_.size()) {
            heapCounts_.resize(poolSize);
            UseCounts = heapCounts_;
        } else {
            UseCounts = std::span(inlineCounts_.data(), poolSize);
            std::fill(UseCounts.begin(), UseCounts.end(), UseCount{0});
        }
    }
    WorkingCopies(const WorkingCopies&) = delete;
    WorkingCopies& operator=(const WorkingCopies&) = delete;
    ~WorkingCopies() {
        WipeBytes(UseCounts.data(), UseCounts.size_bytes());
        WipeBytes(Text.Units.data(), sizeof Text.Units); // also what longer earlier attempts left beyond Size
        WipeBytes(&Draws, sizeof Draws);
    }
    // Back to the start for another attempt; a fresh object needs none.
    void Reset() {
        std::fill(UseCounts.begin(), UseCounts.end(), UseCount{0});
        Text.clear();
    }

    std::span<UseCount> UseCounts;
    PasswordText<Char> Text;
    std::int64_t Draws = 0;

private:
    std::array<UseCount, 256> inlineCounts_;
    std::vector<UseCount> heapCounts_;
};

} // namespace quorix::detail
