// The decisions of start-up: separators, the folder chain, where the settings live, the language and its files.
// Portable: they run natively under the sanitizers and, in the Windows build, under Wine.
#include "app/portable/StartupRules.h"

#include "platform/portable/PathText.h"
#include "settings/SettingsFile.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// ---- FindSeparator --------------------------------------------------------------------------------------------

struct SeparatorCase {
    // Shown in the output of a failing case, and used to name the row.
    const char* name;
    // The text that is searched; both the backslash and the slash count as separators.
    std::u16string_view path;
    // A 1-based position where the search begins. Zero, a negative value or a value past the end
    // finds nothing.
    std::int64_t start;
    // The 1-based position of the separator found, or 0 when none is found. For example, in "ab/c"
    // from 1 the slash is character 3.
    std::int64_t expected;
};

class FindSeparatorTest : public testing::TestWithParam<SeparatorCase> {};

// Each row calls FindSeparator once and compares the result exactly, so a 0-based answer fails
// every row that finds a separator.
TEST_P(FindSeparatorTest, FindsTheFirstSeparatorAtOrAfterStart) {
    const SeparatorCase& c = GetParam();
    EXPECT_EQ(FindSeparator(c.path, c.start), c.expected);
}

// Positions are 1-based. In "a\b\c", a start of 2 lands on the first backslash and returns 2,
// while a start of 3 skips it and finds the second at 4. Rows whose start is out of range, or
// whose path is empty, all expect 0 rather than a failure.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSeparatorTest,
    testing::Values(SeparatorCase{"BackslashAtStart", u"\\a", 1, 1}, SeparatorCase{"SlashCounts", u"ab/c", 1, 3},
                    SeparatorCase{"StartOnSeparator", u"a\\b\\c", 2, 2},
                    SeparatorCase{"StartAfterFirst", u"a\\b\\c", 3, 4}, SeparatorCase{"NoneLeft", u"a\\bc", 3, 0},
                    SeparatorCase{"StartZero", u"\\a", 0, 0}, SeparatorCase{"StartNegative", u"\\a", -3, 0},
                    SeparatorCase{"StartBeyondEnd", u"a\\", 9, 0}, SeparatorCase{"EmptyPath", u"", 1, 0}),
    quorix::test::RowName{});

// ---- CreateFolderChain with recorded folder operations ---------------------------------------------------------

struct FolderWorld {
    // A folder counts as present only when the probed text matches an entry exactly, so letter
    // case and slash type matter.
    std::vector<std::u16string> existing; // folders that exist, each ending in a backslash
    // A make of one of these returns failure and is not recorded.
    std::vector<std::u16string> refused;  // folders that cannot be made
    // Every path handed to the probe, in the order asked, so a test can check which levels are
    // looked at and in what order.
    std::vector<std::u16string> probed;
    // Every path whose make succeeded, in order.
    std::vector<std::u16string> made;
};
// RecordProbe and RecordMake are free functions with no state of their own, so they reach the case
// being run through this pointer. It is set only for the duration of one CreateFolderChain call.
FolderWorld* world = nullptr;

// Records the path first, so probes of missing levels are counted too. It then reports Folder on
// an exact match with an existing folder, and Missing otherwise; it never reports a file.
PathProbe RecordProbe(std::u16string_view path) {
    world->probed.emplace_back(path);
    for (const auto& folder : world->existing) {
        if (folder == path) {
            return {PathKind::Folder};
        }
    }
    return {PathKind::Missing};
}

// A refused path returns 0 and leaves no trace. Any other path is recorded as made and added to
// the existing folders, so a later probe of the same text finds it.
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

// One chain case: the path given, the world it starts in, and the probes and makes expected, each
// list in order.
struct ChainCase {
    const char* name;
    std::u16string_view path;
    std::vector<std::u16string> existing;
    std::vector<std::u16string> refused;
    std::vector<std::u16string> probed;
    std::vector<std::u16string> made;
};

class CreateFolderChainTest : public testing::TestWithParam<ChainCase> {};

