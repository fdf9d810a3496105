/*
 * Checks WithoutLongPathPrefix against a table in which each row gives a path and the form
 * expected back. A drive path loses its long-path prefix. A share loses the prefix and its UNC
 * marker, in any case, and starts with a double backslash. Volume, device, ordinary, bare-prefix
 * and empty paths come back unchanged. Each row runs as its own test, named by its name field.
 */
#include "platform/portable/LongPath.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct LongPathCase {
    const char* name;
    std::u16string path;
    // Equal to path in each row where the function must leave the text as it is.
    std::u16string expected;
};

class LongPathTest : public ::testing::TestWithParam<LongPathCase> {};

TEST_P(LongPathTest, GivesTheOrdinaryForm) {
    EXPECT_EQ(WithoutLongPathPrefix(GetParam().path), GetParam().expected);
}

// "\\?\UNC\server" is expected as "\\server", but "\\?\UNCx\q.exe" stays whole, because UNC counts
// as a share marker only when a backslash follows it.
INSTANTIATE_TEST_SUITE_P(
    Paths, LongPathTest,
    ::testing::Values(LongPathCase{"Drive", u"\\\\?\\C:\\Tools\\Quorix.exe", u"C:\\Tools\\Quorix.exe"},
                      LongPathCase{"DriveLowerCase", u"\\\\?\\d:\\q.exe", u"d:\\q.exe"},
                      LongPathCase{"Share", u"\\\\?\\UNC\\server\\share\\Quorix\\Quorix.exe",
                                   u"\\\\server\\share\\Quorix\\Quorix.exe"},
                      LongPathCase{"ShareLowerCase", u"\\\\?\\unc\\server\\share\\q.exe", u"\\\\server\\share\\q.exe"},
                      LongPathCase{"ShareMixedCase", u"\\\\?\\Unc\\srv\\s\\q.exe", u"\\\\srv\\s\\q.exe"},
                      LongPathCase{"ShareWithoutFile", u"\\\\?\\UNC\\server", u"\\\\server"},
                      LongPathCase{"VolumeStays", u"\\\\?\\Volume{0b1c}\\q.exe", u"\\\\?\\Volume{0b1c}\\q.exe"},
                      LongPathCase{"UncWithoutBackslashStays", u"\\\\?\\UNCx\\q.exe", u"\\\\?\\UNCx\\q.exe"},
                      LongPathCase{"PrefixAloneStays", u"\\\\?\\", u"\\\\?\\"},
                      LongPathCase{"OrdinaryDriveStays", u"C:\\Tools\\q.exe", u"C:\\Tools\\q.exe"},
                      LongPathCase{"OrdinaryShareStays", u"\\\\server\\share\\q.exe", u"\\\\server\\share\\q.exe"},
                      LongPathCase{"DevicePathStays", u"\\\\.\\C:\\q.exe", u"\\\\.\\C:\\q.exe"},
                      LongPathCase{"Empty", u"", u""}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
