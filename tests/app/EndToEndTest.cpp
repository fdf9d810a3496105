// The real Quorix.exe, started in copies of its program folder and driven from outside: what a user sees, what
// lands in the settings file and what is left on the clipboard.
#include "ClipboardHolder.h"
#include "DocumentAssociation.h"
#include "QuorixDriver.h"
#include "StrengthExpectation.h"

#include "app/ClipboardTransfer.h"
#include "app/MainWindow.h"
#include "platform/system/WinText.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace quorix::e2e {
namespace {

constexpr wchar_t kTitle[] = L"Quorix 1.00 (x64)";
constexpr wchar_t kHelpHint[] = L" Press [F1] for help.";

std::wstring Unique(const wchar_t* name) {
    return std::wstring(L"quorix-e2e-") + name + L"-" + std::to_wstring(::GetCurrentProcessId());
}

Settings ReadBack(const std::wstring& file, int* result = nullptr) {
    Settings settings;
    int read = ReadSettings(FromWide(file), settings);
    if (result) {
        *result = read;
    }
    return settings;
}

// A caption without its access-key mark (the language files put "&" before one letter of each caption).
std::wstring Caption(std::wstring text) {
    std::erase(text, L'&');
    return text;
}

std::vector<std::string> WithLine(std::vector<std::string> lines, std::size_t index, std::string line) {
    lines[index] = std::move(line);
    return lines;
}

class EndToEnd : public testing::Test {
protected:
    void SetUp() override { EmptyTheClipboard(); }
    void TearDown() override { EmptyTheClipboard(); }

    // Starts the program and waits for its window; fails the test when it does not appear.
    void StartAndWait(RunningProgram& program) {
        ASSERT_TRUE(program.Started());
        ASSERT_NE(program.WaitForWindow(), nullptr);
    }

    // Starts the program, waits for the read error about its settings file, presses OK and waits for the window.
    void StartPastReadError(RunningProgram& program) {
        ASSERT_TRUE(program.Started());
        std::optional<MessageBoxSeen> box = program.WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, L"Error reading INI file.");
        EXPECT_TRUE(box->errorIcon);
        EXPECT_FALSE(box->warningIcon);
        ASSERT_TRUE(program.PressOk(*box));
        ASSERT_NE(program.WaitForWindow(), nullptr);
    }

    // Clicks "New password" and waits until the password field shows a new password.
    std::wstring NewPassword(RunningProgram& program) {
        std::wstring before = program.Text(PasswordDisplay);
        program.Click(NewButton);
        EXPECT_TRUE(WaitUntil([&] { return program.Text(PasswordDisplay) != before; }));
        return program.Text(PasswordDisplay);
    }

    // Clicks "Copy to clipboard" and waits until the program is done with the clipboard.
    void Copy(RunningProgram& program) {
        program.Click(CopyButton);
        EXPECT_TRUE(WaitUntil([&] {
            return !program.Enabled(CopyButton) && program.StatusText().starts_with(L" Still in the clipboard");
        }));
    }
};

TEST_F(EndToEnd, FirstStartWarnsWithTheFullPathAndWritesTheFileAtExit) {
    ProgramCopy copy(TempFolder() + Unique(L"first"));
    RunningProgram program(copy.Exe());
    ASSERT_TRUE(program.Started());
    std::optional<MessageBoxSeen> box = program.WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, kTitle);
    EXPECT_EQ(box->text, L"INI file\n" + copy.SettingsFile() +
                             L"\nnot found.\nThe file is created automatically on exiting the program.");
    EXPECT_TRUE(box->warningIcon);
    EXPECT_FALSE(box->errorIcon);
    EXPECT_FALSE(FileExists(copy.SettingsFile()));
    ASSERT_TRUE(program.PressOk(*box));
    ASSERT_NE(program.WaitForWindow(), nullptr);
    EXPECT_EQ(program.CloseAndWait(), 0);

    std::string bytes = ReadFileBytes(copy.SettingsFile());
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF[General]\r\nLanguage = auto\r\n")) << bytes;
    EXPECT_TRUE(bytes.ends_with("MaxSequence = 3\r\n")) << bytes;
    int result = 0;
    EXPECT_EQ(ReadBack(copy.SettingsFile(), &result), Settings{});
    EXPECT_EQ(result, SettingsRead);
}