TEST_P(CreateFolderChainTest, ProbesEveryLevelAndMakesOnlyTheMissingOnes) {
    const ChainCase& c = GetParam();
    // Copies the case's lists, because RecordMake adds to the existing folders and the parameter
    // itself is const.
    FolderWorld recorded{c.existing, c.refused, {}, {}};
    // Must be set before the call; the callbacks dereference the pointer without checking it.
    world = &recorded;
    CreateFolderChain(c.path, {RecordProbe, RecordMake});
    // Cleared so that no callback used later can reach this local world after it is gone.
    world = nullptr;
    // Order is compared too, so probing from the deepest level upward would fail.
    EXPECT_EQ(recorded.probed, c.probed);
    EXPECT_EQ(recorded.made, c.made);
}

// Levels are probed from the top down, each with a trailing backslash added. "C:/a/b" gives "C:/",
// "C:/a/", then "C:/a/b\", keeping the slashes already in the text. A network path starts at the
// share, so "\\server" alone does nothing. In the stop case, "C:\a\" is made, "C:\a\b\" is
// refused, and "C:\a\b\c\" is never probed. Existing levels are probed but never made.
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
    quorix::test::RowName{});

// ---- Where the settings live ------------------------------------------------------------------------------------

struct LocationCase {
    const char* name;
    std::u16string_view programFolder;
    std::u16string_view programFiles;
    std::u16string_view appData;
    // False when the settings go under AppData instead of beside the program.
    bool inProgramFolder;
    // The full path of the settings file.
    std::u16string_view file;
};

class LocateSettingsTest : public testing::TestWithParam<LocationCase> {};

TEST_P(LocateSettingsTest, ChoosesTheFolderAndFile) {
    const LocationCase& c = GetParam();
    SettingsLocation location = LocateSettings(c.programFolder, c.programFiles, c.appData);
    EXPECT_EQ(location.InProgramFolder, c.inProgramFolder);
    EXPECT_EQ(location.File, c.file);
    // Folder must end in a separator, since the file name is appended to it with nothing between.
    EXPECT_EQ(location.Folder + u"Quorix.ini", c.file);
}

// A program folder counts as under Program Files when it begins with that folder, trailing
// backslash included, compared without regard to case; this holds for É/é and for network paths
// too. So "Program Files (x86)\" does not count. The AppData file takes the program folder's last
// level, even without a trailing backslash. An empty Program Files value, or an empty AppData
// value, keeps the file beside the program.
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
    quorix::test::RowName{});

// ---- Language ----------------------------------------------------------------------------------------------------

std::u16string detected;
// Counts calls, so a case can tell whether the system locale was asked for at all.
int detections = 0;
// Stands in for the system detection and returns the locale the current case has set.
std::u16string FakeDetect() {
    ++detections;
    return detected;
}

struct LanguageCase {
    const char* name;
    // The language value as the settings file holds it.
    std::u16string_view stored;
    // The locale that FakeDetect returns for this case.
    std::u16string_view systemCode;
    std::u16string_view languageName;
    // Whether detection must run exactly once; otherwise it must not run.
    bool detects;
    // The full help-page path expected under the base folder D:\Q\.
    std::u16string_view helpPage;
};

class ChooseLanguageTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(ChooseLanguageTest, NamesTheLanguageAndItsFiles) {
    const LanguageCase& c = GetParam();
    // Both globals are reset for each row, so counts from earlier rows do not carry over.
    detected = std::u16string(c.systemCode);
    detections = 0;
    std::u16string name = ChooseLanguageName(c.stored, FakeDetect);
    EXPECT_EQ(name, c.languageName);
    // Detection happens only for "auto", in any letter case, and at most once.
    EXPECT_EQ(detections, c.detects ? 1 : 0);
    EXPECT_EQ(HelpFileOf(u"D:\\Q\\", name), c.helpPage);
    // The language file is always lang\<name>.lng under the base folder, whatever the name.
    EXPECT_EQ(LanguageFileOf(u"D:\\Q\\", name), u"D:\\Q\\lang\\" + std::u16string(c.languageName) + u".lng");
}

