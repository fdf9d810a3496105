// Start-up and exit: where the settings live, the folder chain, the language choice, and saving at exit.
#include "app/Startup.h"

#include "app/ClipboardTransfer.h"

#include "AppTestSupport.h"
#include "platform/Paths.h"
#include "platform/WinText.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace quorix {
namespace {

std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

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

// The real thing, on folders in the temporary folder.
TEST(CreateFolderChainOnDisk, CreatesTheMissingLevelsAndLeavesExistingOnes) {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    std::u16string base = FromWide(temp) + u"quorix-chain-" + FromWide(std::to_wstring(::GetCurrentProcessId()));
    std::u16string deepest = base + u"\\one\\two\\three";
    ASSERT_EQ(ProbePath(base), kPathMissing);
    CreateFolderChain(deepest);
    EXPECT_EQ(ProbePath(base + u"\\one"), kPathIsFolder);
    EXPECT_EQ(ProbePath(deepest), kPathIsFolder);
    CreateFolderChain(deepest); // everything exists: nothing happens, nothing fails
    EXPECT_EQ(ProbePath(deepest), kPathIsFolder);
    for (const std::u16string& folder : {deepest, base + u"\\one\\two", base + u"\\one", base}) {
        EXPECT_TRUE(::RemoveDirectoryW(ToWide(folder).c_str())) << Narrow(folder);
    }
}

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
    EXPECT_EQ(Narrow(location.File), Narrow(c.file));
    EXPECT_EQ(Narrow(location.Folder + u"Quorix.ini"), Narrow(c.file));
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
                     u"C:\\Program Files\\", u"", true, u"C:\\Program Files\\Tools\\Quorix.ini"}),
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
    EXPECT_EQ(Narrow(name), Narrow(c.languageName));
    EXPECT_EQ(detections, c.detects ? 1 : 0);
    EXPECT_EQ(Narrow(HelpFileOf(u"D:\\Q\\", name)), Narrow(c.helpPage));
    EXPECT_EQ(Narrow(LanguageFileOf(u"D:\\Q\\", name)), "D:\\Q\\lang\\" + Narrow(c.languageName) + ".lng");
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
                    LanguageCase{"NamedLanguage", u"Deutsch", u"en", u"Deutsch", false, u"D:\\Q\\doc\\Quorix_de.htm"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LangIdCase {
    const char* name;
    unsigned langId;
    std::u16string_view code;
    friend void PrintTo(const LangIdCase& c, std::ostream* os) { *os << c.name; }
};

class LanguageCodeOfLangIdTest : public testing::TestWithParam<LangIdCase> {};

TEST_P(LanguageCodeOfLangIdTest, UsesThePrimaryLanguage) {
    EXPECT_EQ(Narrow(LanguageCodeOfLangId(GetParam().langId)), Narrow(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageCodeOfLangIdTest,
                         testing::Values(LangIdCase{"GermanGermany", 0x0407, u"de"},
                                         LangIdCase{"GermanSwiss", 0x0807, u"de"},
                                         LangIdCase{"EnglishUs", 0x0409, u"en"}, LangIdCase{"Spanish", 0x0C0A, u"es"},
                                         LangIdCase{"French", 0x040C, u"fr"}, LangIdCase{"Hungarian", 0x040E, u"hu"},
                                         LangIdCase{"Italian", 0x0410, u"it"}, LangIdCase{"Russian", 0x0419, u"ru"},
                                         LangIdCase{"DutchUnknown", 0x0413, u""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Wine reports en-US on a machine with only the C locale (a German locale gives "de" per process).
TEST(DetectLanguageCode, GivesTwoLettersOfTheUserLocale) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
    EXPECT_EQ(Narrow(DetectLanguageCode()), Narrow(FromWide(std::wstring_view(name).substr(0, 2))));
}

// ---- Exit: the settings are read back from the window and written only when a value changed ---------------------

class ShutDownTest : public test::MainWindowTest {
protected:
    std::u16string file;

    void SetUp() override {
        MainWindowTest::SetUp();
        wchar_t temp[MAX_PATH];
        ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
        file = FromWide(temp) + u"quorix-shutdown-" + FromWide(std::to_wstring(::GetCurrentProcessId())) + u".ini";
        ::DeleteFileW(ToWide(file).c_str());
        state.SettingsFile = file;
        state.Loaded = Settings{}; // as if the defaults had been read from a complete file
    }
    void TearDown() override {
        ::DeleteFileW(ToWide(file).c_str());
        MainWindowTest::TearDown();
    }
    bool Written() { return ProbePath(file) >= 0; }
};

TEST_F(ShutDownTest, NothingChangedWritesNothing) {
    Build();
    ShutDown(state);
    EXPECT_FALSE(Written());
    EXPECT_TRUE(test::RecordedBoxes().empty());
}

TEST_F(ShutDownTest, BoxClearedAndTickedAgainWritesNothing) {
    Build();
    SetControlState(DigitsBox, 0);
    HandleControlEvent(state, DigitsBox, TypeClick);
    SetControlState(DigitsBox, 1);
    HandleControlEvent(state, DigitsBox, TypeClick);
    ShutDown(state);
    EXPECT_FALSE(Written());
}

TEST_F(ShutDownTest, ValuesAreReadBackFromTheWindowAndWrittenOnce) {
    Build();
    HandleControlEvent(state, NewButton, TypeClick);
    Type(MaxEqualSpin, u"2");
    SetControlState(UpperBox, 0);
    HandleControlEvent(state, UpperBox, TypeClick);
    SetControlState(SecondsSpin, 30); // typed, the field not left: the window's value is saved
    HandleShortcut(state, ShortcutDown);
    ShutDown(state);
    ASSERT_TRUE(Written());
    EXPECT_TRUE(state.CurrentPassword.empty()); // wiped at exit
    Settings saved;
    ASSERT_EQ(ReadSettings(file, saved), SettingsRead);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
    EXPECT_EQ(saved.Rules.CharacterClasses, ClassDigits | ClassLower | ClassSpecial);
    EXPECT_EQ(saved.Rules.Option, OptionAllowed);
    EXPECT_EQ(saved.SecondsInClipboard, 30);
    EXPECT_EQ(test::Narrow(saved.Language), "auto");

    ::DeleteFileW(ToWide(file).c_str());
    ShutDown(state); // the end of the session ran the exit steps already: a later exit does not repeat them
    EXPECT_FALSE(Written());
}

TEST_F(ShutDownTest, NoLimitFromTheFileSurvivesAnUntouchedField) {
    Settings settings;
    settings.Rules.MaxEqual = NoLimit;
    settings.Rules.MaxSequence = NoLimit;
    state.Loaded = settings;
    Build(settings);
    ShutDown(state);
    EXPECT_FALSE(Written()); // nothing was changed in the window
}

TEST_F(ShutDownTest, NoLimitIsReplacedWhenTheFieldIsEdited) {
    Settings settings;
    settings.Rules.MaxEqual = NoLimit;
    settings.Rules.MaxSequence = NoLimit;
    state.Loaded = settings;
    Build(settings);
    Type(MaxEqualSpin, u"2");
    ShutDown(state);
    Settings saved;
    ASSERT_EQ(ReadSettings(file, saved), SettingsRead);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
    EXPECT_EQ(saved.Rules.MaxSequence, NoLimit);
}

TEST_F(ShutDownTest, SettingsThatCouldNotBeReadAreWritten) {
    state.Loaded = EmptySettings();
    Build();
    ShutDown(state);
    Settings saved;
    EXPECT_EQ(ReadSettings(file, saved), SettingsRead);
    EXPECT_EQ(saved, Settings{});
}

TEST_F(ShutDownTest, UnwritableFileShowsTheError) {
    state.SettingsFile = u"C:\\no-such-folder-quorix\\Quorix.ini";
    Build();
    Type(MaxSequenceSpin, u"1");
    ShutDown(state);
    ASSERT_EQ(test::RecordedBoxes().size(), 1u);
    EXPECT_EQ(test::Narrow(test::RecordedBoxes()[0].text), "Error writing INI file.");
    EXPECT_EQ(test::RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONERROR));
}

// ---- An exception that reaches the entry point ends the program quietly -----------------------------------------

// Raw clipboard access, so that the test does not lean on the program's own clipboard code.
void PutOnClipboard(std::u16string_view text) {
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    std::memcpy(::GlobalLock(block), text.data(), text.size() * sizeof(char16_t));
    ::GlobalUnlock(block);
    EXPECT_TRUE(::SetClipboardData(CF_UNICODETEXT, block));
    ::CloseClipboard();
}

std::u16string ClipboardText() {
    std::u16string text;
    if (::OpenClipboard(nullptr)) {
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const char16_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    return text;
}

int ThrowsOutOfMemory() {
    throw std::bad_alloc();
}

int ThrowsSomethingElse() {
    throw 42;
}

int EndsNormally() {
    return 0;
}

class GuardTest : public ShutDownTest {};

TEST_F(GuardTest, AnExceptionTakesTheCopiedPasswordOffTheClipboardAndSavesNothing) {
    Build();
    SetControlState(UpperBox, 0);
    HandleControlEvent(state, UpperBox, TypeClick); // a change that a normal exit would save
    for (auto* program : {ThrowsOutOfMemory, ThrowsSomethingElse}) {
        test::RecordedBoxes().clear();
        HandleControlEvent(state, NewButton, TypeClick);
        const std::u16string password = state.CurrentPassword;
        ASSERT_FALSE(password.empty());
        TransferPassword(state);
        ASSERT_EQ(ClipboardText(), password);
        EXPECT_EQ(RunGuarded(program), 0);
        EXPECT_NE(ClipboardText(), password);
        ASSERT_EQ(test::RecordedBoxes().size(), 1u);
        EXPECT_EQ(test::RecordedBoxes()[0].text, UnexpectedErrorText);
        EXPECT_EQ(test::RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONERROR));
        EXPECT_TRUE(state.CurrentPassword.empty());
        EXPECT_TRUE(state.CopiedPassword.empty());
    }
    EXPECT_FALSE(Written());
}

TEST_F(GuardTest, OtherClipboardTextStaysAndANormalEndShowsNothing) {
    Build();
    HandleControlEvent(state, NewButton, TypeClick);
    PutOnClipboard(u"someone else's text");
    EXPECT_EQ(RunGuarded(ThrowsOutOfMemory), 0);
    EXPECT_EQ(test::Narrow(ClipboardText()), "someone else's text");
    test::RecordedBoxes().clear();
    EXPECT_EQ(RunGuarded(EndsNormally), 0);
    EXPECT_TRUE(test::RecordedBoxes().empty());
}

} // namespace
} // namespace quorix
