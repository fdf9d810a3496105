// The portable casing table (used by the native build) must agree with Windows' own CharUpperBuffW /
// CharLowerBuffW on the scripts it covers. The portable file is compiled here into a namespace of its own.
#define quorix quorix_portable
#include "platform/system/TextCase_posix.cpp"
#undef quorix
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct Block {
    const char* name;
    char16_t first;
    char16_t last;
};

class TextCaseAgreementTest : public ::testing::TestWithParam<Block> {};

std::string Hex(char16_t c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

TEST_P(TextCaseAgreementTest, PortableTableMatchesWindows) {
    for (char32_t c = GetParam().first; c <= GetParam().last; ++c) {
        wchar_t upper = static_cast<wchar_t>(c);
        wchar_t lower = static_cast<wchar_t>(c);
        CharUpperBuffW(&upper, 1);
        CharLowerBuffW(&lower, 1);
        const auto unit = static_cast<char16_t>(c);
        EXPECT_EQ(Hex(quorix_portable::UpperCaseChar(unit)), Hex(static_cast<char16_t>(upper))) << Hex(unit);
        EXPECT_EQ(Hex(quorix_portable::LowerCaseChar(unit)), Hex(static_cast<char16_t>(lower))) << Hex(unit);
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, TextCaseAgreementTest,
                         ::testing::Values(Block{"AsciiAndLatin1", u'\u0000', u'\u00FF'},
                                           Block{"LatinExtendedA", u'\u0100', u'\u017F'},
                                           Block{"Greek", u'\u0370', u'\u03FF'},
                                           Block{"Cyrillic", u'\u0400', u'\u052F'}),
                         quorix::test::RowName{});

} // namespace