// "auto" is matched without regard to case, but "auto " with a space is taken as a language name.
// A stored name keeps its exact spelling, and its help page is found only by an exact-case match.
// So "deutsch", "DEUTSCH" and "Klingon" get the English help page, while still naming
// lang\deutsch.lng and so on.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseLanguageTest,
    testing::Values(
        LanguageCase{"AutoOnGermanSystem", u"auto", u"de-DE", u"Deutsch", true, u"D:\\Q\\doc\\Quorix_de.htm"},
        LanguageCase{"AutoInCapitals", u"AUTO", u"de-DE", u"Deutsch", true, u"D:\\Q\\doc\\Quorix_de.htm"},
        LanguageCase{"AutoMixedCase", u"Auto", u"en-US", u"English", true, u"D:\\Q\\doc\\Quorix_en.htm"},
        LanguageCase{"AutoOnFrenchSystem", u"auto", u"fr-FR", u"Fran\u00e7ais", true, u"D:\\Q\\doc\\Quorix_fr.htm"},
        LanguageCase{"AutoOnPortugueseSystem", u"auto", u"pt-PT", u"Portugu\u00eas (Brasil)", true,
                     u"D:\\Q\\doc\\Quorix_pt-BR.htm"},
        LanguageCase{"AutoOnRussianSystem", u"auto", u"ru-RU", u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439", true,
                     u"D:\\Q\\doc\\Quorix_ru.htm"},
        LanguageCase{"AutoOnJapaneseSystem", u"auto", u"ja-JP", u"English", true, u"D:\\Q\\doc\\Quorix_en.htm"},
        LanguageCase{"AutoWithoutLocale", u"auto", u"", u"English", true, u"D:\\Q\\doc\\Quorix_en.htm"},
        LanguageCase{"LowerCaseDeutschKeepsItsCaseAndGetsEnglishHelp", u"deutsch", u"de-DE", u"deutsch", false,
                     u"D:\\Q\\doc\\Quorix_en.htm"},
        LanguageCase{"NamedLanguage", u"Deutsch", u"en-US", u"Deutsch", false, u"D:\\Q\\doc\\Quorix_de.htm"},
        LanguageCase{"NamedLanguageOtherThanTheSystems", u"Italiano", u"de-DE", u"Italiano", false,
                     u"D:\\Q\\doc\\Quorix_it.htm"},
        LanguageCase{"CapitalDeutschGetsEnglishHelp", u"DEUTSCH", u"de-DE", u"DEUTSCH", false,
                     u"D:\\Q\\doc\\Quorix_en.htm"},
        LanguageCase{"OwnLanguageFileGetsEnglishHelp", u"Klingon", u"de-DE", u"Klingon", false,
                     u"D:\\Q\\doc\\Quorix_en.htm"},
        LanguageCase{"AutoWithSpaceIsAName", u"auto ", u"de-DE", u"auto ", false, u"D:\\Q\\doc\\Quorix_en.htm"}),
    quorix::test::RowName{});

// The locale name Windows gives -> the language file. A regional variant without a file of its own takes its
// language's file.
struct LocaleCase {
    const char* name;
    // The locale text as Windows gives it.
    std::u16string_view locale;
    // The expected language name, which is also the language file's stem.
    std::u16string_view language;
};

class LanguageOfLocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageOfLocaleTest, NamesTheLanguageFile) {
    EXPECT_EQ(LanguageOfLocale(GetParam().locale), GetParam().language);
}