TEST_F(EndToEnd, WindowShowsItsTextsWithTheCopyButtonDisabled) {
    ProgramCopy copy(TempFolder() + Unique(L"texts"));
    copy.WriteSettings(DefaultSettingsLines());
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    EXPECT_FALSE(program.OpenBox());
    wchar_t title[64] = {};
    ::GetWindowTextW(program.Window(), title, 64);
    EXPECT_STREQ(title, kTitle);
    EXPECT_EQ(Caption(program.Text(RequiredOption)),
              L"The password must contain at least 1 character from each following group.");
    EXPECT_EQ(Caption(program.Text(SpecialBox)), L"These special characters:");
    EXPECT_EQ(program.Text(SpecialField), L"!#$%&()[]{}<>+-*/=?@^~");
    EXPECT_EQ(program.Text(LengthSpin), L"12");
    EXPECT_EQ(Caption(program.Text(NewButton)), L"New password");
    EXPECT_EQ(Caption(program.Text(CopyButton)), L"Copy to clipboard");
    EXPECT_EQ(program.Text(LinkControl), L"\u00a9 2026 Quorix team");
    EXPECT_EQ(program.Text(PasswordDisplay), L"");
    EXPECT_EQ(program.StatusText(), kHelpHint);
    EXPECT_FALSE(program.Enabled(CopyButton));
    EXPECT_EQ(program.Checked(RequiredOption), BST_CHECKED);
    EXPECT_EQ(program.FocusedNumber(), RequiredOption);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, NewPasswordByClickAndByReturn) {
    ProgramCopy copy(TempFolder() + Unique(L"new"));
    copy.WriteSettings(DefaultSettingsLines());
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    std::wstring first = NewPassword(program);
    EXPECT_EQ(first.size(), 12u);
    EXPECT_TRUE(program.Enabled(CopyButton));

    program.Focus(DigitsBox);
    program.PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return program.Text(PasswordDisplay) != first; }));
    EXPECT_EQ(program.Text(PasswordDisplay).size(), 12u);
    EXPECT_EQ(program.FocusedNumber(), NewButton);
    EXPECT_EQ(program.Checked(DigitsBox), BST_CHECKED); // Return did not reach the check box
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, CopyMarksTheClipboardCountsDownAndEmptiesItAtTheEnd) {
    ProgramCopy copy(TempFolder() + Unique(L"copy"));
    copy.WriteSettings(DefaultSettingsLines(5));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    std::wstring password = NewPassword(program);
    Copy(program);
    EXPECT_EQ(ClipboardText(), password);
    for (const wchar_t* marker : MarkerFormatNames) {
        EXPECT_EQ(ClipboardBytes(marker), std::vector<unsigned char>(4, 0)) << marker;
    }
    EXPECT_EQ(program.FocusedNumber(), NewButton);

    std::set<std::wstring> seen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            seen.insert(program.StatusText());
            return program.Enabled(CopyButton);
        },
        8000));
    for (int seconds = 5; seconds >= 1; --seconds) {
        EXPECT_TRUE(seen.count(L" Still in the clipboard for " + std::to_wstring(seconds) + L" seconds")) << seconds;
    }
    EXPECT_EQ(program.StatusText(), kHelpHint);
    EXPECT_EQ(ClipboardText(), L"");
    EXPECT_FALSE(ClipboardBytes(L"CanIncludeInClipboardHistory"));
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, ExitRightAfterACopyEmptiesTheClipboard) {
    ProgramCopy copy(TempFolder() + Unique(L"exit"));
    copy.WriteSettings(DefaultSettingsLines(60));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    std::wstring password = NewPassword(program);
    Copy(program);
    ASSERT_EQ(ClipboardText(), password);
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"");
}

