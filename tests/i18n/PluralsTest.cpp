// The plural category of a number text for each shipped language, against the categories that the rules of CLDR's
// plurals.xml give (PluralCases.inc, made from that file by make_plural_cases.py at build time), and the lookup of a
// text's form for a number.
#include "i18n/Plurals.h"
#include "i18n/LanguageTable.h"
#include "i18n/ShippedLanguages.h"
#include "platform/portable/Utf8.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// A failing comparison shows the category by name.
void PrintTo(PluralCategory category, std::ostream* os) {
    // The name is picked by the category's integer value, so the array follows the enum's order.
    constexpr const char* Names[] = {"one", "few", "many", "other"};
    *os << Names[static_cast<int>(category)];
}

namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// One expected result: a number text and its category under a language's rule, taken from the
// generated include.
struct CldrCase {
    std::u16string_view Tag; // the locale tag of a row of i18n/languages.csv
    std::u16string_view Number;
    PluralCategory Category;
};

constexpr CldrCase CldrCases[] = {
#include "PluralCases.inc"
};

// Keeps only ASCII letters and digits, because test names allow no other characters; "pt-BR"
// becomes "ptBR".
std::string TagName(std::u16string_view tag) {
    std::string name;
    for (const char16_t c : tag) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) {
            name += static_cast<char>(c);
        }
    }
    return name;
}

// ---- Each shipped language against CLDR ---------------------------------------------------------------------------

class ShippedPluralRule : public ::testing::TestWithParam<ShippedLanguage> {};

TEST_P(ShippedPluralRule, GivesTheCategoriesOfTheCldrRules) {
    const ShippedLanguage& language = GetParam();
    std::size_t cases = 0;
    for (const CldrCase& row : CldrCases) {
        if (row.Tag != language.Tag) {
            continue;
        }
        ++cases;
        // The number is printed on failure, so a wrong row can be named.
        EXPECT_EQ(PluralCategoryOf(language.Plurals, row.Number), row.Category) << Utf16ToUtf8(row.Number);
    }
    // A tag that matched too few rows would pass with almost no checks; requiring more than 200
    // rows catches that.
    EXPECT_GT(cases, 200u) << "0 to 200 and the larger numbers";
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedPluralRule, ::testing::ValuesIn(ShippedLanguages()),
                         [](const auto& info) { return TagName(info.param.Tag); });

// ---- Texts that show no number ------------------------------------------------------------------------------------

struct NotANumberRow {
    const char* name;
    std::u16string_view text;
};

class TextWithoutNumber : public ::testing::TestWithParam<NotANumberRow> {};

// Each rule would give "one" (or "few") for the number these texts come close to: they take "other" all the same.
TEST_P(TextWithoutNumber, IsOtherInEveryRule) {
    // Every listed rule must answer "other" for text that is not a plain run of ASCII digits with
    // at most one inner point.
    for (const PluralRule rule : {PluralRule::English, PluralRule::Spanish, PluralRule::French, PluralRule::Portuguese,
                                  PluralRule::Russian, PluralRule::Polish}) {
        EXPECT_EQ(PluralCategoryOf(rule, GetParam().text), PluralCategory::Other) << static_cast<int>(rule);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, TextWithoutNumber,
                         ::testing::Values(NotANumberRow{"Empty", u""},                 //
                                           NotANumberRow{"NoLimit", u"-1"},             //
                                           NotANumberRow{"Plus", u"+1"},                //
                                           NotANumberRow{"LeadingBlank", u" 1"},        //
                                           NotANumberRow{"TrailingBlank", u"1 "},       //
                                           NotANumberRow{"BeingTyped", u"1a"},          //
                                           NotANumberRow{"PointLast", u"1."},           //
                                           NotANumberRow{"PointFirst", u".1"},          //
                                           NotANumberRow{"TwoPoints", u"1.0.1"},        //
                                           NotANumberRow{"Comma", u"1,0"},              //
                                           NotANumberRow{"FullWidthDigit", u"\uFF11"},  //
                                           NotANumberRow{"ArabicIndicDigit", u"\u0661"} //
                                           ),
                         test::RowName{});

// ---- Numbers as long as a text can be ------------------------------------------------------------------------------

TEST(PluralCategoryTest, LongNumbersTakeTheCategoryOfTheirLastDigits) {
    // Forty nines in front make a number far too large for any integer type, so only its last
    // digits can decide the category.
    const std::u16string many(40, u'9');
    // For Russian, a number ending in 1 but not in 11 takes "one".
    EXPECT_EQ(PluralCategoryOf(PluralRule::Russian, many + u"21"), PluralCategory::One);
    EXPECT_EQ(PluralCategoryOf(PluralRule::Russian, many + u"11"), PluralCategory::Many);
    // Ending in 01 gives a last digit of 1, which is not 2 to 4. With the integer not equal to 1,
    // the number falls to "many".
    EXPECT_EQ(PluralCategoryOf(PluralRule::Polish, many + u"01"), PluralCategory::Many) << "i is not 1";
    // For Polish, 23 ends in 3 and not in 12 to 14, so it takes "few".
    EXPECT_EQ(PluralCategoryOf(PluralRule::Polish, many + u"23"), PluralCategory::Few);
    EXPECT_EQ(PluralCategoryOf(PluralRule::English, many + u"1"), PluralCategory::Other);
    // Leading zeros are ignored: the value is 1, which French puts in "one".
    EXPECT_EQ(PluralCategoryOf(PluralRule::French, u"0000000000000000000000001"), PluralCategory::One);
}

TEST(PluralCategoryTest, WithoutARuleEveryNumberIsOther) {
    for (const std::u16string_view number : {u"0", u"1", u"2", u"21", u"1.0"}) {
        // With PluralRule::None even "1" gets no category other than "other".
        EXPECT_EQ(PluralCategoryOf(PluralRule::None, number), PluralCategory::Other);
    }
}

// ---- The form of a text for a number ------------------------------------------------------------------------------

class FormLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        BeginGroup(table, u"WinMain");
        // The key's own text stands for "other". The _one, _few and _many keys hold the forms that
        // are looked up for those categories.
        SetText(table, u"seconds", u"секунды");
        SetText(table, u"seconds_one", u"секунду");
        SetText(table, u"seconds_few", u"секунды");
        SetText(table, u"seconds_many", u"секунд");
        SetText(table, u"chars", u"знака");
        // An empty form is treated as absent, so lookups fall back to "chars".
        SetText(table, u"chars_one", u""); // empty: as if missing
        table.Plurals = PluralRule::Russian;
    }
    LanguageTable table;
};

