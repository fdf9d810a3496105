// Every language file that ships in lang/ must load and supply every text the program shows.
#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "platform/system/TextCase.h"
#include "settings/PreferenceReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace quorix {
namespace {

// Captions of buttons, check boxes and option buttons: these carry an access key; no other text may.
const std::set<std::u16string> CaptionKeys{u"optRequired", u"optAllowed", u"digits", u"upper",
                                           u"lower",       u"special",    u"new",    u"copy"};

std::filesystem::path LanguageFolder() {
#ifdef _WIN32
    // Under Wine the Unix root is drive Z:.
    return std::filesystem::path("Z:" QUORIX_SOURCE_DIR) / "lang";
#else
    return std::filesystem::path(QUORIX_SOURCE_DIR) / "lang";
#endif
}

std::vector<std::filesystem::path> ShippedFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(LanguageFolder())) {
        if (entry.path().extension() == ".lng")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::u16string> BuiltInKeys() {
    std::vector<std::u16string> keys;
    for (const BuiltInText& pair : BuiltInEnglishTable()) {
        if (pair.Key != GroupMarkerKey && pair.Key != EndMarkerKey)
            keys.emplace_back(pair.Key);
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
        ASSERT_EQ(LoadLanguage(table, GetParam().u16string()), LanguageLoaded);
    }
    LanguageTable english;
    LanguageTable table;
};

TEST_P(ShippedLanguageTest, SuppliesEveryTextWithItsPlaceholdersAndLineBreaks) {
    EXPECT_EQ(table.Groups.at(UpperCaseText(MainGroupName)).size(), BuiltInKeys().size());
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

// Keys added after 1.00 fall back to English when a file lacks them; a shipped file holds every key itself.
TEST_P(ShippedLanguageTest, HoldsEveryKeyItself) {
    PreferenceReader reader;
    ASSERT_TRUE(OpenPreferenceFile(reader, GetParam().u16string()));
    ASSERT_EQ(SelectGroup(reader, MainGroupName), 1);
    constexpr std::u16string_view Absent = u"\x1F absent \x1F";
    for (const std::u16string& key : BuiltInKeys()) {
        EXPECT_NE(ReadTextValue(reader, key, Absent), Absent) << std::string(key.begin(), key.end());
    }
    ClosePreferenceFile(reader);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageTest, ::testing::ValuesIn(ShippedFiles()),
                         [](const auto& info) { return info.param.stem().string(); });

TEST(ShippedLanguagesTest, EnglishAndGermanAreShipped) {
    const auto files = ShippedFiles();
    const auto has = [&](const char* name) {
        return std::any_of(files.begin(), files.end(), [&](const auto& path) { return path.filename() == name; });
    };
    EXPECT_TRUE(has("English.lng"));
    EXPECT_TRUE(has("Deutsch.lng"));
}

TEST(ShippedLanguagesTest, EnglishFileMatchesTheBuiltInTexts) {
    LanguageTable english;
    LanguageTable file;
    LoadBuiltInLanguage(english);
    ASSERT_EQ(LoadLanguage(file, (LanguageFolder() / "English.lng").u16string()), LanguageLoaded);
    for (const std::u16string& key : BuiltInKeys()) {
        std::u16string text = LookupText(file, key);
        std::erase(text, u'&');
        EXPECT_EQ(text, LookupText(english, key));
    }
}

} // namespace
} // namespace quorix
