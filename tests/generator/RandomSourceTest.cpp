#include "generator/RandomSource.h"
#include "generator/SeededSource.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <vector>

namespace quorix {
namespace {

// The program's source has no seeded mode that anything could switch it to.
template <typename Source> concept Seedable = requires(Source& source) { source.Seed(1u); };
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
    friend void PrintTo(const UpToCase& c, std::ostream* os) { *os << c.name; }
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
    [](const ::testing::TestParamInfo<UpToCase>& info) { return std::string(info.param.name); });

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
    friend void PrintTo(const ShuffleCase& c, std::ostream* os) { *os << c.name; }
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
                         [](const ::testing::TestParamInfo<ShuffleCase>& info) {
                             return std::string(info.param.name);
                         });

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

// A byte source that counts its calls, fills with a pattern and remembers where the block lives.
struct FakeBytes {
    static inline int calls = 0;
    static inline int failFromCall = 1 << 30;
    static inline void* lastBuffer = nullptr;
    static inline std::size_t lastSize = 0;

    static void Reset(int failFrom) {
        calls = 0;
        failFromCall = failFrom;
        lastBuffer = nullptr;
        lastSize = 0;
    }
    static bool Fill(void* buffer, std::size_t size) {
        ++calls;
        lastBuffer = buffer;
        lastSize = size;
        std::memset(buffer, 0xA5, size);
        return calls < failFromCall;
    }
};

TEST(RandomSourceTest, UnseededDrawsComeFromTheByteSourceInBlocks) {
    FakeBytes::Reset(1 << 30);
    RandomSource source(FakeBytes::Fill);
    StepWords words = source.Step();
    EXPECT_EQ(words.Y, 0xA5A5A5A5u);
    EXPECT_EQ(words.Z, 0xA5A5A5A5u);
    EXPECT_EQ(FakeBytes::calls, 1);
    EXPECT_EQ(FakeBytes::lastSize, RandomSource::BlockWords * sizeof(std::uint32_t));
    const int stepsPerBlock = RandomSource::BlockWords / 2;
    for (int i = 1; i < stepsPerBlock; ++i) {
        source.UpTo(1000);
    }
    EXPECT_EQ(FakeBytes::calls, 1);
    source.UpTo(1000);
    EXPECT_EQ(FakeBytes::calls, 2);
    EXPECT_FALSE(source.Failed());
}

TEST(RandomSourceTest, ConsumedWordsAreClearedAtOnce) {
    FakeBytes::Reset(1 << 30);
    RandomSource source(FakeBytes::Fill);
    for (int i = 0; i < 3; ++i) {
        source.Step();
    }
    // The block is a member of the source, still alive: look at it through the pointer the byte source saw.
    const auto* block = static_cast<const std::uint32_t*>(FakeBytes::lastBuffer);
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(block[i], 0u) << "word " << i;
    }
    EXPECT_EQ(block[6], 0xA5A5A5A5u);
}

TEST(RandomSourceTest, AFailingByteSourceYieldsZerosAndIsReported) {
    FakeBytes::Reset(2); // the first block is good, every later one fails
    RandomSource source(FakeBytes::Fill);
    for (std::size_t i = 0; i < RandomSource::BlockWords / 2; ++i) {
        source.Step();
    }
    EXPECT_FALSE(source.Failed());
    StepWords words = source.Step();
    EXPECT_TRUE(source.Failed());
    EXPECT_EQ(words.Y, 0u);
    EXPECT_EQ(words.Z, 0u);
    // The failed block leaves nothing of its bytes behind.
    const auto* block = static_cast<const std::uint32_t*>(FakeBytes::lastBuffer);
    EXPECT_TRUE(std::all_of(block, block + RandomSource::BlockWords, [](std::uint32_t w) { return w == 0; }));
    source.ClearFailure();
    EXPECT_FALSE(source.Failed());
}

TEST(RandomSourceTest, SystemDrawsScaleLikeSeededOnes) {
    // The same two words give the same value whichever source made them.
    FakeBytes::Reset(1 << 30);
    RandomSource system(FakeBytes::Fill);
    EXPECT_EQ(system.UpTo(99), ScaleToBound({0xA5A5A5A5u, 0xA5A5A5A5u}, 99));
    EXPECT_EQ(ScaleToBound({0xA5A5A5A5u, 0xA5A5A5A5u}, 99), (0xA5A5A5A5ull * 100) >> 32);
}

TEST(RandomSourceTest, DrawsThroughTheGeneratorsViewFollowTheSource) {
    SeededSource seeded(1);
    RandomDraws draws(seeded);
    EXPECT_EQ(draws.UpTo(99), 72u);
    EXPECT_EQ(draws.Between(100, 1), 19);
    EXPECT_FALSE(draws.Failed());
    FakeBytes::Reset(1);
    RandomSource failing(FakeBytes::Fill);
    RandomDraws failingDraws(failing);
    EXPECT_EQ(failingDraws.UpTo(99), 0u);
    EXPECT_TRUE(failingDraws.Failed());
    failingDraws.ClearFailure();
    EXPECT_FALSE(failing.Failed());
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
