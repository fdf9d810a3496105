#include "generator/RandomSource.h"
#include "generator/SeededSource.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// The program's source has no seeded mode that anything could switch it to.
template <typename Source>
concept Seedable = requires(Source& source) {
    source.Seed(1u);
};
static_assert(!Seedable<RandomSource>);
static_assert(Seedable<SeededSource>);

void ExpectSameState(const SeededSource& a, const SeededSource& b) {
    EXPECT_EQ(a.State().A, b.State().A);
    EXPECT_EQ(a.State().B, b.State().B);
    EXPECT_EQ(a.State().P1, b.State().P1);
    EXPECT_EQ(a.State().P2, b.State().P2);
}

TEST(RandomSourceTest, SeedOneGivesTheKnownSequence) {
    SeededSource source(1);
    EXPECT_EQ(source.State().P1, 3);
    EXPECT_EQ(source.State().P2, 13);
    std::vector<std::uint64_t> drawn;
    for (int i = 0; i < 8; ++i) {
        drawn.push_back(source.UpTo(99));
    }
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{72, 18, 60, 91, 0, 12, 50, 29}));
}

TEST(RandomSourceTest, OnlyTheLow32BitsOfTheSeedCount) {
    SeededSource a(0x1234'0000'0007ull);
    SeededSource b(7);
    ExpectSameState(a, b);
}

// Each row gives a bound and the value UpTo must return for the words y, z of the same Step.
struct UpToCase {
    const char* name;
    std::uint64_t bound;
    std::uint64_t (*expected)(std::uint64_t y, std::uint64_t z);
};

class UpToTest : public ::testing::TestWithParam<UpToCase> {};

TEST_P(UpToTest, UsesOneStepAndTheRightWords) {
    const UpToCase& c = GetParam();
    SeededSource source(0);
    SeededSource twin(0);
    for (std::uint32_t seed : {1u, 99u, 0xDEADBEEFu}) {
        source.Seed(seed);
        twin.Seed(seed);
        for (int i = 0; i < 50; ++i) {
            StepWords words = twin.Step();
            std::uint64_t value = source.UpTo(c.bound);
            EXPECT_EQ(value, c.expected(words.Y, words.Z)) << "seed " << seed << " draw " << i;
            EXPECT_LE(value, c.bound);
        }
        ExpectSameState(source, twin);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, UpToTest,
    ::testing::Values(UpToCase{"Zero", 0, [](std::uint64_t, std::uint64_t) -> std::uint64_t { return 0; }},
                      UpToCase{"Ninety_nine", 99, [](std::uint64_t y, std::uint64_t) { return (y * 100) >> 32; }},
                      UpToCase{"All_32_bits", 0xFFFF'FFFFull, [](std::uint64_t y, std::uint64_t) { return y; }},
                      // m = 2^40: lo = 0, hi = 256, so the result is y * 256 plus the top 8 bits of z.
                      UpToCase{"Two_to_the_40_minus_1", (1ull << 40) - 1,
                               [](std::uint64_t y, std::uint64_t z) { return y * 256 + (z >> 24); }},
                      UpToCase{"Two_to_the_40", 1ull << 40,
                               [](std::uint64_t y, std::uint64_t z) { return y * 256 + (z >> 24); }},
                      // m = 2^63: hi = 2^31.
                      UpToCase{"Largest_signed", 0x7FFF'FFFF'FFFF'FFFFull,
                               [](std::uint64_t y, std::uint64_t z) { return (y << 31) + (z >> 1); }}),
    quorix::test::RowName{});

TEST(RandomSourceTest, LargeBoundsReachAboveThirtyTwoBits) {
    SeededSource source(5);
    const std::uint64_t bound = 1ull << 40;
    std::uint64_t largest = 0;
    for (int i = 0; i < 200; ++i) {
        largest = std::max(largest, source.UpTo(bound));
    }
    EXPECT_GT(largest, 0xFFFF'FFFFull);
    EXPECT_LE(largest, bound);
}

TEST(RandomSourceTest, BetweenCoversBothBoundsWithOneStepEach) {
    SeededSource source(3);
    SeededSource twin(3);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        std::int64_t value = source.Between(10, 1);
        EXPECT_EQ(value, 1 + static_cast<std::int64_t>(twin.UpTo(9)));
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ExpectSameState(source, twin);
}

struct ShuffleCase {
    const char* name;
    std::size_t count;
};

class ShuffleTest : public ::testing::TestWithParam<ShuffleCase> {};

TEST_P(ShuffleTest, DrawsOncePerPositionAfterTheFirst) {
    const std::size_t n = GetParam().count;
    SeededSource source(11);
    SeededSource twin(11);
    std::vector<int> values(n);
    std::iota(values.begin(), values.end(), 0);
    // The same exchanges done by hand with the twin's draws.
    std::vector<int> expected = values;
    for (std::size_t i = 1; i < n; ++i) {
        std::swap(expected[i], expected[twin.UpTo(i)]);
    }
    source.ShuffleSequence(values.data(), values.size());
    EXPECT_EQ(values, expected);
    ExpectSameState(source, twin);
    if (n < 2) {
        SeededSource untouched(11);
        ExpectSameState(source, untouched);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShuffleTest,
                         ::testing::Values(ShuffleCase{"Empty", 0}, ShuffleCase{"One", 1}, ShuffleCase{"Two", 2},
                                           ShuffleCase{"Twelve", 12}, ShuffleCase{"Forty", 40}),
                         quorix::test::RowName{});

TEST(RandomSourceTest, ShuffleKeepsTheElements) {
    RandomSource source;
    std::vector<int> values(80);
    std::iota(values.begin(), values.end(), 0);
    std::vector<int> original = values;
    source.ShuffleSequence(values.data(), values.size());
    EXPECT_NE(values, original); // 1 in 80! to fail by chance
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, original);
}

// A byte source that counts its calls, copies a script to the front of each block (the rest is 0xA5) and
// remembers where the block lives. It reports failure from call failFromCall on. When called, it notes whether the
// block it is handed had been cleared where it was used.
struct FakeBytes {
    static inline int calls = 0;
    static inline int failFromCall = 1 << 30;
    static inline unsigned char* lastBuffer = nullptr;
    static inline std::size_t lastSize = 0;
    static inline std::vector<unsigned char> script;
    static inline bool handedCleared = true;

    static void Reset(int failFrom, std::vector<unsigned char> front = {}) {
        calls = 0;
        failFromCall = failFrom;
        lastBuffer = nullptr;
        lastSize = 0;
        script = std::move(front);
        handedCleared = true;
    }
    static bool Fill(void* buffer, std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(buffer);
        if (calls > 0 && !std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; })) {
            handedCleared = false; // every draw used one byte, so a refill must find the whole block cleared
        }
        ++calls;
        lastBuffer = bytes;
        lastSize = size;
        std::memset(buffer, 0xA5, size);
        std::copy_n(script.begin(), std::min(size, script.size()), bytes);
        return calls < failFromCall;
    }
    // Bytes from the start of the last block that are zero.
    static std::size_t ClearedPrefix() {
        return static_cast<std::size_t>(
            std::find_if(lastBuffer, lastBuffer + lastSize, [](unsigned char b) { return b != 0; }) - lastBuffer);
    }
};

void AppendLittleEndian(std::vector<unsigned char>& bytes, std::uint64_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// Each row: a bound n, the fewest bytes whose range covers 0 to n, and the largest raw value that is accepted
// (one below the last whole multiple of n + 1 in that range).
struct RejectionCase {
    const char* name;
    std::uint64_t bound;
    unsigned bytes;
    std::uint64_t limit;
};

class RejectionTest : public ::testing::TestWithParam<RejectionCase> {};

// The script: the first refused value (if any), the last accepted one, then 1. UpTo must skip the first, map the
// second to n, and read exactly `bytes` bytes per value, so that the third gives 1.
TEST_P(RejectionTest, RefusesExactlyAboveTheLimitAndReadsTheFewestBytes) {
    const RejectionCase& c = GetParam();
    const std::uint64_t largest = c.bytes == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * c.bytes)) - 1;
    const bool refuses = c.limit < largest;
    std::vector<unsigned char> script;
    if (refuses) {
        AppendLittleEndian(script, c.limit + 1, c.bytes);
    }
    AppendLittleEndian(script, c.limit, c.bytes);
    AppendLittleEndian(script, 1, c.bytes);
    FakeBytes::Reset(1 << 30, script);
    RandomSource source(FakeBytes::Fill);
    EXPECT_EQ(source.UpTo(c.bound), c.bound);
    EXPECT_EQ(source.UpTo(c.bound), 1u);
    EXPECT_FALSE(source.Failed());
    EXPECT_EQ(FakeBytes::calls, 1);
    EXPECT_EQ(FakeBytes::lastSize, RandomSource::BlockBytes);
    source.WipeUsed();
    EXPECT_EQ(FakeBytes::ClearedPrefix(), script.size()) << "bytes read (and cleared)";
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, RejectionTest,
    ::testing::Values(RejectionCase{"One", 1, 1, 255}, RejectionCase{"Two", 2, 1, 254},
                      RejectionCase{"Pool_of_81", 80, 1, 242}, RejectionCase{"Byte_max", 255, 1, 255},
                      RejectionCase{"Two_fifty_six", 256, 2, 65534}, RejectionCase{"Two_fifty_seven", 257, 2, 65531},
                      RejectionCase{"Two_to_the_16", 65536, 3, 16711934},
                      RejectionCase{"Two_to_the_32", 1ull << 32, 5, 1095216660734ull},
                      RejectionCase{"All_64_bits_but_one", ~std::uint64_t{1}, 8, ~std::uint64_t{1}},
                      RejectionCase{"All_64_bits", ~std::uint64_t{0}, 8, ~std::uint64_t{0}}),
    quorix::test::RowName{});