TEST_F(EndToEnd, AnotherProgramsTextIsLeftAlone) {
    ProgramCopy copy(TempFolder() + Unique(L"other"));
    copy.WriteSettings(DefaultSettingsLines(60));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    NewPassword(program);
    Copy(program);
    SetClipboardText(L"copied by someone else");
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"copied by someone else");
}

TEST_F(EndToEnd, ANewPasswordDuringTheCountdownDoesNotKeepTheCopiedOneThere) {
    ProgramCopy copy(TempFolder() + Unique(L"newduring"));
    copy.WriteSettings(DefaultSettingsLines(5));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    std::wstring copied = NewPassword(program);
    Copy(program);
    NewPassword(program);
    ASSERT_EQ(ClipboardText(), copied);
    EXPECT_TRUE(WaitUntil([&] { return program.StatusText() == kHelpHint; }, 8000));
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText().empty(); }, 2000));

    // And at exit, before the countdown is over.
    copied = NewPassword(program);
    Copy(program);
    NewPassword(program);
    ASSERT_EQ(ClipboardText(), copied);
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"");
}

TEST_F(EndToEnd, ClipboardHeldAcrossTheDeadlineIsEmptiedSoonAfterItIsReleased) {
    ProgramCopy copy(TempFolder() + Unique(L"held"));
    copy.WriteSettings(DefaultSettingsLines(5));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    NewPassword(program);
    Copy(program);
    {
        test::ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        // The countdown ends while the clipboard is held; the removal waits and tries again.
        ASSERT_TRUE(WaitUntil([&] { return program.StatusText() == kHelpHint; }, 8000));
        ASSERT_TRUE(WaitUntil([&] { return program.Enabled(CopyButton); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText().empty(); }, 3000));
    EXPECT_EQ(program.CloseAndWait(), 0);
}

// A message box of the program runs its own message loop; the countdown must not wait for it to be closed.
TEST_F(EndToEnd, MessageBoxOpenAcrossTheDeadlineDoesNotDelayTheRemoval) {
    ProgramCopy copy(TempFolder() + Unique(L"boxopen"), false);
    copy.WriteSettings(DefaultSettingsLines(5));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    std::wstring password = NewPassword(program);
    Copy(program);
    program.Focus(LengthSpin);
    program.PressKey(VK_F1); // no help page here: the error box stays open until OK is pressed
    std::optional<MessageBoxSeen> box = program.WaitForBox();
    ASSERT_TRUE(box);
    ASSERT_EQ(ClipboardText(), password);
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText().empty(); }, 8000));
    EXPECT_TRUE(program.OpenBox()) << "the box was closed before the removal";
    EXPECT_EQ(program.StatusText(), kHelpHint);
    ASSERT_TRUE(program.PressOk(*box));
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, UnchangedFileIsNotRewrittenAndAChangedRuleIsSaved) {
    ProgramCopy copy(TempFolder() + Unique(L"save"));
    std::vector<std::string> lines = DefaultSettingsLines();
    lines.push_back("; a note of the user's own");
    copy.WriteSettings(lines);
    std::string before = ReadFileBytes(copy.SettingsFile());
    ULONGLONG written = LastWriteTime(copy.SettingsFile());
    {
        RunningProgram program(copy.Exe());
        StartAndWait(program);
        NewPassword(program);
        EXPECT_EQ(program.CloseAndWait(), 0);
    }
    EXPECT_EQ(ReadFileBytes(copy.SettingsFile()), before);
    EXPECT_EQ(LastWriteTime(copy.SettingsFile()), written);

    RunningProgram program(copy.Exe());
    StartAndWait(program);
    program.Click(DigitsBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(DigitsBox) == BST_UNCHECKED; }));
    EXPECT_EQ(program.CloseAndWait(), 0);
    std::string after = ReadFileBytes(copy.SettingsFile());
    EXPECT_EQ(after.find("a note"), std::string::npos);
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
}

