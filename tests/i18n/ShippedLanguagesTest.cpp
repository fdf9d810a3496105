// Every language file that ships in lang/ must load and supply every text the program shows, with its
// placeholders and line breaks, and give each caption of the window an access key of its own.
#include "ShippedLanguageFiles.h"

#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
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
const std::set<std::u16string> CaptionKeys{u"optRequired", u"optAllowed", u"digits", u"upper",
                                           u"lower",       u"special",    u"new",    u"copy"};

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

// A key the program does not know is a typing error in the file (its text would never be shown).
TEST_P(ShippedLanguageTest, HoldsOnlyKeysTheProgramKnows) {
    std::set<std::u16string> known;
    for (const std::u16string& key : BuiltInKeys()) {
        known.insert(UpperCaseText(key));
    }
    for (const auto& [key, text] : table.Groups.at(UpperCaseText(MainGroupName))) {
        EXPECT_EQ(known.count(key), 1u) << "unknown key " << Utf16ToUtf8(key);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageTest, ::testing::ValuesIn(ShippedLanguageFiles()),
                         [](const auto& info) { return test::FileTestName(info.param); });

// The languages the program ships with, one line each; the checks above run over whatever lies in lang/.
// clang-format off
constexpr std::u16string_view NamedLanguages[] = {
    u"English",
    u"Deutsch",
    u"Espa\u00f1ol",
    u"Fran\u00e7ais",
    u"Italiano",
    u"Portugu\u00eas (Brasil)",
    u"Magyar",
    u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439",
    u"Nederlands",
    u"Polski",
};
// clang-format on

TEST(ShippedLanguagesTest, TheNamedLanguagesAreShipped) {
    const auto files = ShippedLanguageFiles();
    for (const std::u16string_view name : NamedLanguages) {
        const std::u16string file = std::u16string(name) + u".lng";
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const auto& path) {
            return path.filename().u16string() == file;
        })) << Utf16ToUtf8(file);
    }
}

TEST(ShippedLanguagesTest, EnglishFileMatchesTheBuiltInTexts) {
    LanguageTable english;
    LanguageTable file;
    LoadBuiltInLanguage(english);
    ASSERT_EQ(LoadLanguage(file, (test::SourceFolder() / "lang" / "English.lng").u16string()), LanguageLoaded);
    for (const std::u16string& key : BuiltInKeys()) {
        std::u16string text = LookupText(file, key);
        std::erase(text, u'&');
        EXPECT_EQ(text, LookupText(english, key));
    }
}

} // namespace
} // namespace quorix