// Bytes that run through every raw value of one or two bytes, little-endian, over and over: the i-th value is
// i times an odd number modulo the range, which spreads the refused values (a long run of them would count as a
// broken source).
struct CountingBytes {
    static inline unsigned width = 1;
    static inline std::uint64_t index = 0;
    static bool Fill(void* buffer, std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(buffer);
        const std::uint64_t range = std::uint64_t{1} << (8 * width);
        const std::uint64_t step = width == 1 ? 157 : 40503;
        for (std::size_t i = 0; i + width <= size; i += width) {
            const std::uint64_t value = index * step % range;
            for (unsigned b = 0; b < width; ++b) {
                bytes[i + b] = static_cast<unsigned char>(value >> (8 * b));
            }
            index = (index + 1) % range;
        }
        return true;
    }
};

class UnbiasedTest : public ::testing::TestWithParam<std::uint64_t> {};

// One pass over every raw value gives every result equally often and nothing else: the refused values are
// skipped (the next draw starts the next pass with 0).
TEST_P(UnbiasedTest, EveryRawValueOnceGivesEveryResultEquallyOften) {
    const std::uint64_t n = GetParam();
    CountingBytes::width = n < 256 ? 1 : 2;
    CountingBytes::index = 0;
    const std::uint64_t range = std::uint64_t{1} << (8 * CountingBytes::width);
    const std::uint64_t perResult = range / (n + 1);
    RandomSource source(CountingBytes::Fill);
    std::vector<std::uint64_t> counts(n + 1, 0);
    for (std::uint64_t i = 0; i < perResult * (n + 1); ++i) {
        std::uint64_t value = source.UpTo(n);
        ASSERT_LE(value, n);
        ++counts[value];
    }
    EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [&](std::uint64_t c) { return c == perResult; }));
    EXPECT_EQ(source.UpTo(n), 0u) << "the refused top values were not all skipped"; // the next pass starts at 0
    EXPECT_FALSE(source.Failed());
}

INSTANTIATE_TEST_SUITE_P(Bounds, UnbiasedTest,
                         ::testing::Values(1u, 2u, 6u, 80u, 127u, 128u, 254u, 255u, 256u, 300u, 40000u));