TEST_F(EndToEnd, MissingGroupShowsTheReadErrorAndTheFileIsRewritten) {
    ProgramCopy copy(TempFolder() + Unique(L"group"));
    copy.WriteSettings({"[Password]", "Length = 20"});
    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    EXPECT_EQ(program.Text(LengthSpin), L"20");
    EXPECT_EQ(program.CloseAndWait(), 0);
    int result = 0;
    Settings saved = ReadBack(copy.SettingsFile(), &result);
    EXPECT_EQ(result, SettingsRead);
    EXPECT_EQ(saved.Rules.Length, 20);
}

TEST_F(EndToEnd, OversizedSettingsFileShowsTheReadErrorAndIsKept) {
    ProgramCopy copy(TempFolder() + Unique(L"oversized"));
    // Complete settings, then a comment that takes the file one byte beyond the limit: it is not read at all.
    std::vector<std::string> lines = WithLine(DefaultSettingsLines(), 8, "Length = 20");
    copy.WriteSettings(lines);
    const std::string head = ReadFileBytes(copy.SettingsFile()) + ";";
    const std::string before = head + std::string(MaxPreferenceFileBytes + 1 - head.size(), 'x');
    WriteFileBytes(copy.SettingsFile(), before);
    {
        RunningProgram program(copy.Exe());
        StartPastReadError(program);
        EXPECT_EQ(program.Text(LengthSpin), L"12"); // the default, not the 20 of the unread file
        NewPassword(program);
        EXPECT_EQ(program.CloseAndWait(), 0);
    }
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == before); // nothing changed: the file is left as it was

    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    program.Click(DigitsBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(DigitsBox) == BST_UNCHECKED; }));
    EXPECT_EQ(program.CloseAndWait(), 0);
    int result = 0;
    EXPECT_EQ(ReadBack(copy.SettingsFile(), &result).Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
    EXPECT_EQ(result, SettingsRead); // a changed value replaces the file
}

// The Language value names a file in lang\ and nothing else: a path or a device gives the warning and English.
TEST_F(EndToEnd, LanguageThatIsNotABareNameIsNotOpened) {
    ProgramCopy copy(TempFolder() + Unique(L"langname"));
    for (const char* language : {"..\\lang\\Deutsch", "nul", "COM1"}) {
        copy.WriteSettings(WithLine(DefaultSettingsLines(), 1, std::string("Language = ") + language));
        RunningProgram program(copy.Exe());
        ASSERT_TRUE(program.Started());
        std::optional<MessageBoxSeen> box = program.WaitForBox();
        ASSERT_TRUE(box) << language;
        const std::wstring name(language, language + std::strlen(language));
        EXPECT_EQ(box->text, L"Can't open language file '" + copy.Folder() + L"lang\\" + name + L".lng'.");
        ASSERT_TRUE(program.PressOk(*box));
        ASSERT_NE(program.WaitForWindow(), nullptr);
        EXPECT_EQ(program.Text(NewButton), L"New password") << language;
        EXPECT_EQ(program.CloseAndWait(), 0);
    }
}