// The language subtag is compared without regard to case and must end at "-", "_" or the end of
// the text. So "PT-pt" and "es-ES_tradnl" match, but "deu-DE", "ptBR" and a Cyrillic lookalike of
// "p" fall to English. Regions with no row of their own, such as pt-PT and pt-AO, take the
// language's row.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageOfLocaleTest,
    testing::Values(
        LocaleCase{"EnglishUs", u"en-US", u"English"}, LocaleCase{"EnglishUk", u"en-GB", u"English"},
        LocaleCase{"GermanGermany", u"de-DE", u"Deutsch"}, LocaleCase{"GermanAustria", u"de-AT", u"Deutsch"},
        LocaleCase{"GermanSwitzerland", u"de-CH", u"Deutsch"},
        LocaleCase{"GermanPhonebookSortOrder", u"de-DE_phoneb", u"Deutsch"},
        LocaleCase{"SpanishSpain", u"es-ES", u"Espa\u00f1ol"}, LocaleCase{"SpanishMexico", u"es-MX", u"Espa\u00f1ol"},
        LocaleCase{"SpanishLatinAmerica", u"es-419", u"Espa\u00f1ol"},
        LocaleCase{"SpanishTraditionalSort", u"es-ES_tradnl", u"Espa\u00f1ol"},
        LocaleCase{"FrenchFrance", u"fr-FR", u"Fran\u00e7ais"}, LocaleCase{"FrenchCanada", u"fr-CA", u"Fran\u00e7ais"},
        LocaleCase{"FrenchSwitzerland", u"fr-CH", u"Fran\u00e7ais"}, LocaleCase{"Hungarian", u"hu-HU", u"Magyar"},
        LocaleCase{"ItalianItaly", u"it-IT", u"Italiano"}, LocaleCase{"ItalianSwitzerland", u"it-CH", u"Italiano"},
        LocaleCase{"Russian", u"ru-RU", u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
        LocaleCase{"PortugueseBrazil", u"pt-BR", u"Portugu\u00eas (Brasil)"},
        LocaleCase{"PortuguesePortugal", u"pt-PT", u"Portugu\u00eas (Brasil)"},
        LocaleCase{"PortugueseAngola", u"pt-AO", u"Portugu\u00eas (Brasil)"},
        LocaleCase{"DutchNetherlands", u"nl-NL", u"Nederlands"}, LocaleCase{"DutchBelgium", u"nl-BE", u"Nederlands"},
        LocaleCase{"Polish", u"pl-PL", u"Polski"}, LocaleCase{"LanguageOnly", u"fr", u"Fran\u00e7ais"},
        LocaleCase{"CapitalLetters", u"PT-pt", u"Portugu\u00eas (Brasil)"},
        LocaleCase{"ScriptSubtag", u"sr-Latn-RS", u"English"}, LocaleCase{"Japanese", u"ja-JP", u"English"},
        LocaleCase{"ThreeLetterLanguageBeginningWithATag", u"deu-DE", u"English"},
        LocaleCase{"TagWithoutSeparator", u"ptBR", u"English"}, LocaleCase{"Empty", u"", u"English"},
        LocaleCase{"OnlyASeparator", u"-", u"English"}, LocaleCase{"NonAsciiLookalike", u"\u0440t-BR", u"English"}),
    quorix::test::RowName{});

// A region with a file of its own takes it; the language's other regions keep the language's file.
TEST(LanguageOfLocaleWithARegionalFile, TheLongestTagWins) {
    // Each row gives a tag and a language name; the tests elsewhere read these through Tag and
    // Name.
    const ShippedLanguage rows[] = {{u"pt", u"Portugu\u00eas (Brasil)", u"pt-BR"},
                                    {u"pt-PT", u"Portugu\u00eas (Portugal)", u"pt-PT"},
                                    {u"sr-Latn", u"Srpski", u"sr-Latn"}};
    // Both "pt" and "pt-PT" fit this locale; the longer tag is chosen.
    EXPECT_EQ(LanguageOfLocale(u"pt-PT", rows), u"Portugu\u00eas (Portugal)");
    // Letter case and a suffix after "_" do not prevent the regional row from matching.
    EXPECT_EQ(LanguageOfLocale(u"pt-pt_sort", rows), u"Portugu\u00eas (Portugal)");
    // There is no "pt-BR" row, so the "pt" row is used.
    EXPECT_EQ(LanguageOfLocale(u"pt-BR", rows), u"Portugu\u00eas (Brasil)");
    // "PTx" is not the "PT" subtag, because a tag must end at a separator, so only "pt" fits.
    EXPECT_EQ(LanguageOfLocale(u"pt-PTx", rows), u"Portugu\u00eas (Brasil)");
    // A script tag works as a prefix: "sr-Latn" fits "sr-Latn-RS".
    EXPECT_EQ(LanguageOfLocale(u"sr-Latn-RS", rows), u"Srpski");
    // No row fits, so the result falls back to English even though this table has no English row.
    EXPECT_EQ(LanguageOfLocale(u"sr-Cyrl-RS", rows), u"English");
}