// Every bound of one byte against every byte: an accepted byte gives its remainder and takes one byte; a refused
// one (at or above the last whole multiple of n + 1) is skipped, so the draw gives the next byte's remainder.
TEST(RandomSourceTest, EveryByteGivesItsRemainderOrIsRefusedForEveryOneByteBound) {
    for (unsigned n = 1; n <= 255; ++n) {
        const unsigned m = n + 1;
        for (unsigned b = 0; b <= 255; ++b) {
            const bool accepted = b < 256 - 256 % m;
            FakeBytes::Reset(1 << 30, {static_cast<unsigned char>(b), 1});
            RandomSource source(FakeBytes::Fill);
            const std::uint64_t value = source.UpTo(n);
            source.WipeUsed();
            ASSERT_EQ(value, accepted ? b % m : 1u) << "bound " << n << ", byte " << b;
            ASSERT_EQ(FakeBytes::ClearedPrefix(), accepted ? 1u : 2u) << "bytes taken: bound " << n << ", byte " << b;
        }
    }
}

TEST(RandomSourceTest, BoundZeroTakesNoByte) {
    FakeBytes::Reset(1 << 30, {7});
    RandomSource source(FakeBytes::Fill);
    EXPECT_EQ(source.UpTo(0), 0u);
    EXPECT_EQ(FakeBytes::calls, 0);
    EXPECT_EQ(source.UpTo(255), 7u);
    EXPECT_EQ(FakeBytes::calls, 1);
}

TEST(RandomSourceTest, DrawsComeFromTheByteSourceInBlocksClearedBeforeRefilling) {
    FakeBytes::Reset(1 << 30);
    RandomSource source(FakeBytes::Fill);
    EXPECT_EQ(source.UpTo(255), 0xA5u);
    EXPECT_EQ(FakeBytes::calls, 1);
    EXPECT_GE(FakeBytes::lastSize, 4096u);
    for (std::size_t i = 1; i < RandomSource::BlockBytes; ++i) {
        source.UpTo(255);
    }
    EXPECT_EQ(FakeBytes::calls, 1);
    source.UpTo(255);
    EXPECT_EQ(FakeBytes::calls, 2);
    EXPECT_TRUE(FakeBytes::handedCleared);
    EXPECT_FALSE(source.Failed());
}

TEST(RandomSourceTest, ValuesDoNotStraddleBlocks) {
    FakeBytes::Reset(1 << 30);
    RandomSource source(FakeBytes::Fill);
    for (std::size_t i = 0; i < RandomSource::BlockBytes - 1; ++i) {
        source.UpTo(255);
    }
    // One byte is left; a two-byte value comes whole from the next block.
    EXPECT_EQ(source.UpTo(0xFFFF), 0xA5A5u);
    EXPECT_EQ(FakeBytes::calls, 2);
}