TEST_F(EndToEnd, NoLimitFromTheFileIsShownAsMinusOneUntilEdited) {
    ProgramCopy copy(TempFolder() + Unique(L"nolimit"));
    copy.WriteSettings(WithLine(WithLine(DefaultSettingsLines(), 9, "MaxEqual = -1"), 10, "MaxSequence = -1"));
    const std::string before = ReadFileBytes(copy.SettingsFile());
    {
        RunningProgram program(copy.Exe());
        StartAndWait(program);
        EXPECT_EQ(program.Text(MaxEqualSpin), L"-1");
        EXPECT_EQ(program.Text(MaxSequenceSpin), L"-1");
        program.Focus(MaxEqualSpin);
        program.PressKey(VK_TAB); // passing through the field changes nothing
        EXPECT_TRUE(WaitUntil([&] { return program.FocusedNumber() != MaxEqualSpin; }));
        EXPECT_EQ(program.Text(MaxEqualSpin), L"-1");
        EXPECT_EQ(program.CloseAndWait(), 0);
    }
    EXPECT_EQ(ReadFileBytes(copy.SettingsFile()), before);

    RunningProgram program(copy.Exe());
    StartAndWait(program);
    program.Focus(MaxEqualSpin);
    ::SendMessageW(program.Control(MaxEqualSpin), EM_SETSEL, 0, -1);
    program.TypeText(L"3");
    EXPECT_TRUE(WaitUntil([&] { return program.Text(MaxEqualSpin) == L"3"; })) << program.Text(MaxEqualSpin);
    EXPECT_EQ(program.CloseAndWait(), 0);
    Settings saved = ReadBack(copy.SettingsFile());
    EXPECT_EQ(saved.Rules.MaxEqual, 3);
    EXPECT_EQ(saved.Rules.MaxSequence, NoLimit);
}

TEST_F(EndToEnd, LanguageWarningComesBeforeTheSettingsMessage) {
    ProgramCopy copy(TempFolder() + Unique(L"language"));
    copy.WriteSettings({"[General]", "Language = Klingon"});
    RunningProgram program(copy.Exe());
    ASSERT_TRUE(program.Started());
    std::optional<MessageBoxSeen> first = program.WaitForBox();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, L"Can't open language file '" + copy.Folder() + L"lang\\Klingon.lng'.");
    EXPECT_TRUE(first->warningIcon);
    EXPECT_FALSE(first->errorIcon);
    ASSERT_TRUE(program.PressOk(*first));
    std::optional<MessageBoxSeen> second = program.WaitForBox();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text, L"Error reading INI file.");
    EXPECT_TRUE(second->errorIcon);
    EXPECT_FALSE(second->warningIcon);
    ASSERT_TRUE(program.PressOk(*second));
    ASSERT_NE(program.WaitForWindow(), nullptr);
    EXPECT_EQ(program.Text(NewButton), L"New password"); // the built-in English texts have no "&"
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, GermanLanguageFileGivesGermanTexts) {
    ProgramCopy copy(TempFolder() + Unique(L"german"));
    copy.WriteSettings(WithLine(DefaultSettingsLines(), 1, "Language = Deutsch"));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    EXPECT_NE(program.Text(NewButton).find(L"Passwort"), std::wstring::npos) << program.Text(NewButton);
    EXPECT_TRUE(program.Text(StrengthLine).starts_with(L"St\u00e4rke: mindestens ")) << program.Text(StrengthLine);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, ProgramFilesCopyMakesItsSettingsFolderSilently) {
    std::wstring name = Unique(L"pf");
    std::wstring settingsFolder = RoamingAppDataFolder() + name + L"\\";
    RemoveTree(settingsFolder);
    {
        ProgramCopy copy(ProgramFilesFolder() + name);
        RunningProgram program(copy.Exe());
        StartAndWait(program); // a start-up box would have kept the window from appearing
        EXPECT_FALSE(program.OpenBox());
        EXPECT_TRUE(FileExists(settingsFolder)); // made at start, before any setting is written
        EXPECT_EQ(program.CloseAndWait(), 0);
        EXPECT_FALSE(FileExists(copy.SettingsFile()));
    }
    int result = 0;
    EXPECT_EQ(ReadBack(settingsFolder + L"Quorix.ini", &result), Settings{});
    EXPECT_EQ(result, SettingsRead);
    RemoveTree(settingsFolder);
}

