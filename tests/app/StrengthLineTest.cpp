// The text of the window's strength line for a figure: the number rounded down, weak and rough in words.
#include "app/portable/StrengthLine.h"

#include "platform/portable/Utf8.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// Builds a figure whose shown bound must come from MinEntropyBits alone. The other three figures
// are set one bit higher, so a line that read any of them would show a different number in most
// rows: 74.925 gives 75.925 there, which shows as 75, not 74.
StrengthFigure Figure(StrengthKind kind, double bits) {
    StrengthFigure figure;
    figure.Kind = kind;
    figure.MinEntropyBits = bits;
    figure.ShannonLowBits = figure.ShannonHighBits = figure.NaiveBits = bits + 1;
    return figure;
}

// One row: the name RowName gives the case, the figure passed to StrengthLineText, and the text
// expected from the built-in English table, written in UTF-8.
struct LineCase {
    const char* name;
    StrengthFigure figure;
    const char* english;
};

class StrengthLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    // SetUp runs once for each row, so every row reads a freshly loaded English table.
    void SetUp() override { LoadBuiltInLanguage(english); }
    LanguageTable english;
};

TEST_P(StrengthLineTest, ShowsTheBoundRoundedDownAndMarksWeakAndRoughInWords) {
    // The line comes back in UTF-16 and is compared after conversion, so the expected texts can
    // stay narrow literals.
    EXPECT_EQ(Utf16ToUtf8(StrengthLineText(GetParam().figure, english)), GetParam().english);
}

// A NaN bound is expected to read like a negative one: 0 bits, weak.
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// The rows pin down several rules. The number is floored, so 74.9999 shows 74. Exactly 40 is not
// weak, while 39.999 shows 39 and is weak. Negative and NaN bounds show 0. Rough and weak combine
// as "(rough, weak)". The NoPassword text replaces the number whatever its value.
INSTANTIATE_TEST_SUITE_P(
    Figures, StrengthLineTest,
    ::testing::Values(
        LineCase{"NoPassword", StrengthFigure{}, "Strength: no password possible with these rules"},
        LineCase{"NoPasswordWhateverTheNumber", Figure(StrengthKind::NoPassword, 70),
                 "Strength: no password possible with these rules"},
        LineCase{"RoundedDown", Figure(StrengthKind::Proven, 74.925), "Strength: at least 74 bits"},
        LineCase{"JustBelowTheNextBit", Figure(StrengthKind::Proven, 74.9999), "Strength: at least 74 bits"},
        LineCase{"FortyIsNotWeak", Figure(StrengthKind::Proven, 40), "Strength: at least 40 bits"},
        LineCase{"JustBelowFortyIsWeak", Figure(StrengthKind::Proven, 39.999), "Strength: at least 39 bits (weak)"},
        LineCase{"ZeroIsWeak", Figure(StrengthKind::Proven, 0), "Strength: at least 0 bits (weak)"},
        LineCase{"NegativeShowsZero", Figure(StrengthKind::Proven, -3.5), "Strength: at least 0 bits (weak)"},
        LineCase{"NotANumberShowsZero", Figure(StrengthKind::Proven, NotANumber), "Strength: at least 0 bits (weak)"},
        LineCase{"FourDigits", Figure(StrengthKind::Proven, 1279.6), "Strength: at least 1279 bits"},
        LineCase{"Rough", Figure(StrengthKind::Rough, 52.7), "Strength: at least 52 bits (rough)"},
        LineCase{"RoughAndWeak", Figure(StrengthKind::Rough, 12.2), "Strength: at least 12 bits (rough, weak)"},
        // The number is shown whole, so its form is that of the whole number: 1.9 shows as 1, "bit".
        LineCase{"OneBit", Figure(StrengthKind::Proven, 1.9), "Strength: at least 1 bit (weak)"},
        LineCase{"OneBitRough", Figure(StrengthKind::Rough, 1), "Strength: at least 1 bit (rough, weak)"},
        LineCase{"TwentyOneBits", Figure(StrengthKind::Proven, 21.5), "Strength: at least 21 bits (weak)"}),
    quorix::test::RowName{});

