/*
 * Checks FormatText, which fills each "%s" of a template with the next item of a "|"-separated
 * list, and PlaceholdersOf, which counts a text's "%s" and says whether FormatText would refuse
 * it. A missing item fills as empty, "%%" yields one percent sign, and any other percent sequence,
 * a trailing "%" included, makes the whole result empty. The second suite ties the two readers
 * together, so a change to one shows up against the other.
 */
#include "i18n/FormatText.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// items holds the fill-ins separated by "|", so "a||c" gives three items with an empty one in the
// middle.
struct FormatCase {
    const char* name;
    std::u16string textTemplate;
    std::u16string items;
    std::u16string expected;
};

class FormatTextTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, Fills) {
    EXPECT_EQ(FormatText(GetParam().textTemplate, GetParam().items), GetParam().expected);
}

// An item is copied as it stands: "<%s>" with the items "%s%" and "b" gives "<%s%>". In "%%s", the
// "%%" is taken first, leaving a plain "s" and so the output "%s".
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextTest,
    ::testing::Values(FormatCase{"ClipCountdown", u"Still in the clipboard for %s seconds", u"12",
                                 u"Still in the clipboard for 12 seconds"},
                      FormatCase{"NoPercentUnchanged", u"Press [F1] for help.", u"a|b", u"Press [F1] for help."},
                      FormatCase{"EmptyTemplate", u"", u"a", u""},
                      FormatCase{"OnlyPlaceholderTakesFirstItem", u"%s", u"a|b", u"a"},
                      FormatCase{"SecondPlaceholderTakesSecondItem", u"%s-%s", u"a|b|c", u"a-b"},
                      FormatCase{"MissingItemIsEmpty", u"<%s><%s>", u"a", u"<a><>"},
                      FormatCase{"EmptyItemListFillsEmpty", u"[%s][%s]", u"", u"[][]"},
                      FormatCase{"EmptyMiddleItem", u"%s,%s,%s", u"a||c", u"a,,c"},
                      FormatCase{"DoublePercentGivesOne", u"100%% sure", u"x", u"100% sure"},
                      FormatCase{"DoublePercentThenS", u"%%s", u"x", u"%s"},
                      FormatCase{"DoublePercentBeforePlaceholder", u"%%%s", u"7", u"%7"},
                      FormatCase{"TrailingPercent", u"50%", u"x", u""}, FormatCase{"OnlyPercent", u"%", u"", u""},
                      FormatCase{"PercentD", u"%s is %d", u"a|b", u""}, FormatCase{"CapitalS", u"%S", u"a", u""},
                      FormatCase{"MalformedAfterGoodPlaceholder", u"%s and %x", u"a", u""},
                      FormatCase{"ItemIsNotScannedAgain", u"<%s>", u"%s%|b", u"<%s%>"},
                      FormatCase{"PathWithLineFeeds", u"INI file\n%s\nnot found.", u"C:\\Quorix\\Quorix.ini",
                                 u"INI file\nC:\\Quorix\\Quorix.ini\nnot found."},
                      FormatCase{"NonAsciiKept", u"Noch %s Sekunden in der Zwischenablage", u"9",
                                 u"Noch 9 Sekunden in der Zwischenablage"}),
    quorix::test::RowName{});

// What PlaceholdersOf finds: each row a text, its number of "%s" and whether FormatText refuses it.
struct PlaceholdersCase {
    const char* name;
    std::u16string text;
    std::size_t items;
    bool malformed;
};

class PlaceholdersOfTest : public ::testing::TestWithParam<PlaceholdersCase> {};

TEST_P(PlaceholdersOfTest, ReadsTheTextAsFormatTextDoes) {
    const Placeholders found = PlaceholdersOf(GetParam().text);
    EXPECT_EQ(found.Items, GetParam().items);
    EXPECT_EQ(found.Malformed, GetParam().malformed);
    // FormatText also returns empty for an empty template, so an empty text is excluded here;
    // otherwise Malformed would have to be true for it.
    EXPECT_EQ(found.Malformed, FormatText(GetParam().text, u"x").empty() && !GetParam().text.empty());
}

// Counting goes on past a fault: "%d%s" is malformed and still has one "%s", while "%1!s!" does
// not count as one.
INSTANTIATE_TEST_SUITE_P(Cases, PlaceholdersOfTest,
                         ::testing::Values(PlaceholdersCase{"None", u"Press [F1] for help.", 0, false},
                                           PlaceholdersCase{"One", u"Still in the clipboard for %s seconds", 1, false},
                                           PlaceholdersCase{"Two", u"%s-%s", 2, false},
                                           PlaceholdersCase{"DoublePercent", u"100%%", 0, false},
                                           PlaceholdersCase{"DoublePercentThenS", u"%%s", 0, false},
                                           PlaceholdersCase{"DoublePercentBeforePlaceholder", u"%%%s", 1, false},
                                           PlaceholdersCase{"Trailing", u"%s %", 1, true},
                                           PlaceholdersCase{"CapitalS", u"%S", 0, true},
                                           PlaceholdersCase{"OtherProgramsPlaceholders", u"Still %n %1!s! %s", 1, true},
                                           PlaceholdersCase{"PercentBeforePercentS", u"%d%s", 1, true}),
                         quorix::test::RowName{});

} // namespace
} // namespace quorix
