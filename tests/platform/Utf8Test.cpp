/*
 * Tests the conversions between UTF-8, UTF-16 and Latin-1 text, with each table row naming its
 * case. Decoding must turn ill-formed UTF-8 into U+FFFD and keep everything else, and encoding
 * must do the same for unpaired surrogates. Its three forms (a returned string, a predicted length
 * and a write into the caller's buffer) must agree byte for byte. FirstInvalidUtf8 is checked
 * against the decoder so both agree on what is ill-formed, and two sweeps cover every Latin-1 byte
 * and a spread of valid characters.
 */
#include "platform/portable/Utf8.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string expected;
};

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8DecodeTest, DecodesToUtf16) {
    EXPECT_EQ(Utf8ToUtf16(GetParam().bytes), GetParam().expected);
}

// The U+FFFD counts show how the decoder resynchronises. An invalid lead such as C0 or FF, or a
// lead whose next byte is out of range (the E0 80 overlong, the ED A0 surrogate, F4 90 above
// U+10FFFF), gives one replacement per byte. A valid start cut short gives a single replacement,
// and decoding resumes at the byte that cut it, so C3 C3 A4 gives U+FFFD then ä. The NUL row uses
// an explicit length so the literal keeps its zero byte.
INSTANTIATE_TEST_SUITE_P(Cases, Utf8DecodeTest,
                         ::testing::Values(DecodeCase{"Empty", "", u""}, DecodeCase{"Ascii", "abc", u"abc"},
                                           DecodeCase{"TwoBytes", "\xC3\xA4", u"\u00E4"},
                                           DecodeCase{"ThreeBytes", "\xE2\x82\xAC", u"\u20AC"},
                                           DecodeCase{"FourBytesPair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                                           DecodeCase{"LargestCharacter", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                                           DecodeCase{"LoneContinuation", "a\x80z", u"a\uFFFDz"},
                                           DecodeCase{"InvalidLeadC0", "\xC0\xAF", u"\uFFFD\uFFFD"},
                                           DecodeCase{"InvalidLeadFF", "\xFF", u"\uFFFD"},
                                           DecodeCase{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                                           DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                           DecodeCase{"AboveRange", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           DecodeCase{"TruncatedAtEnd", "a\xE2\x82", u"a\uFFFD"},
                                           DecodeCase{"TruncatedBeforeAscii", "\xE2\x82x", u"\uFFFDx"},
                                           DecodeCase{"TruncatedBeforeLead", "\xC3\xC3\xA4", u"\uFFFD\u00E4"},
                                           DecodeCase{"Nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
                         quorix::test::RowName{});

struct EncodeCase {
    const char* name;
    std::u16string text;
    std::string expected;
};

class Utf8EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8EncodeTest, EncodesToUtf8) {
    EXPECT_EQ(Utf16ToUtf8(GetParam().text), GetParam().expected);
    // The same bytes written into storage of the caller's, sized beforehand: nothing more, nothing less.
    const std::size_t length = Utf8Length(GetParam().text);
    EXPECT_EQ(length, GetParam().expected.size());
    // One '#' past the predicted length is a sentinel: WriteUtf8 must return a pointer just past
    // its last byte and leave the sentinel untouched, so a short length or an overrunning write
    // both fail.
    std::string out(length + 1, '#');
    EXPECT_EQ(WriteUtf8(GetParam().text, out.data()), out.data() + length);
    EXPECT_EQ(out, GetParam().expected + "#");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8EncodeTest,
    ::testing::Values(EncodeCase{"Empty", u"", ""}, EncodeCase{"Ascii", u"a=b", "a=b"},
                      EncodeCase{"Latin", u"\u00E4", "\xC3\xA4"}, EncodeCase{"Euro", u"\u20AC", "\xE2\x82\xAC"},
                      EncodeCase{"Pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      EncodeCase{"LoneHigh", std::u16string{u'x', char16_t(0xD83D), u'y'}, "x\xEF\xBF\xBDy"},
                      EncodeCase{"LoneLow", std::u16string{char16_t(0xDE00)}, "\xEF\xBF\xBD"},
                      EncodeCase{"HighAtEnd", std::u16string{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
                      EncodeCase{"SwappedPair", std::u16string{char16_t(0xDE00), char16_t(0xD83D)},
                                 "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    quorix::test::RowName{});

struct InvalidCase {
    const char* name;
    std::string bytes;
    std::size_t first; // of the first ill-formed sequence; npos when there is none
};

class Utf8FirstInvalidTest : public ::testing::TestWithParam<InvalidCase> {};

// Exactly the sequences that Utf8ToUtf16 replaces: a U+FFFD of the text itself is well-formed.
TEST_P(Utf8FirstInvalidTest, FindsTheFirstIllFormedSequence) {
    EXPECT_EQ(FirstInvalidUtf8(GetParam().bytes), GetParam().first);
    // A string changes under a decode and re-encode only if a sequence was replaced: a lone 80
    // comes back as EF BF BD, while a U+FFFD already in the text re-encodes to the same three
    // bytes.
    const bool replaced = Utf16ToUtf8(Utf8ToUtf16(GetParam().bytes)) != GetParam().bytes;
    EXPECT_EQ(replaced, GetParam().first != std::string::npos);
}

constexpr std::size_t None = std::string::npos;
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8FirstInvalidTest,
    ::testing::Values(InvalidCase{"Empty", "", None}, InvalidCase{"Ascii", "key = value", None},
                      InvalidCase{"EveryLength", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", None},
                      InvalidCase{"ReplacementCharacterItself", "a\xEF\xBF\xBD", None},
                      InvalidCase{"Latin1Byte", "ab\xE4", 2}, InvalidCase{"LoneContinuation", "a\x80", 1},
                      InvalidCase{"Overlong", "ab\xC0\xAF", 2}, InvalidCase{"OverlongThreeBytes", "\xE0\x80\xAF", 0},
                      InvalidCase{"EncodedSurrogate", "abc\xED\xA0\x80", 3},
                      InvalidCase{"AboveTheLargest", "\xF4\x90\x80\x80", 0}, InvalidCase{"Truncated", "\xE2\x82", 0},
                      InvalidCase{"NulIsWellFormed", std::string("a\0b", 3), None},
                      InvalidCase{"AfterValidCharacters", "\xC3\xA4\xC3", 2}),
    quorix::test::RowName{});

TEST(Utf8Test, Latin1MapsEveryByteToItsCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // Latin1ToUtf8 is checked through the decoder, so byte b must come back as code unit b for all
    // 256 values. Bytes from 0x80 up take two UTF-8 bytes, as E4 becoming C3 A4 shows.
    const std::u16string decoded = Utf8ToUtf16(Latin1ToUtf8(all));
    ASSERT_EQ(decoded.size(), 256u);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(decoded[static_cast<std::size_t>(b)], static_cast<char16_t>(b)) << "byte " << b;
    }
    EXPECT_EQ(Latin1ToUtf8("\xE4"), "\xC3\xA4");
}

TEST(Utf8Test, EveryValidCharacterSurvivesARoundTrip) {
    std::u16string text;
    // Every code point below 0x800 is taken, covering all one- and two-byte forms, then every 97th
    // one, which keeps the text short while still reaching three- and four-byte forms. The
    // surrogate range is skipped because those code points are not characters.
    for (char32_t c = 1; c <= 0x10FFFF; c += (c < 0x800 ? 1 : 97)) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            // Characters above U+FFFF are split into a surrogate pair by hand. For U+1F600,
            // 0x1F600 - 0x10000 = 0xF600, whose top ten bits 0x3D give 0xD83D and whose low ten
            // bits 0x200 give 0xDE00.
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
}

} // namespace
} // namespace quorix