TEST_F(FormLookupTest, EachNumberTakesTheFormOfItsCategory) {
    // 21 ends in 1 and not 11, so it takes "one"; 22 takes "few"; 25 takes "many".
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"21"), u"секунду");
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"22"), u"секунды");
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"25"), u"секунд");
    // 1.5 has a fraction, which Russian puts in "other", so no suffix is added.
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"1.5"), u"секунды") << "other: the key's own text";
    EXPECT_EQ(LookupTextFor(table, u"SECONDS", u"11"), u"секунд") << "keys in any case";
}

TEST_F(FormLookupTest, AMissingOrEmptyFormGivesTheKeysOwnText) {
    EXPECT_EQ(LookupTextFor(table, u"chars", u"21"), u"знака") << "empty form";
    // No chars_few is stored, so 22 falls back to the key's own text.
    EXPECT_EQ(LookupTextFor(table, u"chars", u"22"), u"знака") << "no form";
    EXPECT_EQ(LookupTextFor(table, u"nothing", u"1"), TextNotFound);
}

TEST_F(FormLookupTest, ATextWithoutNumberOrATableWithoutRuleGivesTheKeysOwnText) {
    // "-1" and "2x" are not numbers, so both take the key's own text.
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"-1"), u"секунды");
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"2x"), u"секунды");
    table.Plurals = PluralRule::None;
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"21"), u"секунды");
}

TEST(BuiltInFormsTest, TheBuiltInEnglishHasTheOneFormOfEveryNumberedKey) {
    LanguageTable english;
    LoadBuiltInLanguage(english);
    EXPECT_EQ(english.Plurals, PluralRule::English);
    EXPECT_EQ(LookupTextFor(english, u"clip", u"1"), u"Still in the clipboard for %s second");
    EXPECT_EQ(LookupTextFor(english, u"clip", u"2"), u"Still in the clipboard for %s seconds");
    // 71.3 shows one fraction digit, so English does not use "one" here.
    EXPECT_EQ(LookupTextFor(english, u"strength", u"71.3"), u"Strength: at least %s bits") << "v = 1: other";
    for (const std::u16string_view key : NumberedKeys()) {
        SCOPED_TRACE(Utf16ToUtf8(key));
        const std::u16string one = LookupTextFor(english, key, u"1");
        EXPECT_NE(one, TextNotFound);
        // The "_one" form must exist and differ from the key's own text, or numbered keys would
        // show no singular.
        EXPECT_NE(one, LookupText(english, key));
    }
    Clear(english);
    // Clear also resets the plural rule, not only the groups.
    EXPECT_EQ(english.Plurals, PluralRule::None);
}

} // namespace
} // namespace quorix