// Every file of lang\ is a row of the table, and the row's help page ships beside it; so a new file cannot be
// shipped without being chosen automatically and finding its help page.
TEST(ShippedLanguagesTable, EveryShippedFileHasARowAndItsHelpPage) {
#ifdef _WIN32
    // The macro must be a string literal, since it is joined to "Z:" by concatenation of adjacent
    // literals.
    const std::filesystem::path source("Z:" QUORIX_SOURCE_DIR); // under Wine the Unix root is drive Z:
#else
    const std::filesystem::path source(QUORIX_SOURCE_DIR);
#endif
    int files = 0;
    // Only .lng files are checked; anything else in lang is skipped.
    for (const auto& entry : std::filesystem::directory_iterator(source / "lang")) {
        if (entry.path().extension() != ".lng") {
            continue;
        }
        ++files;
        // The stem is what a table row's Name must equal.
        const std::u16string name = entry.path().stem().u16string();
        SCOPED_TRACE(entry.path().string());
        const auto rows = ShippedLanguages();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Name == name; });
        ASSERT_NE(row, rows.end()) << "no row names this file";
        // The row's own tag must lead back to this file, so no other row with a longer or equal
        // tag takes its locales.
        EXPECT_EQ(LanguageOfLocale(row->Tag), name);
        const std::u16string help = HelpFileOf(u"", name);
        // HelpFileOf with an empty base yields "doc\Quorix_xx.htm". substr(4) drops the four
        // characters "doc\", leaving "Quorix_xx.htm", which is then joined to the source's doc
        // folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(source / "doc" / std::filesystem::path(help.substr(4))));
    }
    // At least two files must be found, so a wrong or empty folder cannot pass with no checks run.
    EXPECT_GE(files, 2);
}

// ---- What the exit steps do with the settings file ----------------------------------------------------------------

struct ExitStepCase {
    const char* name;
    // How the start-up read the settings file.
    SettingsReadResult readResult;
    bool changed; // by the user in this run
    // True when the exit comes at the end of the Windows session rather than at the program's own
    // exit.
    bool sessionEnding;
    SettingsExitStep step;
};

class SettingsExitStepTest : public testing::TestWithParam<ExitStepCase> {};

TEST_P(SettingsExitStepTest, WritesOnlyWhatWasReadOrMissing) {
    const ExitStepCase& c = GetParam();
    EXPECT_EQ(SettingsExitStepFor(c.readResult, c.changed, c.sessionEnding), c.step);
}

using Step = SettingsExitStep;
// For a file that was read, only a change causes a write. A missing file or a missing group is
// always written, with or without a change and at either moment. A file that was refused is never
// written: a change is reported at a normal exit and dropped at the end of the session.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsExitStepTest,
    testing::Values(
        ExitStepCase{"ReadUnchanged", SettingsReadResult::Read, false, false, Step::Nothing},
        ExitStepCase{"ReadChanged", SettingsReadResult::Read, true, false, Step::Write},
        ExitStepCase{"ReadChangedAtSessionEnd", SettingsReadResult::Read, true, true, Step::Write},
        ExitStepCase{"MissingChanged", SettingsReadResult::FileMissing, true, false, Step::Write},
        // The start-up said the file would be made: it is, also when the user changed nothing.
        ExitStepCase{"MissingUnchangedIsMade", SettingsReadResult::FileMissing, false, false, Step::Write},
        ExitStepCase{"MissingUnchangedAtSessionEnd", SettingsReadResult::FileMissing, false, true, Step::Write},
        ExitStepCase{"GroupMissingIsRewritten", SettingsReadResult::GroupMissing, true, false, Step::Write},
        ExitStepCase{"GroupMissingUnchangedIsCompleted", SettingsReadResult::GroupMissing, false, false, Step::Write},
        ExitStepCase{"GroupMissingAtSessionEnd", SettingsReadResult::GroupMissing, true, true, Step::Write},
        ExitStepCase{"UnreadUnchanged", SettingsReadResult::FileRefused, false, false, Step::Nothing},
        ExitStepCase{"UnreadChangedIsReported", SettingsReadResult::FileRefused, true, false, Step::ReportUnwritten},
        ExitStepCase{"UnreadChangedAtSessionEndIsDropped", SettingsReadResult::FileRefused, true, true, Step::Nothing}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
