// Start-up and exit: where the settings live, the folder chain, the language choice, and saving at exit.
#include "app/Startup.h"

#include "app/ClipboardTransfer.h"

#include "AppTestSupport.h"
#include "ClipboardHolder.h"
#include "platform/system/WinText.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Paths.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace quorix {
namespace {

// The real thing, on folders in the temporary folder.
TEST(CreateFolderChainOnDisk, CreatesTheMissingLevelsAndLeavesExistingOnes) {
    wchar_t temp[MAX_PATH];
    ASSERT_GT(::GetTempPathW(MAX_PATH, temp), 0u);
    std::u16string base = FromWide(temp) + u"quorix-chain-" + FromWide(std::to_wstring(::GetCurrentProcessId()));
    std::u16string deepest = base + u"\\one\\two\\three";
    ASSERT_EQ(ProbePath(base).Kind, PathKind::Missing);
    CreateFolderChain(deepest);
    EXPECT_EQ(ProbePath(base + u"\\one").Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(deepest).Kind, PathKind::Folder);
    CreateFolderChain(deepest); // everything exists: nothing happens, nothing fails
    EXPECT_EQ(ProbePath(deepest).Kind, PathKind::Folder);
    for (const std::u16string& folder : {deepest, base + u"\\one\\two", base + u"\\one", base}) {
        EXPECT_TRUE(::RemoveDirectoryW(ToWide(folder).c_str())) << test::Narrow(folder);
    }
}

// A fixed input: the test programs run with the C locale (no LANG, or LANG naming C or POSIX), for which Wine
// reports en-US; the end-to-end tests start the program under built locales (de-DE and others) and check the
// language it chose there. Windows gives whatever its user chose, so the check is Wine's.
bool RunsWithTheCLocaleUnderWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !::GetProcAddress(ntdll, "wine_get_version")) {
        return false;
    }
    wchar_t lang[64] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"LANG", lang, 64);
    const std::wstring name(lang, length < 64 ? length : 0);
    return name.empty() || name == L"C" || name == L"POSIX" || name.starts_with(L"C.");
}

TEST(UserLocaleName, IsEnUsForTheCLocaleAndChoosesEnglish) {
    if (!RunsWithTheCLocaleUnderWine()) {
        GTEST_SKIP() << "the locale is the user's choice here";
    }
    EXPECT_EQ(test::Narrow(UserLocaleName()), "en-US");
    EXPECT_EQ(test::Narrow(ChooseLanguageName(u"auto", UserLocaleName)), "English");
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
        state.SettingsRead = SettingsReadResult::Read; // as if a complete file had been read
    }
    void TearDown() override {
        ::DeleteFileW(ToWide(file).c_str());
        MainWindowTest::TearDown();
    }
    bool Written() { return ProbePath(file).Kind == PathKind::File; }
    void WriteFileText(const std::string& text) {
        std::FILE* out = std::fopen(test::Narrow(file).c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    std::string FileText() {
        std::string text;
        if (std::FILE* in = std::fopen(test::Narrow(file).c_str(), "rb")) {
            char buffer[1024];
            text.assign(buffer, std::fread(buffer, 1, sizeof buffer, in));
            std::fclose(in);
        }
        return text;
    }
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
    ASSERT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
    EXPECT_EQ(saved.Rules.CharacterClasses, ClassDigits | ClassLower | ClassSpecial);
    EXPECT_EQ(saved.Rules.Option, OptionAllowed);
    EXPECT_EQ(saved.SecondsInClipboard, 30);
    EXPECT_EQ(test::Narrow(saved.Language), "auto");

    ::DeleteFileW(ToWide(file).c_str());
    ShutDown(state); // nothing changed since it was written: it is not written again
    EXPECT_FALSE(Written());
}

// An end of the session that does not end the process leaves the program working: what is copied and changed
// afterwards is still removed and saved at exit.
TEST_F(ShutDownTest, AfterTheEndOfTheSessionAnExitStillRemovesAndSaves) {
    Build();
    HandleControlEvent(state, NewButton, TypeClick);
    TransferPassword(state);
    Type(MaxEqualSpin, u"2");
    RunExitSteps(state, ExitMoment::SessionEnd);
    EXPECT_TRUE(ReadClipboardText().empty());
    Settings saved;
    ASSERT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
    EXPECT_FALSE(state.CurrentPassword.empty()); // still shown and copyable
    EXPECT_TRUE(Enabled(CopyButton));

    TransferPassword(state);
    ASSERT_EQ(ReadClipboardText(), state.CurrentPassword);
    Type(MaxSequenceSpin, u"1");
    ShutDown(state);
    EXPECT_TRUE(ReadClipboardText().empty());
    ASSERT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
    EXPECT_EQ(saved.Rules.MaxSequence, 1);
    EXPECT_TRUE(test::RecordedBoxes().empty());
}

// A removal given up because another program holds the clipboard open: a warning at exit, nothing at the end of
// the session. The settings are saved before the box.
TEST_F(ShutDownTest, GivingUpTheRemovalWarnsAtExitOnly) {
    Build();
    HandleControlEvent(state, NewButton, TypeClick);
    TransferPassword(state);
    {
        test::ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        RunExitSteps(state, ExitMoment::SessionEnd);
    }
    EXPECT_TRUE(test::RecordedBoxes().empty());
    EXPECT_EQ(ReadClipboardText(), state.CurrentPassword);

    TransferPassword(state);
    Type(MaxEqualSpin, u"2");
    test::ClipboardHolder holder;
    ASSERT_TRUE(holder.held());
    ShutDown(state);
    ASSERT_EQ(test::RecordedBoxes().size(), 1u);
    EXPECT_EQ(test::Narrow(test::RecordedBoxes()[0].text),
              "The copied password could not be removed from the clipboard.");
    EXPECT_EQ(test::RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONWARNING));
    Settings saved;
    ASSERT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
}

