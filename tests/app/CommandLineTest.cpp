/*
 * Table-driven tests for two command-line functions. SplitCommandLine turns one UTF-16 command
 * line into its arguments. AllowsScreenCapture reports whether the switch --allow-screen-capture
 * is among those arguments. Each table row carries a name that RowName turns into the test's name,
 * so a failing row can be found by that name. The split rows cover quoting, runs of backslashes
 * before a quote, and blanks. The switch rows check that only an exact, whole argument after the
 * program name counts, in any ASCII case.
 */
#include "app/portable/CommandLine.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// One row: the line to split and the arguments it must give, program name first.
struct SplitCase {
    const char* name;
    std::u16string line;
    std::vector<std::u16string> expected;
};

class SplitCommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, SplitsAsTheRuntimeDoes) {
    // Compares whole vectors, so an extra or missing empty argument fails the row just as a wrong
    // text does.
    EXPECT_EQ(SplitCommandLine(GetParam().line), GetParam().expected);
}

// In EvenBackslashesBeforeQuote, the two backslashes before the quote become one and the quote
// opens a group, so a\\"b c" gives a\b c. In OddBackslashesBeforeQuote, a single backslash makes
// the quote itself part of the argument instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTest,
    ::testing::Values(SplitCase{"Empty", u"", {}}, SplitCase{"NameOnly", u"Quorix.exe", {u"Quorix.exe"}},
                      SplitCase{"QuotedNameWithSpace",
                                u"\"C:\\Program Files\\Quorix\\Quorix.exe\" a",
                                {u"C:\\Program Files\\Quorix\\Quorix.exe", u"a"}},
                      SplitCase{"NameKeepsBackslashBeforeQuote", u"\"C:\\x\\\" b", {u"C:\\x\\", u"b"}},
                      SplitCase{"ArgumentRightAfterQuotedName", u"\"Q.exe\"x", {u"Q.exe", u"x"}},
                      SplitCase{"BlanksAndTabs", u"Q.exe \t a\t\tb  ", {u"Q.exe", u"a", u"b"}},
                      SplitCase{"QuotesGroup", u"Q.exe \"a b\"c", {u"Q.exe", u"a bc"}},
                      SplitCase{"EmptyQuotedArgument", u"Q.exe \"\" x", {u"Q.exe", u"", u"x"}},
                      SplitCase{"EvenBackslashesBeforeQuote", u"Q.exe a\\\\\"b c\"", {u"Q.exe", u"a\\b c"}},
                      SplitCase{"OddBackslashesBeforeQuote", u"Q.exe a\\\"b", {u"Q.exe", u"a\"b"}},
                      SplitCase{"BackslashesElsewhereKept", u"Q.exe a\\\\b\\", {u"Q.exe", u"a\\\\b\\"}},
                      SplitCase{"TwoQuotesInsideQuotes", u"Q.exe \"a\"\"b\"", {u"Q.exe", u"a\"b"}},
                      SplitCase{"UnclosedQuoteRunsToTheEnd", u"Q.exe \"a b", {u"Q.exe", u"a b"}}),
    quorix::test::RowName{});

// One row: the whole command line and whether the switch must be found in it.
struct SwitchCase {
    const char* name;
    std::u16string line;
    bool allows;
};

class AllowsScreenCaptureTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(AllowsScreenCaptureTest, FindsTheSwitchOnly) {
    EXPECT_EQ(AllowsScreenCapture(GetParam().line), GetParam().allows);
}

// The first argument is the program's name and never counts as the switch, even when it is spelled
// like it. NulInside passes an explicit length so that the string goes on past its embedded NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowsScreenCaptureTest,
    ::testing::Values(SwitchCase{"NoArguments", u"\"C:\\Quorix\\Quorix.exe\"", false}, SwitchCase{"Empty", u"", false},
                      SwitchCase{"Switch", u"\"C:\\Quorix\\Quorix.exe\" --allow-screen-capture", true},
                      SwitchCase{"AnyCase", u"Quorix.exe --Allow-SCREEN-capture", true},
                      SwitchCase{"Quoted", u"Quorix.exe \"--allow-screen-capture\"", true},
                      SwitchCase{"AmongIgnoredArguments", u"Quorix.exe /x --allow-screen-capture extra", true},
                      SwitchCase{"OtherArgumentsOnly", u"Quorix.exe /allow-screen-capture --allow-screen x", false},
                      SwitchCase{"ProgramNamedLikeTheSwitch", u"--allow-screen-capture", false},
                      SwitchCase{"QuotedProgramNamedLikeTheSwitch", u"\"--allow-screen-capture\" x", false},
                      SwitchCase{"WithValue", u"Q.exe --allow-screen-capture=1", false},
                      SwitchCase{"WithTrailingText", u"Q.exe --allow-screen-capture\"x\"", false},
                      SwitchCase{"InsideALongerArgument", u"Q.exe \"--allow-screen-capture x\"", false},
                      SwitchCase{"EscapedQuotesKept", u"Q.exe \\\"--allow-screen-capture\\\"", false},
                      SwitchCase{"SingleDash", u"Q.exe -allow-screen-capture", false},
                      SwitchCase{"NonAsciiLookalike", u"Q.exe --allow-screen-c\u0430pture", false}, // Cyrillic a
                      SwitchCase{"KelvinSignIsNoK", u"Q.exe --allow-screen-capture\u212A", false},
                      SwitchCase{"NulInside", std::u16string(u"Q.exe --allow-screen\0-capture", 30), false}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
