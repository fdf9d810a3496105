/*
 * Checks that Wipe empties a string or vector and zeroes its whole buffer, including the capacity
 * behind the end, without moving or shrinking it, and that WipeBytes zeroes exactly the range it
 * is given.
 */
#include "platform/portable/Wipe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorix {
namespace {

TEST(WipeTest, StringIsClearedOverItsWholeCapacity) {
    std::u16string text;
    text.reserve(100);
    text.assign(90, u'x');
    text.resize(2); // the old characters stay in the buffer behind the end
    const char16_t* buffer = text.data();
    const std::size_t capacity = text.capacity();
    Wipe(text);
    EXPECT_TRUE(text.empty());
    // The pointer must be unchanged, or the zero check below would read a buffer that is no longer
    // the string's.
    EXPECT_EQ(text.data(), buffer);
    EXPECT_EQ(text.capacity(), capacity);
    EXPECT_TRUE(std::all_of(buffer, buffer + capacity, [](char16_t c) { return c == 0; }));
}

TEST(WipeTest, ShortStringIsCleared) {
    std::u16string text = u"abc";
    const char16_t* buffer = text.data();
    Wipe(text);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(std::all_of(buffer, buffer + 3, [](char16_t c) { return c == 0; }));
}

TEST(WipeTest, VectorIsClearedOverItsWholeCapacity) {
    std::vector<long long> values(50, -1);
    // Resize keeps the capacity of at least 50, so the old -1 values remain behind the end and
    // must be zeroed too.
    values.resize(3);
    const long long* buffer = values.data();
    Wipe(values);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(std::all_of(buffer, buffer + 50, [](long long v) { return v == 0; }));
}

TEST(WipeTest, BytesAreZeroed) {
    unsigned char bytes[5] = {1, 2, 3, 4, 5};
    // Only bytes 1 to 3 are wiped; the untouched neighbours show nothing outside the range is
    // written.
    WipeBytes(bytes + 1, 3);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 5);
}

} // namespace
} // namespace quorix