TEST(RandomSourceTest, UsedBytesAreClearedWhenAsked) {
    FakeBytes::Reset(1 << 30);
    RandomSource source(FakeBytes::Fill);
    source.UpTo(255);
    source.UpTo(0xFFFF);
    EXPECT_EQ(FakeBytes::ClearedPrefix(), 0u);
    source.WipeUsed();
    EXPECT_EQ(FakeBytes::ClearedPrefix(), 3u);
    source.UpTo(0xFF'FFFF);
    source.WipeUsed();
    EXPECT_EQ(FakeBytes::ClearedPrefix(), 6u);
    EXPECT_EQ(FakeBytes::lastBuffer[6], 0xA5);
}

// The bytes not yet drawn are the next passwords: wiping the block clears them too, and the next draw takes a new
// block instead of continuing in the cleared one.
TEST(RandomSourceTest, WipingTheBlockClearsTheUnusedBytesAndRefillsOnTheNextDraw) {
    FakeBytes::Reset(1 << 30, {7, 9});
    RandomSource source(FakeBytes::Fill);
    EXPECT_EQ(source.UpTo(255), 7u);
    source.WipeBlock();
    EXPECT_EQ(FakeBytes::ClearedPrefix(), RandomSource::BlockBytes);
    EXPECT_EQ(FakeBytes::calls, 1);
    EXPECT_EQ(source.UpTo(255), 7u); // the first byte of a new block, not the cleared second one
    EXPECT_EQ(FakeBytes::calls, 2);
    EXPECT_TRUE(FakeBytes::handedCleared);
    source.WipeBlock();
    source.WipeBlock(); // twice in a row changes nothing more
    EXPECT_EQ(FakeBytes::ClearedPrefix(), RandomSource::BlockBytes);
    EXPECT_FALSE(source.Failed());
}

TEST(RandomSourceTest, AFailingByteSourceYieldsZerosAndIsReported) {
    FakeBytes::Reset(2); // the first block is good, every later one fails
    RandomSource source(FakeBytes::Fill);
    for (std::size_t i = 0; i < RandomSource::BlockBytes; ++i) {
        source.UpTo(255);
    }
    EXPECT_FALSE(source.Failed());
    EXPECT_EQ(source.UpTo(255), 0u);
    EXPECT_TRUE(source.Failed());
    // The failed block leaves nothing of its bytes behind.
    EXPECT_EQ(FakeBytes::ClearedPrefix(), RandomSource::BlockBytes);
    source.ClearFailure();
    EXPECT_FALSE(source.Failed());
}

// A byte source stuck on one refused value is broken: the draw gives up rather than looping, on the one-byte path
// and on the path of wider bounds alike. Each row a bound whose raw values of all 0xFF bytes are refused.
struct StuckCase {
    const char* name;
    std::uint64_t bound;
};

class StuckSourceTest : public ::testing::TestWithParam<StuckCase> {};

TEST_P(StuckSourceTest, EndlessRefusalsCountAsFailure) {
    FakeBytes::Reset(1 << 30, std::vector<unsigned char>(RandomSource::BlockBytes, 0xFF));
    RandomSource source(FakeBytes::Fill);
    EXPECT_EQ(source.UpTo(GetParam().bound), 0u);
    EXPECT_TRUE(source.Failed());
    EXPECT_EQ(FakeBytes::calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Bounds, StuckSourceTest,
                         ::testing::Values(StuckCase{"OneByte", 2}, StuckCase{"TwoBytes", 999}),
                         quorix::test::RowName{});

TEST(RandomSourceTest, DrawsThroughTheGeneratorsViewFollowTheSource) {
    SeededSource seeded(1);
    RandomDraws draws(seeded);
    EXPECT_EQ(draws.UpTo(99), 72u);
    EXPECT_EQ(draws.Between(100, 1), 19);
    EXPECT_FALSE(draws.Failed());
    FakeBytes::Reset(1, {42});
    RandomSource failing(FakeBytes::Fill);
    RandomDraws failingDraws(failing);
    EXPECT_EQ(failingDraws.UpTo(99), 0u);
    EXPECT_TRUE(failingDraws.Failed());
    failingDraws.ClearFailure();
    EXPECT_FALSE(failing.Failed());
    FakeBytes::Reset(1 << 30, {42, 43});
    RandomSource working(FakeBytes::Fill);
    RandomDraws workingDraws(working);
    EXPECT_EQ(workingDraws.UpTo(99), 42u);
    workingDraws.WipeUsed();
    EXPECT_EQ(FakeBytes::ClearedPrefix(), 1u);
}

TEST(RandomSourceTest, TwoUnseededSourcesDiffer) {
    RandomSource a;
    RandomSource b;
    std::vector<std::uint64_t> fromA;
    std::vector<std::uint64_t> fromB;
    for (int i = 0; i < 8; ++i) {
        fromA.push_back(a.UpTo(0xFFFF'FFFFull));
        fromB.push_back(b.UpTo(0xFFFF'FFFFull));
    }
    EXPECT_NE(fromA, fromB); // equal by chance with probability 2^-256
    EXPECT_FALSE(a.Failed());
    EXPECT_FALSE(b.Failed());
}

TEST(RandomSourceTest, UnseededUpToStaysWithinBoundAndCoversIt) {
    RandomSource& source = ProcessRandomSource();
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t value = source.UpTo(9);
        EXPECT_LE(value, 9u);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 10u);
}

} // namespace
} // namespace quorix
