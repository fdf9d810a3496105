// Every language file that ships in lang/ must load and supply every text the program shows, with its
// placeholders and line breaks, and give each caption of the window an access key of its own.
#include "ShippedLanguageFiles.h"

#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "i18n/ShippedLanguages.h"
#include "platform/portable/Utf8.h"
#include "platform/system/TextCase.h"
#include "settings/PreferenceReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace quorix {
namespace {

using test::ShippedLanguageFiles;

// Captions of buttons, check boxes and option buttons: these carry an access key; no other text may.
const std::set<std::u16string> CaptionKeys{u"optRequired", u"optAllowed", u"digits", u"upper",     u"lower",
                                           u"special",     u"new",        u"copy",   u"passphrase"};

std::vector<std::u16string> BuiltInKeys() {
    std::vector<std::u16string> keys;
    for (const BuiltInText& pair : BuiltInEnglishTable()) {
        if (pair.Key != GroupMarkerKey && pair.Key != EndMarkerKey)
            keys.emplace_back(pair.Key);
    }
    return keys;
}

// The forms ("<key>_few", ...) beyond the built-in ones that a language's rule gives whole numbers: those its files
// hold for every key that takes forms (NumberedKeys). The rule is held against CLDR in PluralsTest.cpp.
std::set<PluralCategory> CategoriesOfWholeNumbers(PluralRule rule) {
    std::set<PluralCategory> categories;
    for (int number = 0; number <= 1000; ++number) {
        const std::string text = std::to_string(number);
        categories.insert(PluralCategoryOf(rule, std::u16string(text.begin(), text.end())));
    }
    categories.erase(PluralCategory::Other);
    return categories;
}

std::vector<std::u16string> FormKeys(PluralRule rule) {
    std::vector<std::u16string> keys;
    for (const std::u16string_view key : NumberedKeys()) {
        for (const PluralCategory category : CategoriesOfWholeNumbers(rule)) {
            keys.push_back(std::u16string(key) + std::u16string(PluralFormSuffix(category)));
        }
    }
    return keys;
}

std::size_t CountOf(std::u16string_view text, std::u16string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::u16string_view::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class ShippedLanguageTest : public ::testing::TestWithParam<std::filesystem::path> {
protected:
    void SetUp() override {
        LoadBuiltInLanguage(english);
        ASSERT_EQ(LoadLanguage(table, GetParam().u16string()), LanguageLoadResult::Loaded);
        rule = PluralRuleOfLanguage(GetParam().stem().u16string());
        table.Plurals = rule;
    }
    // The keys of the built-in table and the forms the language's rule needs besides.
    std::set<std::u16string> KnownKeys() const {
        std::set<std::u16string> known;
        for (const std::u16string& key : BuiltInKeys()) {
            known.insert(UpperCaseText(key));
        }
        for (const std::u16string& key : FormKeys(rule)) {
            known.insert(UpperCaseText(key));
        }
        return known;
    }
    LanguageTable english;
    LanguageTable table;
    PluralRule rule = PluralRule::None;
};

TEST_P(ShippedLanguageTest, SuppliesEveryTextWithItsPlaceholdersAndLineBreaks) {
    EXPECT_EQ(table.Groups.at(UpperCaseText(MainGroupName)).size(), KnownKeys().size());
    for (const std::u16string& key : BuiltInKeys()) {
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        const std::u16string text = LookupText(table, key);
        const std::u16string original = LookupText(english, key);
        EXPECT_NE(text, TextNotFound);
        EXPECT_EQ(CountOf(text, u"%s"), CountOf(original, u"%s"));
        EXPECT_EQ(CountOf(text, u"\n"), CountOf(original, u"\n"));
        EXPECT_FALSE(FormatText(text, u"17|x").empty());
    }
}

TEST_P(ShippedLanguageTest, AccessKeysOnlyOnCaptionsAndUnique) {
    std::set<char16_t> letters;
    for (const std::u16string& key : BuiltInKeys()) {
        SCOPED_TRACE(std::string(key.begin(), key.end()));
        const std::u16string text = LookupText(table, key);
        const auto mark = text.find(u'&');
        if (!CaptionKeys.contains(key)) {
            EXPECT_EQ(mark, std::u16string::npos);
            continue;
        }
        ASSERT_NE(mark, std::u16string::npos);
        const char16_t letter = UpperCaseChar(text[mark + 1]);
        EXPECT_TRUE(letters.insert(letter).second) << "access key used twice";
    }
    EXPECT_EQ(letters.size(), CaptionKeys.size());
}

// Saved as the program reads it best: UTF-8 with its byte-order mark (without it the file is read as ISO-8859-1),
// CR LF line ends, the version group first and then the one group of texts.
TEST_P(ShippedLanguageTest, IsUtf8WithByteOrderMarkAndTheHeaderOfEveryFile) {
    std::ifstream in(GetParam(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF[Version check]\r\nProgram version = 1.00\r\n\r\n[WinMain]\r\n"));
    std::size_t bareLineFeeds = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
        bareLineFeeds += (at == 0 || bytes[at - 1] != '\r') ? 1 : 0;
    }
    EXPECT_EQ(bareLineFeeds, 0u);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(bytes)), bytes) << "not valid UTF-8";
}

// Keys added after 1.00 fall back to English when a file lacks them, and so does a text with other placeholders than
// the English one; a shipped file holds every key itself, with the English placeholders.
TEST_P(ShippedLanguageTest, HoldsEveryKeyItself) {
    PreferenceReader reader;
    ASSERT_TRUE(OpenPreferenceFile(reader, GetParam().u16string()));
    ASSERT_TRUE(SelectGroup(reader, MainGroupName));
    constexpr std::u16string_view Absent = u"\x1F absent \x1F";
    for (const std::u16string& key : BuiltInKeys()) {
        const std::u16string value = ReadTextValue(reader, key, Absent);
        EXPECT_NE(value, Absent) << std::string(key.begin(), key.end());
        EXPECT_EQ(PlaceholdersOf(value), PlaceholdersOf(LookupText(english, key)))
            << std::string(key.begin(), key.end());
    }
    ClosePreferenceFile(reader);
}

// Every text that a number fills or stands beside has, besides the built-in "_one", each form that the language's
// rule gives whole numbers, with the placeholders of the key's English text: none is missing (its numbers would take
// the key's own text) and none was dropped for its placeholders.
TEST_P(ShippedLanguageTest, HasTheFormsItsLanguageNeeds) {
    ASSERT_NE(rule, PluralRule::None) << "a shipped language names its plural rule";
    EXPECT_FALSE(CategoriesOfWholeNumbers(rule).empty());
    PreferenceReader reader;
    ASSERT_TRUE(OpenPreferenceFile(reader, GetParam().u16string()));
    ASSERT_TRUE(SelectGroup(reader, MainGroupName));
    constexpr std::u16string_view Absent = u"\x1F absent \x1F";
    for (const std::u16string_view key : NumberedKeys()) {
        for (const PluralCategory category : CategoriesOfWholeNumbers(rule)) {
            const std::u16string form = std::u16string(key) + std::u16string(PluralFormSuffix(category));
            SCOPED_TRACE(Utf16ToUtf8(form));
            const std::u16string value = ReadTextValue(reader, form, Absent);
            EXPECT_NE(value, Absent);
            EXPECT_EQ(PlaceholdersOf(value), PlaceholdersOf(LookupText(english, key)));
            EXPECT_NE(LookupText(table, form), TextNotFound);
        }
    }
    ClosePreferenceFile(reader);
}

// A key the program does not know is a typing error in the file (its text would never be shown); so is a form that
// the language's rule never asks for.
TEST_P(ShippedLanguageTest, HoldsOnlyKeysTheProgramKnows) {
    const std::set<std::u16string> known = KnownKeys();
    for (const auto& [key, text] : table.Groups.at(UpperCaseText(MainGroupName))) {
        EXPECT_EQ(known.count(key), 1u) << "unknown key " << Utf16ToUtf8(key);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageTest, ::testing::ValuesIn(ShippedLanguageFiles()),
                         [](const auto& info) { return test::FileTestName(info.param); });

// ---- The table of languages (i18n/languages.csv) against the folders and the README ----------------------------

std::set<std::filesystem::path> AsSet(const std::vector<std::filesystem::path>& files) {
    return {files.begin(), files.end()};
}

std::set<std::filesystem::path> HelpPagesOfTheTable() {
    std::set<std::filesystem::path> pages;
    for (const ShippedLanguage& row : ShippedLanguages()) {
        pages.insert(test::SourceFolder() / "doc" /
                     std::filesystem::path(u"Quorix_" + std::u16string(row.HelpCode) + u".htm"));
    }
    return pages;
}

TEST(ShippedLanguagesTest, TheFoldersHoldTheFilesOfTheTableAndNoOthers) {
    EXPECT_EQ(AsSet(test::ShippedFilesIn("lang", ".lng")), AsSet(ShippedLanguageFiles()));
    EXPECT_EQ(AsSet(test::ShippedHelpPages()), HelpPagesOfTheTable());
}

TEST(ShippedLanguagesTest, EveryRowNamesALanguageFileWithATagAndAPageOfItsOwn) {
    std::set<std::u16string_view> names;
    std::set<std::u16string> tags;
    std::set<std::u16string_view> pages;
    for (const ShippedLanguage& row : ShippedLanguages()) {
        SCOPED_TRACE(Utf16ToUtf8(row.Name));
        EXPECT_TRUE(IsLanguageName(row.Name));
        EXPECT_FALSE(row.Tag.empty());
        EXPECT_TRUE(names.insert(row.Name).second) << "file name twice";
        EXPECT_TRUE(tags.insert(LowerCaseText(row.Tag)).second) << "locale tag twice";
        EXPECT_TRUE(pages.insert(row.HelpCode).second) << "help page twice";
    }
    EXPECT_TRUE(names.contains(u"English")) << "English is the language of every other locale";
}

// The README's table of languages is written by hand: its rows name the files of the table, no more, no fewer.
TEST(ShippedLanguagesTest, TheReadmeTableNamesTheSameFiles) {
    std::ifstream in(test::SourceFolder() / "README.md", std::ios::binary);
    ASSERT_TRUE(in);
    std::set<std::pair<std::string, std::string>> readme;
    for (std::string line; std::getline(in, line);) {
        const auto file = line.find(".lng`");
        const auto page = line.find("`Quorix_");
        if (!line.starts_with("| ") || file == std::string::npos || page == std::string::npos) {
            continue;
        }
        const auto fileStart = line.rfind('`', file) + 1;
        const auto pageStart = page + std::string_view("`Quorix_").size();
        readme.emplace(line.substr(fileStart, file - fileStart),
                       line.substr(pageStart, line.find(".htm`") - pageStart));
    }
    std::set<std::pair<std::string, std::string>> table;
    for (const ShippedLanguage& row : ShippedLanguages()) {
        table.emplace(Utf16ToUtf8(row.Name), Utf16ToUtf8(row.HelpCode));
    }
    EXPECT_EQ(readme, table);
}

TEST(ShippedLanguagesTest, EnglishFileMatchesTheBuiltInTexts) {
    LanguageTable english;
    LanguageTable file;
    LoadBuiltInLanguage(english);
    ASSERT_EQ(LoadLanguage(file, (test::SourceFolder() / "lang" / "English.lng").u16string()),
              LanguageLoadResult::Loaded);
    for (const std::u16string& key : BuiltInKeys()) {
        std::u16string text = LookupText(file, key);
        std::erase(text, u'&');
        EXPECT_EQ(text, LookupText(english, key));
    }
}

} // namespace
} // namespace quorix