// The settings folder of an installed copy exists already (made by an earlier start), but the file does not.
TEST_F(EndToEnd, ProgramFilesCopyWithItsSettingsFolderWarnsWithTheFullPath) {
    std::wstring name = Unique(L"pfwarn");
    std::wstring settingsFolder = RoamingAppDataFolder() + name + L"\\";
    RemoveTree(settingsFolder);
    ASSERT_TRUE(::CreateDirectoryW(settingsFolder.c_str(), nullptr));
    {
        ProgramCopy copy(ProgramFilesFolder() + name);
        RunningProgram program(copy.Exe());
        ASSERT_TRUE(program.Started());
        std::optional<MessageBoxSeen> box = program.WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, L"INI file\n" + settingsFolder +
                                 L"Quorix.ini\nnot found.\nThe file is created automatically on exiting the program.");
        EXPECT_TRUE(box->warningIcon);
        EXPECT_FALSE(box->errorIcon);
        ASSERT_TRUE(program.PressOk(*box));
        ASSERT_NE(program.WaitForWindow(), nullptr);
        EXPECT_EQ(program.CloseAndWait(), 0);
        EXPECT_FALSE(FileExists(copy.SettingsFile()));
    }
    int result = 0;
    EXPECT_EQ(ReadBack(settingsFolder + L"Quorix.ini", &result), Settings{});
    EXPECT_EQ(result, SettingsRead);
    RemoveTree(settingsFolder);
}

// The prefix has no program for .htm files (no browser); here the page is missing as well.
TEST_F(EndToEnd, F1WithoutHelpPageShowsTheErrorWithThePath) {
    ProgramCopy copy(TempFolder() + Unique(L"help"), false);
    copy.WriteSettings(DefaultSettingsLines());
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    program.Focus(LengthSpin);
    program.PressKey(VK_F1);
    std::optional<MessageBoxSeen> box = program.WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, kTitle);
    EXPECT_EQ(box->text, L"Help file not found:\n" + copy.Folder() + L"doc\\Quorix_en.htm");
    EXPECT_TRUE(box->errorIcon);
    EXPECT_FALSE(box->warningIcon);
    EXPECT_FALSE(::IsWindowEnabled(program.Window())); // the box belongs to the window
    ASSERT_TRUE(program.PressOk(*box));
    program.ReleaseMouseOver(LinkControl); // the link opens the same missing page: nothing is shown
    // The close comes after the click: the program ends only once the click has been handled without a box (a
    // box would hold the program in its own message loop).
    EXPECT_EQ(program.CloseAndWait(), 0) << "a message box is open: " << program.OpenBox().has_value();
}

