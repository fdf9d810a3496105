#include "platform/system/SystemRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace quorix {
namespace {

TEST(SystemRandomTest, FillsTheWholeBuffer) {
    // Guard bytes around the buffer show that nothing outside it is written.
    std::vector<unsigned char> bytes(4096 + 2, 0);
    ASSERT_TRUE(SystemRandomBytes(bytes.data() + 1, 4096));
    EXPECT_EQ(bytes.front(), 0);
    EXPECT_EQ(bytes.back(), 0);
    // 4096 random bytes with fewer than 200 distinct values, or a zero run of 64, would be a broken source.
    std::array<bool, 256> seen{};
    for (std::size_t i = 1; i <= 4096; ++i) {
        seen[bytes[i]] = true;
    }
    EXPECT_GT(std::count(seen.begin(), seen.end(), true), 200);
    std::vector<unsigned char> zeros(64, 0);
    EXPECT_EQ(std::search(bytes.begin() + 1, bytes.end() - 1, zeros.begin(), zeros.end()), bytes.end() - 1);
}

TEST(SystemRandomTest, TwoCallsDiffer) {
    std::array<unsigned char, 32> a{};
    std::array<unsigned char, 32> b{};
    ASSERT_TRUE(SystemRandomBytes(a.data(), a.size()));
    ASSERT_TRUE(SystemRandomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
}

TEST(SystemRandomTest, ZeroBytesSucceeds) {
    unsigned char byte = 7;
    EXPECT_TRUE(SystemRandomBytes(&byte, 0));
    EXPECT_EQ(byte, 7);
}

} // namespace
} // namespace quorix