TEST_F(ShutDownTest, NoLimitFromTheFileSurvivesAnUntouchedField) {
    Settings settings;
    settings.Rules.MaxEqual = NoLimit;
    settings.Rules.MaxSequence = NoLimit;
    Build(settings);
    ShutDown(state);
    EXPECT_FALSE(Written()); // nothing was changed in the window
}

TEST_F(ShutDownTest, NoLimitIsReplacedWhenTheFieldIsEdited) {
    Settings settings;
    settings.Rules.MaxEqual = NoLimit;
    settings.Rules.MaxSequence = NoLimit;
    Build(settings);
    Type(MaxEqualSpin, u"2");
    ShutDown(state);
    Settings saved;
    ASSERT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved.Rules.MaxEqual, 2);
    EXPECT_EQ(saved.Rules.MaxSequence, NoLimit);
}

// A file that was missing, or lacked a group, at the start is written at exit even without a change.
TEST_F(ShutDownTest, SettingsThatCouldNotBeReadAreWritten) {
    state.SettingsRead = SettingsReadResult::GroupMissing;
    Build();
    ShutDown(state);
    Settings saved;
    EXPECT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved, Settings{});
}

// Values the window brings into range at the start are no change of the user's: alone they write nothing, and a save
// of another key leaves them in the file as they are.
TEST_F(ShutDownTest, ValuesBroughtIntoRangeAtTheStartAreNoChange) {
    const std::string original = "\xEF\xBB\xBF[General]\r\nLanguage = auto\r\nSeconds in clipboard = 1\r\n\r\n"
                                 "[Password]\r\nOption = 7\r\nCharacter classes = 31\r\nLength = 200\r\n"
                                 "MaxEqual = 9\r\nMaxSequence = 3\r\n; mine\r\n";
    WriteFileText(original);
    ASSERT_EQ(ReadSettings(file, state.Current), SettingsReadResult::Read);
    Build(state.Current);
    ShutDown(state);
    EXPECT_EQ(FileText(), original);
    EXPECT_TRUE(test::RecordedBoxes().empty());

    Type(MaxSequenceSpin, u"1");
    ShutDown(state);
    std::string expected = original;
    expected.replace(expected.find("MaxSequence = 3"), 15, "MaxSequence = 1");
    // The key the file lacked comes after the last key of its group.
    expected.insert(expected.find("; mine"), "Special characters = !#$%&()[]{}<>+-*/=?@^~\r\n");
    EXPECT_EQ(FileText(), expected);
}

// Another copy of the program saved its change since the start: it stays beside this run's own.
TEST_F(ShutDownTest, AChangeSavedByAnotherCopyMeanwhileIsKept) {
    Build();
    Type(MaxSequenceSpin, u"1");
    Settings other;
    other.SecondsInClipboard = 30;
    ASSERT_TRUE(WriteSettings(file, other)); // the other copy, exiting first
    ShutDown(state);
    Settings saved;
    ASSERT_EQ(ReadSettings(file, saved), SettingsReadResult::Read);
    EXPECT_EQ(saved.SecondsInClipboard, 30);
    EXPECT_EQ(saved.Rules.MaxSequence, 1);
    EXPECT_TRUE(test::RecordedBoxes().empty());
}

// Between the start and the exit the settings file was replaced by something that is no settings file: it is left
// alone, and the exit says the settings were not saved.
TEST_F(ShutDownTest, FileThatIsNoLongerASettingsFileIsNotWritten) {
    Build();
    Type(MaxSequenceSpin, u"1");
    const std::string note = "Shopping: milk, bread\r\n";
    WriteFileText(note);
    ShutDown(state);
    EXPECT_EQ(FileText(), note);
    ASSERT_EQ(test::RecordedBoxes().size(), 1u);
    EXPECT_EQ(test::Narrow(test::RecordedBoxes()[0].text), "Error writing INI file.");
}

// A file that existed but was left unread (locked, too large) keeps every byte: a change is reported at exit and
// dropped quietly at the end of the session.
class UnreadFileShutDownTest : public ShutDownTest {
protected:
    static constexpr char kept[] = "[General]\r\nLanguage = kept\r\n; the user's note\r\n";

    void ChangeAndShutDown(bool sessionEnding) {
        WriteFileText(kept);
        state.SettingsRead = SettingsReadResult::FileRefused;
        Build();
        Type(MaxSequenceSpin, u"1");
        RunExitSteps(state, sessionEnding ? ExitMoment::SessionEnd : ExitMoment::ProgramExit);
    }
};

TEST_F(UnreadFileShutDownTest, ChangeAtExitIsReportedAndNotWritten) {
    ChangeAndShutDown(false);
    EXPECT_EQ(FileText(), kept);
    ASSERT_EQ(test::RecordedBoxes().size(), 1u);
    EXPECT_EQ(test::Narrow(test::RecordedBoxes()[0].text), "Error writing INI file.");
    EXPECT_EQ(test::RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONERROR));
}

TEST_F(UnreadFileShutDownTest, ChangeAtTheEndOfTheSessionIsDroppedQuietly) {
    ChangeAndShutDown(true);
    EXPECT_EQ(FileText(), kept);
    EXPECT_TRUE(test::RecordedBoxes().empty());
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