// F1 opens the help page with the program the system associates with .htm pages (the marker writer stands in for
// a browser; the test prefix has none). The shell that opens it is loaded only now, at its first use.
TEST_F(EndToEnd, F1OpensTheHelpPageWithItsProgram) {
    ProgramCopy copy(TempFolder() + Unique(L"helpopen"));
    copy.WriteSettings(DefaultSettingsLines());
    const std::wstring browser = copy.Folder() + L"browser.exe";
    ASSERT_TRUE(::CopyFileW(WinePath(QUORIX_MARKER_WRITER).c_str(), browser.c_str(), FALSE));
    DocumentAssociation association(L".htm", browser);
    if (association.Existing()) {
        GTEST_SKIP() << ".htm pages already open with a program here; the test does not replace it";
    }
    ASSERT_TRUE(association);
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    program.Focus(LengthSpin);
    program.PressKey(VK_F1);
    const std::wstring marker = browser + L".ran";
    ASSERT_TRUE(WaitUntil([&] { return FileExists(marker); }, 20000)) << "the help page was not opened";
    const std::string ran = ReadFileBytes(marker);
    const std::wstring record(reinterpret_cast<const wchar_t*>(ran.data()), ran.size() / sizeof(wchar_t));
    EXPECT_NE(record.find(copy.Folder() + L"doc\\Quorix_en.htm"), std::wstring::npos)
        << "started as: " << std::string(record.begin(), record.end());
    EXPECT_FALSE(program.OpenBox());
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, EditRulesThroughTheKeyboard) {
    ProgramCopy copy(TempFolder() + Unique(L"keys"));
    copy.WriteSettings(WithLine(DefaultSettingsLines(), 9, "MaxEqual = 2"));
    RunningProgram program(copy.Exe());
    StartAndWait(program);

    program.Focus(MaxEqualSpin);
    ::SendMessageW(program.Control(MaxEqualSpin), EM_SETSEL, 0, -1);
    program.TypeText(L"7");
    EXPECT_TRUE(WaitUntil([&] { return program.Text(MaxEqualSpin) == L"4"; })) << program.Text(MaxEqualSpin);

    program.Focus(SecondsSpin);
    ::SendMessageW(program.Control(SecondsSpin), EM_SETSEL, 0, -1);
    program.TypeText(L"2");
    EXPECT_TRUE(WaitUntil([&] { return program.Text(SecondsSpin) == L"2"; }));
    program.PressKey(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return program.Text(SecondsSpin) == L"5"; })) << program.Text(SecondsSpin);
    EXPECT_EQ(program.SpinPosition(SecondsSpin), 5);

    program.Focus(RequiredOption);
    program.PressKey(VK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return program.FocusedNumber() == AllowedOption; }));
    EXPECT_EQ(program.Checked(AllowedOption), BST_CHECKED);

    EXPECT_EQ(program.CloseAndWait(), 0);
    Settings saved = ReadBack(copy.SettingsFile());
    EXPECT_EQ(saved.Rules.MaxEqual, 4);
    EXPECT_EQ(saved.SecondsInClipboard, 5);
    EXPECT_EQ(saved.Rules.Option, OptionAllowed);
}

// The strength line is a static text of the window, which a screen reader reads; it follows the length while it is
// typed, before the field is left.
TEST_F(EndToEnd, StrengthLineFollowsTheLengthAsItIsTyped) {
    ProgramCopy copy(TempFolder() + Unique(L"strength"));
    copy.WriteSettings(DefaultSettingsLines());
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    const auto expected = [](const PasswordRules& rules) {
        const std::string text = test::ExpectedStrengthLine(rules); // the English texts are ASCII
        return std::wstring(text.begin(), text.end());
    };
    EXPECT_EQ(program.Text(StrengthLine), expected(PasswordRules{}));
    wchar_t name[16] = {};
    ::GetClassNameW(program.Control(StrengthLine), name, 16);
    EXPECT_STREQ(name, L"Static");

    program.Focus(LengthSpin);
    ::SendMessageW(program.Control(LengthSpin), EM_SETSEL, 0, -1);
    program.TypeText(L"8");
    EXPECT_TRUE(WaitUntil([&] { return program.Text(StrengthLine) == expected({.Length = 8}); }))
        << program.Text(StrengthLine);
    EXPECT_EQ(program.FocusedNumber(), LengthSpin);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(EndToEnd, EndOfTheSessionRunsTheExitStepsOnce) {
    ProgramCopy copy(TempFolder() + Unique(L"session"));
    copy.WriteSettings(DefaultSettingsLines(60));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    std::wstring password = NewPassword(program);
    Copy(program);
    program.Click(LowerBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(LowerBox) == BST_UNCHECKED; }));
    ULONGLONG before = LastWriteTime(copy.SettingsFile());

    program.EndSession();
    EXPECT_TRUE(WaitUntil([&] { return LastWriteTime(copy.SettingsFile()) != before; }));
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, ClassDigits | ClassUpper | ClassSpecial);
    EXPECT_EQ(ClipboardText(), L"");

    ASSERT_TRUE(::DeleteFileW(copy.SettingsFile().c_str()));
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_FALSE(FileExists(copy.SettingsFile())); // not written a second time
}

} // namespace
} // namespace quorix::e2e