// ChooseStrengthLine returns a key and a whole number, and together these checks reach each of the
// five keys. 41.5 comes back as 41, while 39.5 floors to 39, below 40, and so takes a weak key.
TEST(StrengthLineChoiceTest, NamesTheKeyAndTheNumber) {
    EXPECT_EQ(ChooseStrengthLine(Figure(StrengthKind::Proven, 41.5)).Key, StrengthKey);
    EXPECT_EQ(ChooseStrengthLine(Figure(StrengthKind::Proven, 41.5)).Bits, 41);
    EXPECT_EQ(ChooseStrengthLine(Figure(StrengthKind::Proven, 39.5)).Key, StrengthWeakKey);
    EXPECT_EQ(ChooseStrengthLine(Figure(StrengthKind::Rough, 41.5)).Key, StrengthRoughKey);
    EXPECT_EQ(ChooseStrengthLine(Figure(StrengthKind::Rough, 39.5)).Key, StrengthRoughWeakKey);
    EXPECT_EQ(ChooseStrengthLine(Figure(StrengthKind::NoPassword, 41.5)).Key, StrengthNoneKey);
}

// A table holding one text, set after the main group is opened; any other key is left out of it.
LanguageTable TableWith(std::u16string_view key, std::u16string_view text) {
    LanguageTable table;
    BeginGroup(table, MainGroupName);
    SetText(table, key, text);
    return table;
}

TEST(StrengthLineLanguageTest, UsesTheTextOfTheLanguageTable) {
    // 20.8 floors to 20, below 40, so the weak key is chosen and its %s takes "20".
    const LanguageTable german = TableWith(StrengthWeakKey, u"St\u00e4rke: mindestens %s Bit (schwach)");
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 20.8), german),
              u"St\u00e4rke: mindestens 20 Bit (schwach)");
}

// The form of the text for the number shown, by the table's rule: Russian has three for whole numbers.
TEST(StrengthLineLanguageTest, TakesTheFormOfTheNumberShown) {
    // The plain key holds one text and the _one, _few and _many keys hold the others, picked by
    // the whole number shown. 41.7 shows 41, which takes the _one text; 42 takes _few and 45 takes
    // _many.
    LanguageTable russian =
        TableWith(StrengthKey, u"\u043d\u0435 \u043c\u0435\u043d\u0435\u0435 %s \u0431\u0438\u0442");
    SetText(russian, u"strength_one", u"\u043d\u0435 \u043c\u0435\u043d\u0435\u0435 %s \u0431\u0438\u0442\u0430");
    SetText(russian, u"strength_few", u"few %s");
    SetText(russian, u"strength_many", u"many %s");
    russian.Plurals = PluralRule::Russian;
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 41.7), russian),
              u"\u043d\u0435 \u043c\u0435\u043d\u0435\u0435 41 \u0431\u0438\u0442\u0430");
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 42), russian), u"few 42");
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 45), russian), u"many 45");
    // With no plural rule, the plain key's text is used even though the _one text is still set.
    russian.Plurals = PluralRule::None; // a file the table of languages does not name: the key's own text
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 41.7), russian),
              u"\u043d\u0435 \u043c\u0435\u043d\u0435\u0435 41 \u0431\u0438\u0442");
}

// A translation whose "%" the formatting cannot read would leave the line blank: the English text stands in, in the
// form of the number.
TEST(StrengthLineLanguageTest, MalformedTemplateGivesTheEnglishText) {
    // "%d" is the unreadable placeholder here. Both lines fall back to the English text, and 1.2
    // floors to 1, which takes "bit" rather than "bits".
    const LanguageTable broken = TableWith(StrengthKey, u"St\u00e4rke: %d Bit");
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 60.2), broken), u"Strength: at least 60 bits");
    const LanguageTable brokenWeak = TableWith(StrengthWeakKey, u"St\u00e4rke: %d Bit");
    EXPECT_EQ(StrengthLineText(Figure(StrengthKind::Proven, 1.2), brokenWeak), u"Strength: at least 1 bit (weak)");
}

} // namespace
} // namespace quorix
