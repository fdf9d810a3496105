// The decisions of start-up: separators, the folder chain, where the settings live, the language and its files.
// Portable: they run natively under the sanitizers and, in the Windows build, under Wine.
#include "app/portable/StartupRules.h"

#include "platform/portable/PathText.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorix {
namespace {

// ---- FindSeparator --------------------------------------------------------------------------------------------

struct SeparatorCase {
    const char* name;
    std::u16string_view path;
    std::int64_t start;
    std::int64_t expected;
    friend void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }
};

class FindSeparatorTest : public testing::TestWithParam<SeparatorCase> {};

TEST_P(FindSeparatorTest, FindsTheFirstSeparatorAtOrAfterStart) {
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(FindSeparator(c.path, c.start), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindSeparatorTest,
    testing::Values(SeparatorCase{"BackslashAtStart", u"\\a", 1, 1}, SeparatorCase{"SlashCounts", u"ab/c", 1, 3},
                    SeparatorCase{"StartOnSeparator", u"a\\b\\c", 2, 2},
                    SeparatorCase{"StartAfterFirst", u"a\\b\\c", 3, 4}, SeparatorCase{"NoneLeft", u"a\\bc", 3, 0},
                    SeparatorCase{"StartZero", u"\\a", 0, 0}, SeparatorCase{"StartNegative", u"\\a", -3, 0},
                    SeparatorCase{"StartBeyondEnd", u"a\\", 9, 0}, SeparatorCase{"EmptyPath", u"", 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- CreateFolderChain with recorded folder operations ---------------------------------------------------------

struct FolderWorld {
    std::vector<std::u16string> existing; // folders that exist, each ending in a backslash
    std::vector<std::u16string> refused;  // folders that cannot be made
    std::vector<std::u16string> probed;
    std::vector<std::u16string> made;
};
FolderWorld* world = nullptr;

std::int64_t RecordProbe(std::u16string_view path) {
    world->probed.emplace_back(path);
    for (const auto& folder : world->existing) {
        if (folder == path) {
            return kPathIsFolder;
        }
    }
    return kPathMissing;
}

int RecordMake(std::u16string_view path) {
    for (const auto& folder : world->refused) {
        if (folder == path) {
            return 0;
        }
    }
    world->made.emplace_back(path);
    world->existing.emplace_back(path);
    return 1;
}

struct ChainCase {
    const char* name;
    std::u16string_view path;
    std::vector<std::u16string> existing;
    std::vector<std::u16string> refused;
    std::vector<std::u16string> probed;
    std::vector<std::u16string> made;
    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

class CreateFolderChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(CreateFolderChainTest, ProbesEveryLevelAndMakesOnlyTheMissingOnes) {
    const ChainCase& c = GetParam();
    FolderWorld recorded{c.existing, c.refused, {}, {}};
    world = &recorded;
    CreateFolderChain(c.path, {RecordProbe, RecordMake});
    world = nullptr;
    EXPECT_EQ(recorded.probed, c.probed);
    EXPECT_EQ(recorded.made, c.made);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreateFolderChainTest,
    testing::Values(
        ChainCase{"NetworkPathStartsAtTheShare",
                  u"\\\\server\\share\\a\\b",
                  {u"\\\\server\\share\\"},
                  {},
                  {u"\\\\server\\share\\", u"\\\\server\\share\\a\\", u"\\\\server\\share\\a\\b\\"},
                  {u"\\\\server\\share\\a\\", u"\\\\server\\share\\a\\b\\"}},
        ChainCase{"NetworkPathWithoutShareDoesNothing", u"\\\\server", {}, {}, {}, {}},
        ChainCase{"LocalPathMakesOnlyMissingLevels",
                  u"C:\\Users\\x\\AppData\\Roaming\\Tools\\",
                  {u"C:\\", u"C:\\Users\\", u"C:\\Users\\x\\", u"C:\\Users\\x\\AppData\\",
                   u"C:\\Users\\x\\AppData\\Roaming\\"},
                  {},
                  {u"C:\\", u"C:\\Users\\", u"C:\\Users\\x\\", u"C:\\Users\\x\\AppData\\",
                   u"C:\\Users\\x\\AppData\\Roaming\\", u"C:\\Users\\x\\AppData\\Roaming\\Tools\\"},
                  {u"C:\\Users\\x\\AppData\\Roaming\\Tools\\"}},
        ChainCase{"StopsAtTheFirstLevelThatCannotBeMade",
                  u"C:\\a\\b\\c\\",
                  {u"C:\\"},
                  {u"C:\\a\\b\\"},
                  {u"C:\\", u"C:\\a\\", u"C:\\a\\b\\"},
                  {u"C:\\a\\"}},
        ChainCase{
            "SlashesSeparateToo", u"C:/a/b", {u"C:/"}, {}, {u"C:/", u"C:/a/", u"C:/a/b\\"}, {u"C:/a/", u"C:/a/b\\"}},
        ChainCase{"EmptyPathDoesNothing", u"", {}, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Where the settings live ------------------------------------------------------------------------------------

struct LocationCase {
    const char* name;
    std::u16string_view programFolder;
    std::u16string_view programFiles;
    std::u16string_view appData;
    bool inProgramFolder;
    std::u16string_view file;
    friend void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }
};

class LocateSettingsTest : public testing::TestWithParam<LocationCase> {};

TEST_P(LocateSettingsTest, ChoosesTheFolderAndFile) {
    const LocationCase& c = GetParam();
    SettingsLocation location = LocateSettings(c.programFolder, c.programFiles, c.appData);
    EXPECT_EQ(location.InProgramFolder, c.inProgramFolder);
    EXPECT_EQ(location.File, c.file);
    EXPECT_EQ(location.Folder + u"Quorix.ini", c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocateSettingsTest,
    testing::Values(
        LocationCase{"UnderProgramFiles", u"C:\\Program Files\\Tools\\", u"C:\\Program Files\\",
                     u"C:\\Users\\u\\AppData\\Roaming\\", false, u"C:\\Users\\u\\AppData\\Roaming\\Tools\\Quorix.ini"},
        LocationCase{"ProgramFilesInOtherCase", u"c:\\program files\\Tools\\", u"C:\\Program Files\\",
                     u"C:\\Users\\u\\AppData\\Roaming\\", false, u"C:\\Users\\u\\AppData\\Roaming\\Tools\\Quorix.ini"},
        LocationCase{"PortableFolder", u"D:\\Portable\\", u"C:\\Program Files\\", u"C:\\Users\\u\\AppData\\Roaming\\",
                     true, u"D:\\Portable\\Quorix.ini"},
        LocationCase{"SiblingOfProgramFilesIsNotUnderIt", u"C:\\Program Files (x86)\\Tools\\", u"C:\\Program Files\\",
                     u"C:\\Users\\u\\AppData\\Roaming\\", true, u"C:\\Program Files (x86)\\Tools\\Quorix.ini"},
        LocationCase{"EmptyProgramFilesNeverMatches", u"C:\\Tools\\", u"", u"C:\\Users\\u\\AppData\\Roaming\\", true,
                     u"C:\\Tools\\Quorix.ini"},
        LocationCase{"UnknownAppDataKeepsTheSettingsBesideTheProgram", u"C:\\Program Files\\Tools\\",
                     u"C:\\Program Files\\", u"", true, u"C:\\Program Files\\Tools\\Quorix.ini"},
        LocationCase{"NonAsciiProgramFilesInOtherCase", u"C:\\PROGRAMM\u00c9\\Tools\\", u"C:\\Programm\u00e9\\",
                     u"C:\\Users\\u\\AppData\\Roaming\\", false, u"C:\\Users\\u\\AppData\\Roaming\\Tools\\Quorix.ini"},
        LocationCase{"NetworkProgramFolder", u"\\\\server\\share\\Tools\\", u"C:\\Program Files\\",
                     u"C:\\Users\\u\\AppData\\Roaming\\", true, u"\\\\server\\share\\Tools\\Quorix.ini"},
        LocationCase{"NetworkProgramFilesInOtherCase", u"\\\\SERVER\\Apps\\Tools\\", u"\\\\server\\apps\\",
                     u"C:\\Users\\u\\AppData\\Roaming\\", false, u"C:\\Users\\u\\AppData\\Roaming\\Tools\\Quorix.ini"},
        LocationCase{"ProgramFolderWithoutTrailingBackslashUsesItsLastLevel", u"C:\\Program Files\\Tools",
                     u"C:\\Program Files\\", u"C:\\Users\\u\\AppData\\Roaming\\", false,
                     u"C:\\Users\\u\\AppData\\Roaming\\Tools\\Quorix.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Language ----------------------------------------------------------------------------------------------------

std::u16string detected;
int detections = 0;
std::u16string FakeDetect() {
    ++detections;
    return detected;
}

struct LanguageCase {
    const char* name;
    std::u16string_view stored;
    std::u16string_view systemCode;
    std::u16string_view languageName;
    bool detects;
    std::u16string_view helpPage;
    friend void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }
};

class ChooseLanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseLanguageTest, NamesTheLanguageAndItsFiles) {
    const LanguageCase& c = GetParam();
    detected = std::u16string(c.systemCode);
    detections = 0;
    std::u16string name = ChooseLanguageName(c.stored, FakeDetect);
    EXPECT_EQ(name, c.languageName);
    EXPECT_EQ(detections, c.detects ? 1 : 0);
    EXPECT_EQ(HelpFileOf(u"D:\\Q\\", name), c.helpPage);
    EXPECT_EQ(LanguageFileOf(u"D:\\Q\\", name), u"D:\\Q\\lang\\" + std::u16string(c.languageName) + u".lng");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseLanguageTest,
    testing::Values(LanguageCase{"AutoOnGermanSystem", u"auto", u"de", u"Deutsch", true, u"D:\\Q\\doc\\Quorix_de.htm"},
                    LanguageCase{"AutoInCapitals", u"AUTO", u"de", u"Deutsch", true, u"D:\\Q\\doc\\Quorix_de.htm"},
                    LanguageCase{"AutoMixedCase", u"Auto", u"en", u"English", true, u"D:\\Q\\doc\\Quorix_en.htm"},
                    LanguageCase{"AutoOnFrenchSystem", u"auto", u"fr", u"English", true, u"D:\\Q\\doc\\Quorix_en.htm"},
                    LanguageCase{"AutoWithoutCode", u"auto", u"", u"English", true, u"D:\\Q\\doc\\Quorix_en.htm"},
                    LanguageCase{"LowerCaseDeutschKeepsItsCaseAndGetsEnglishHelp", u"deutsch", u"de", u"deutsch", false,
                                 u"D:\\Q\\doc\\Quorix_en.htm"},
                    LanguageCase{"NamedLanguage", u"Deutsch", u"en", u"Deutsch", false, u"D:\\Q\\doc\\Quorix_de.htm"},
                    LanguageCase{"CapitalDeutschGetsEnglishHelp", u"DEUTSCH", u"de", u"DEUTSCH", false,
                                 u"D:\\Q\\doc\\Quorix_en.htm"},
                    LanguageCase{"AutoWithSpaceIsAName", u"auto ", u"de", u"auto ", false,
                                 u"D:\\Q\\doc\\Quorix_en.htm"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LangIdCase {
    const char* name;
    unsigned langId;
    std::u16string_view code;
    friend void PrintTo(const LangIdCase& c, std::ostream* os) { *os << c.name; }
};

class LanguageCodeOfLangIdTest : public testing::TestWithParam<LangIdCase> {};

TEST_P(LanguageCodeOfLangIdTest, UsesThePrimaryLanguage) {
    EXPECT_EQ(LanguageCodeOfLangId(GetParam().langId), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageCodeOfLangIdTest,
                         testing::Values(LangIdCase{"GermanGermany", 0x0407, u"de"},
                                         LangIdCase{"GermanSwiss", 0x0807, u"de"},
                                         LangIdCase{"EnglishUs", 0x0409, u"en"}, LangIdCase{"Spanish", 0x0C0A, u"es"},
                                         LangIdCase{"French", 0x040C, u"fr"}, LangIdCase{"Hungarian", 0x040E, u"hu"},
                                         LangIdCase{"Italian", 0x0410, u"it"}, LangIdCase{"Russian", 0x0419, u"ru"},
                                         LangIdCase{"DutchUnknown", 0x0413, u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- What the exit steps do with the settings file ----------------------------------------------------------------

struct ExitStepCase {
    const char* name;
    int readResult;
    bool changed;
    bool sessionEnding;
    SettingsExitStep step;
    friend void PrintTo(const ExitStepCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsExitStepTest : public testing::TestWithParam<ExitStepCase> {};

TEST_P(SettingsExitStepTest, WritesOnlyWhatWasReadOrMissing) {
    const ExitStepCase& c = GetParam();
    EXPECT_EQ(SettingsExitStepFor(c.readResult, c.changed, c.sessionEnding), c.step);
}

using Step = SettingsExitStep;
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsExitStepTest,
    testing::Values(ExitStepCase{"ReadUnchanged", SettingsRead, false, false, Step::Nothing},
                    ExitStepCase{"ReadChanged", SettingsRead, true, false, Step::Write},
                    ExitStepCase{"ReadChangedAtSessionEnd", SettingsRead, true, true, Step::Write},
                    ExitStepCase{"MissingChanged", SettingsFileMissing, true, false, Step::Write},
                    ExitStepCase{"MissingUnchanged", SettingsFileMissing, false, false, Step::Nothing},
                    ExitStepCase{"GroupMissingIsRewritten", SettingsGroupMissing, true, false, Step::Write},
                    ExitStepCase{"GroupMissingAtSessionEnd", SettingsGroupMissing, true, true, Step::Write},
                    ExitStepCase{"UnreadUnchanged", SettingsFileRefused, false, false, Step::Nothing},
                    ExitStepCase{"UnreadChangedIsReported", SettingsFileRefused, true, false, Step::ReportUnwritten},
                    ExitStepCase{"UnreadChangedAtSessionEndIsDropped", SettingsFileRefused, true, true, Step::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorix
