// The real Quorix.exe, started in copies of its program folder and driven from outside: what a user sees, what
// lands in the settings file and what is left on the clipboard.
#include "ClipboardHolder.h"
#include "DelayedRenderer.h"
#include "DocumentAssociation.h"
#include "QuorixDriver.h"
#include "StrengthExpectation.h"

#include "app/ClipboardTransfer.h"
#include "app/MainWindow.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/Utf8.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "settings/SettingsFile.h"
#include "tests/common/TestNames.h"
#include "tests/common/Utf16File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorix::e2e {
namespace {

using quorix::test::PrintTo;
using quorix::test::Utf16File;

constexpr wchar_t kTitle[] = L"Quorix 1.00 (x64)";
constexpr wchar_t kHelpHint[] = L" Press [F1] for help.";
constexpr wchar_t kRemovalGivenUp[] = L"The copied password could not be removed from the clipboard.";

std::wstring Unique(const wchar_t* name) {
    return std::wstring(L"quorix-e2e-") + name + L"-" + std::to_wstring(::GetCurrentProcessId());
}

Settings ReadBack(const std::wstring& file, SettingsReadResult* result = nullptr) {
    Settings settings;
    SettingsReadResult read = ReadSettings(FromWide(file), settings);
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

// Opens the file the way a virus scanner or a sync client may: no other program can open it until it is closed.
HANDLE HoldWithoutSharing(const std::wstring& file) {
    return ::CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A copy of the program folder with its settings file, and a run of the program in it. Neither can be moved, so the
// pair is built in place; the settings file is written before the program starts.
struct ProgramInCopy {
    ProgramInCopy(const wchar_t* name, const std::vector<std::string>& settings, bool withHelpPages)
        : copy(TempFolder() + Unique(name), withHelpPages), program(ExeWithSettings(copy, settings)) {}

    ProgramCopy copy;
    RunningProgram program;

private:
    static std::wstring ExeWithSettings(const ProgramCopy& copy, const std::vector<std::string>& settings) {
        copy.WriteSettings(settings);
        return copy.Exe();
    }
};

class EndToEnd : public testing::Test {
protected:
    enum class HelpPages { Included, LeftOut };

    void SetUp() override { EmptyTheClipboard(); }
    void TearDown() override {
        started_.reset(); // the run ends (if the test left it running), then its copy is removed
        EmptyTheClipboard();
    }

    // The start that is not itself under test: a fresh copy of the program folder with `settings` as its settings
    // file, the program started in it and its window shown (the test fails when it does not appear). Both last
    // until the end of the test: `auto& [copy, program] = StartInCopy(...)`.
    ProgramInCopy& StartInCopy(const wchar_t* name, const std::vector<std::string>& settings,
                               HelpPages pages = HelpPages::Included) {
        started_.emplace(name, settings, pages == HelpPages::Included);
        StartAndWait(started_->program);
        return *started_;
    }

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

    // Clears the digits box, closes the window and expects the write error at exit, with the error icon; presses OK
    // and waits for the end of the process.
    void ChangeAndCloseExpectingTheWriteError(RunningProgram& program) {
        program.Click(DigitsBox);
        EXPECT_TRUE(WaitUntil([&] { return program.Checked(DigitsBox) == BST_UNCHECKED; }));
        ::PostMessageW(program.Window(), WM_CLOSE, 0, 0);
        std::optional<MessageBoxSeen> box = program.WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, L"Error writing INI file.");
        EXPECT_TRUE(box->errorIcon);
        ASSERT_TRUE(program.PressOk(*box));
        EXPECT_EQ(program.CloseAndWait(), 0);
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

private:
    std::optional<ProgramInCopy> started_;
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
    EXPECT_TRUE(bytes.ends_with("MaxSequence = 3\r\nPassphrase = 0\r\nWords = 6\r\nSeparator = -\r\nWord list = \r\n"))
        << bytes;
    SettingsReadResult result = SettingsReadResult::FileMissing;
    EXPECT_EQ(ReadBack(copy.SettingsFile(), &result), Settings{});
    EXPECT_EQ(result, SettingsReadResult::Read);
}

TEST_F(EndToEnd, WindowShowsItsTextsWithTheCopyButtonDisabled) {
    auto& [copy, program] = StartInCopy(L"texts", DefaultSettingsLines());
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
    auto& [copy, program] = StartInCopy(L"new", DefaultSettingsLines());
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
    auto& [copy, program] = StartInCopy(L"copy", DefaultSettingsLines(5));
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
    for (int seconds = 5; seconds >= 2; --seconds) {
        EXPECT_TRUE(seen.count(L" Still in the clipboard for " + std::to_wstring(seconds) + L" seconds")) << seconds;
    }
    EXPECT_TRUE(seen.count(L" Still in the clipboard for 1 second"));
    EXPECT_EQ(program.StatusText(), kHelpHint);
    EXPECT_EQ(ClipboardText(), L"");
    EXPECT_FALSE(ClipboardBytes(L"CanIncludeInClipboardHistory"));
    EXPECT_EQ(program.CloseAndWait(), 0);
}

std::string U8(const std::wstring& text) {
    return Utf16ToUtf8(FromWide(text));
}

// The words of a shipped list, as the program reads them from wordlists\ beside it.
std::set<std::wstring> ShippedWords(const ProgramCopy& copy, const std::wstring& file) {
    const std::string bytes = ReadFileBytes(copy.Folder() + L"wordlists\\" + file);
    std::set<std::wstring> words;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end;
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        words.insert(ToWide(Utf8ToUtf16(line)));
        start = end + 1;
    }
    return words;
}

// The words of a passphrase made with the default rules: the separator between them, one written with a capital
// first letter, a digit and a special character after a word (the lists are of lowercase letters).
std::vector<std::wstring> WordsOf(std::wstring passphrase) {
    std::vector<std::wstring> words;
    for (std::size_t at = 0; at <= passphrase.size();) {
        std::size_t next = passphrase.find(L'-', at);
        next = next == std::wstring::npos ? passphrase.size() : next;
        std::wstring word = passphrase.substr(at, next - at);
        while (!word.empty() && !::IsCharAlphaW(word.back())) {
            word.pop_back();
        }
        if (!word.empty()) {
            word[0] = static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(::CharLowerW(reinterpret_cast<LPWSTR>(word[0]))));
        }
        words.push_back(word);
        at = next + 1;
    }
    return words;
}

// The shipped program with its shipped lists: ticking the box greys the character fields and shows the figure of the
// default passphrase rules; the passphrase is six words of the English list, copied like a password; Down in the
// drop-down chooses the next list, whose words the next passphrase takes; the mode is saved at exit.
TEST_F(EndToEnd, PassphrasesFromTheShippedListsWithTheDropDownsKeys) {
    auto& [copy, program] = StartInCopy(L"passphrase", DefaultSettingsLines(5));
    program.Click(PassphraseBox);
    ASSERT_TRUE(WaitUntil([&] { return !program.Enabled(LengthSpin); }));
    EXPECT_FALSE(program.Enabled(MaxEqualSpin));
    EXPECT_EQ(program.Text(LengthSpin), L"12");
    EXPECT_TRUE(WaitUntil([&] { return program.Text(StrengthLine) == L"Strength: at least 93 bits"; }))
        << U8(program.Text(StrengthLine));
    EXPECT_FALSE(program.OpenBox()) << "every shipped list is usable";

    const std::wstring passphrase = NewPassword(program);
    const std::set<std::wstring> english = ShippedWords(copy, L"English.txt");
    ASSERT_EQ(english.size(), 7772u);
    const std::vector<std::wstring> words = WordsOf(passphrase);
    EXPECT_EQ(words.size(), 6u) << U8(passphrase);
    for (const std::wstring& word : words) {
        EXPECT_TRUE(english.contains(word)) << U8(word) << " in " << U8(passphrase);
    }
    Copy(program);
    EXPECT_EQ(ClipboardText(), passphrase);

    program.Focus(WordListBox);
    EXPECT_EQ(program.Text(WordListBox), L"English");
    program.PressKey(VK_DOWN);
    EXPECT_TRUE(WaitUntil([&] { return program.Text(WordListBox) == L"Portugu\u00eas (Brasil)"; }))
        << U8(program.Text(WordListBox));
    EXPECT_EQ(program.FocusedNumber(), WordListBox);
    EXPECT_EQ(program.Checked(RequiredOption), BST_CHECKED) << "Down moved no option";
    const std::set<std::wstring> portuguese = ShippedWords(copy, L"Portugu\u00eas (Brasil).txt");
    ASSERT_EQ(portuguese.size(), 7776u);
    for (const std::wstring& word : WordsOf(NewPassword(program))) {
        EXPECT_TRUE(portuguese.contains(word)) << U8(word);
    }
    EXPECT_EQ(program.CloseAndWait(), 0);
    const Settings saved = ReadBack(copy.SettingsFile());
    EXPECT_TRUE(saved.Rules.Passphrase);
    EXPECT_EQ(saved.Rules.WordList, u"Portugu\u00eas (Brasil)");
}

TEST_F(EndToEnd, ExitRightAfterACopyEmptiesTheClipboard) {
    auto& [copy, program] = StartInCopy(L"exit", DefaultSettingsLines(60));
    std::wstring password = NewPassword(program);
    Copy(program);
    ASSERT_EQ(ClipboardText(), password);
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"");
}

TEST_F(EndToEnd, AnotherProgramsTextIsLeftAlone) {
    auto& [copy, program] = StartInCopy(L"other", DefaultSettingsLines(60));
    NewPassword(program);
    Copy(program);
    SetClipboardText(L"copied by someone else");
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"copied by someone else");
}

TEST_F(EndToEnd, ANewPasswordDuringTheCountdownDoesNotKeepTheCopiedOneThere) {
    auto& [copy, program] = StartInCopy(L"newduring", DefaultSettingsLines(5));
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
    auto& [copy, program] = StartInCopy(L"held", DefaultSettingsLines(5));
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
    auto& [copy, program] = StartInCopy(L"boxopen", DefaultSettingsLines(5), HelpPages::LeftOut);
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
    // Only the changed key is written; the user's own lines stay.
    std::string expected = before;
    expected.replace(expected.find("Character classes = 15"), 22, "Character classes = 14");
    EXPECT_EQ(ReadFileBytes(copy.SettingsFile()), expected);
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
}

// Two windows on one folder: the first changes the classes, the second the run limit; the first exits, then the
// second. Each exit saves only what its user changed, over what the file holds then: both changes are in the file.
TEST_F(EndToEnd, TwoWindowsOnOneFileKeepEachOthersChanges) {
    ProgramCopy copy(TempFolder() + Unique(L"twowindows"));
    std::vector<std::string> lines = DefaultSettingsLines();
    lines.push_back("; a note of the user's own");
    copy.WriteSettings(lines);
    RunningProgram first(copy.Exe());
    StartAndWait(first);
    RunningProgram second(copy.Exe());
    StartAndWait(second);
    first.Click(DigitsBox);
    EXPECT_TRUE(WaitUntil([&] { return first.Checked(DigitsBox) == BST_UNCHECKED; }));
    second.Focus(MaxSequenceSpin);
    ::SendMessageW(second.Control(MaxSequenceSpin), EM_SETSEL, 0, -1);
    second.TypeText(L"1");
    EXPECT_TRUE(WaitUntil([&] { return second.Text(MaxSequenceSpin) == L"1"; })) << second.Text(MaxSequenceSpin);
    EXPECT_EQ(first.CloseAndWait(), 0);
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
    EXPECT_EQ(second.CloseAndWait(), 0);
    SettingsReadResult result = SettingsReadResult::FileMissing;
    const Settings saved = ReadBack(copy.SettingsFile(), &result);
    EXPECT_EQ(result, SettingsReadResult::Read);
    EXPECT_EQ(saved.Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
    EXPECT_EQ(saved.Rules.MaxSequence, 1);
    EXPECT_NE(ReadFileBytes(copy.SettingsFile()).find("; a note of the user's own\r\n"), std::string::npos);
}

// A settings file edited in Notepad and saved as "Unicode" (UTF-16) or, as today's Notepad does, as UTF-8 without a
// mark: its values are read, and a change writes them back in UTF-8 with its mark.
TEST_F(EndToEnd, SettingsFilesSavedByNotepadKeepTheirValues) {
    const std::u16string text = u"[General]\r\nLanguage = auto\r\nSeconds in clipboard = 45\r\n\r\n[Password]\r\n"
                                u"Option = 1\r\nCharacter classes = 15\r\nSpecial characters = \u20AC\u00E4!\r\n"
                                u"Length = 20\r\nMaxEqual = 4\r\nMaxSequence = 3\r\n";
    ProgramCopy copy(TempFolder() + Unique(L"notepad"));
    for (const std::string& bytes : {Utf16File(text), Utf16ToUtf8(text)}) {
        WriteFileBytes(copy.SettingsFile(), bytes);
        RunningProgram program(copy.Exe());
        StartAndWait(program);
        EXPECT_FALSE(program.OpenBox());
        EXPECT_EQ(program.Text(LengthSpin), L"20");
        EXPECT_EQ(program.Text(SecondsSpin), L"45");
        EXPECT_EQ(program.Text(SpecialField), L"\u20AC\u00E4!");
        program.Click(DigitsBox);
        EXPECT_TRUE(WaitUntil([&] { return program.Checked(DigitsBox) == BST_UNCHECKED; }));
        EXPECT_EQ(program.CloseAndWait(), 0);
        std::string expected = "\xEF\xBB\xBF" + Utf16ToUtf8(text);
        expected.replace(expected.find("Character classes = 15"), 22, "Character classes = 14");
        EXPECT_EQ(ReadFileBytes(copy.SettingsFile()), expected);
    }
}

// A note (or another program's file) where the settings file belongs is never overwritten: the read error at the
// start, the defaults for the run, and the write error at exit when a value changed.
TEST_F(EndToEnd, NoteInPlaceOfTheSettingsFileIsNeverOverwritten) {
    ProgramCopy copy(TempFolder() + Unique(L"note"));
    const std::string note = "Shopping: milk, bread\r\nLength = 20\r\n";
    WriteFileBytes(copy.SettingsFile(), note);
    {
        RunningProgram program(copy.Exe());
        StartPastReadError(program);
        EXPECT_EQ(program.Text(LengthSpin), L"12");
        NewPassword(program);
        EXPECT_EQ(program.CloseAndWait(), 0);
    }
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == note);
    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    ChangeAndCloseExpectingTheWriteError(program);
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == note);
}

TEST_F(EndToEnd, MissingGroupShowsTheReadErrorAndTheFileIsRewritten) {
    ProgramCopy copy(TempFolder() + Unique(L"group"));
    copy.WriteSettings({"[Password]", "Length = 20"});
    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    EXPECT_EQ(program.Text(LengthSpin), L"20");
    EXPECT_EQ(program.CloseAndWait(), 0);
    SettingsReadResult result = SettingsReadResult::FileMissing;
    Settings saved = ReadBack(copy.SettingsFile(), &result);
    EXPECT_EQ(result, SettingsReadResult::Read);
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

    // A changed value does not write the defaults over the unread file: the exit says it was not saved.
    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    ChangeAndCloseExpectingTheWriteError(program);
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == before);
}

// Another program (a virus scanner, a backup, a sync client) holds the settings file without sharing while Quorix
// starts. Held through the whole start: after about a second of tries the file is reported unread, the defaults are
// used, and the file is never written in that run, not even after a change.
TEST_F(EndToEnd, SettingsFileHeldThroughTheStartIsLeftUnreadAndUnwritten) {
    ProgramCopy copy(TempFolder() + Unique(L"locked"));
    copy.WriteSettings(WithLine(DefaultSettingsLines(), 8, "Length = 20"));
    const std::string before = ReadFileBytes(copy.SettingsFile());
    const ULONGLONG written = LastWriteTime(copy.SettingsFile());
    {
        HANDLE held = HoldWithoutSharing(copy.SettingsFile());
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        RunningProgram program(copy.Exe());
        StartPastReadError(program);
        ::CloseHandle(held); // the file is free again, but this run has its defaults
        EXPECT_EQ(program.Text(LengthSpin), L"12");
        ChangeAndCloseExpectingTheWriteError(program);
    }
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == before);
    EXPECT_EQ(LastWriteTime(copy.SettingsFile()), written);

    // Unchanged: nothing is shown at exit and the file stays as it is.
    HANDLE held = HoldWithoutSharing(copy.SettingsFile());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    ::CloseHandle(held);
    NewPassword(program);
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == before);
}

// Held only while the program starts: the file is let go well within the tries and read as usual. (That the tries
// wait for a file let go after the first try is shown on the reader itself, in the settings tests, where the wait
// can be hooked; from outside the test cannot see when the program's first try comes.)
TEST_F(EndToEnd, SettingsFileHeldBrieflyAtTheStartIsRead) {
    ProgramCopy copy(TempFolder() + Unique(L"brief"));
    copy.WriteSettings(WithLine(DefaultSettingsLines(), 8, "Length = 20"));
    HANDLE held = HoldWithoutSharing(copy.SettingsFile());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunningProgram program(copy.Exe());
    ::CloseHandle(held);
    StartAndWait(program);
    EXPECT_FALSE(program.OpenBox());
    EXPECT_EQ(program.Text(LengthSpin), L"20");
    program.Click(DigitsBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(DigitsBox) == BST_UNCHECKED; }));
    EXPECT_EQ(program.CloseAndWait(), 0);
    Settings saved = ReadBack(copy.SettingsFile());
    EXPECT_EQ(saved.Rules.Length, 20);
    EXPECT_EQ(saved.Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
}

// The end of the session shows no message: a change to an unread file is dropped quietly, and the file stays.
TEST_F(EndToEnd, EndOfTheSessionWithAnUnreadFileShowsNothingAndWritesNothing) {
    ProgramCopy copy(TempFolder() + Unique(L"lockedsession"));
    copy.WriteSettings(DefaultSettingsLines(60));
    const std::string before = ReadFileBytes(copy.SettingsFile());
    HANDLE held = HoldWithoutSharing(copy.SettingsFile());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    RunningProgram program(copy.Exe());
    StartPastReadError(program);
    ::CloseHandle(held);
    program.Click(LowerBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(LowerBox) == BST_UNCHECKED; }));
    program.EndSession(); // returns once the program has handled the end of the session: a box would be open now
    EXPECT_FALSE(program.OpenBox());
    EXPECT_TRUE(ReadFileBytes(copy.SettingsFile()) == before);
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
    auto& [copy, program] = StartInCopy(L"german", WithLine(DefaultSettingsLines(), 1, "Language = Deutsch"));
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
    SettingsReadResult result = SettingsReadResult::FileMissing;
    EXPECT_EQ(ReadBack(settingsFolder + L"Quorix.ini", &result), Settings{});
    EXPECT_EQ(result, SettingsReadResult::Read);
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
    SettingsReadResult result = SettingsReadResult::FileMissing;
    EXPECT_EQ(ReadBack(settingsFolder + L"Quorix.ini", &result), Settings{});
    EXPECT_EQ(result, SettingsReadResult::Read);
    RemoveTree(settingsFolder);
}

// The prefix has no program for .htm files (no browser); here the page is missing as well.
TEST_F(EndToEnd, F1WithoutHelpPageShowsTheErrorWithThePath) {
    auto& [copy, program] = StartInCopy(L"help", DefaultSettingsLines(), HelpPages::LeftOut);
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

// ---- Numbers in the grammar of the language ----

// The status line counts down in the form of each number of seconds: English and German take another form at 1
// than at 2, French at 0 and 1 (so that 1 and 2 differ there too).
struct CountdownRow {
    const char* name;
    const char* language; // the Language line of the settings file (UTF-8)
    const wchar_t* atTwo;
    const wchar_t* atOne;
};

class CountdownInLanguage : public EndToEnd, public testing::WithParamInterface<CountdownRow> {};

TEST_P(CountdownInLanguage, StatusLineTakesTheFormOfTheSecondsLeft) {
    const CountdownRow& row = GetParam();
    auto& [copy, program] = StartInCopy(L"countdown", WithLine(DefaultSettingsLines(5), 1, row.language));
    NewPassword(program);
    program.Click(CopyButton);
    // Every text the status line shows until the countdown is over and the copy button is back.
    std::set<std::wstring> seen;
    EXPECT_TRUE(WaitUntil(
        [&] {
            seen.insert(program.StatusText());
            return seen.size() > 1 && program.Enabled(CopyButton);
        },
        15000));
    EXPECT_TRUE(seen.count(row.atTwo)) << "at 2";
    EXPECT_TRUE(seen.count(row.atOne)) << "at 1";
    EXPECT_EQ(program.CloseAndWait(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CountdownInLanguage,
    testing::Values(CountdownRow{"English", "Language = English", L" Still in the clipboard for 2 seconds",
                                 L" Still in the clipboard for 1 second"},
                    CountdownRow{"German", "Language = Deutsch", L" Noch 2 Sekunden in der Zwischenablage",
                                 L" Noch 1 Sekunde in der Zwischenablage"},
                    CountdownRow{"French",
                                 "Language = Fran\xC3\xA7"
                                 "ais",
                                 L" Encore 2 secondes dans le Presse-papiers",
                                 L" Encore 1 seconde dans le Presse-papiers"}),
    quorix::test::RowName{});

// The caption beside the length follows the number read from the file and typed, in Russian, whose rule gives 21
// one form, 22 and 4 another and 25 a third.
TEST_F(EndToEnd, LengthCaptionTakesTheFormOfTheLengthInRussian) {
    std::vector<std::string> lines =
        WithLine(DefaultSettingsLines(), 1, "Language = \xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9");
    auto& [copy, program] = StartInCopy(L"russian", WithLine(lines, 8, "Length = 21"));
    EXPECT_EQ(program.Text(LengthSpin), L"21");
    EXPECT_EQ(program.Text(CharactersLabel), L"\u0437\u043d\u0430\u043a"); // знак
    const struct {
        const wchar_t* typed;
        const wchar_t* caption;
    } steps[] = {{L"22", L"\u0437\u043d\u0430\u043a\u0430"},       // знака
                 {L"25", L"\u0437\u043d\u0430\u043a\u043e\u0432"}, // знаков
                 {L"4", L"\u0437\u043d\u0430\u043a\u0430"}};       // знака
    program.Focus(LengthSpin);
    for (const auto& step : steps) {
        ::SendMessageW(program.Control(LengthSpin), EM_SETSEL, 0, -1);
        program.TypeText(step.typed);
        EXPECT_TRUE(WaitUntil([&] { return program.Text(CharactersLabel) == step.caption; }))
            << "typed " << step.typed << ", the caption shows " << program.Text(CharactersLabel);
        EXPECT_EQ(program.Text(LengthSpin), step.typed);
    }
    EXPECT_EQ(program.CloseAndWait(), 0);
}

// A language file that the table of languages does not name (here a copy of the German one under another name) shows
// its keys' own texts only: the program knows no plural rule for it.
struct LanguageNameRow {
    const char* name;
    const char* language; // the Language value; the file lang\<value>.lng is the shipped German file
    const wchar_t* equalAtOne;
};

class FormsOfALanguage : public EndToEnd, public testing::WithParamInterface<LanguageNameRow> {};

TEST_P(FormsOfALanguage, CaptionAtOne) {
    const LanguageNameRow& row = GetParam();
    ProgramCopy copy(TempFolder() + Unique(L"forms"));
    const std::wstring lang = copy.Folder() + L"lang\\";
    const std::wstring file = lang + std::wstring(row.language, row.language + std::strlen(row.language)) + L".lng";
    if (!FileExists(file)) {
        WriteFileBytes(file, ReadFileBytes(lang + L"Deutsch.lng"));
    }
    copy.WriteSettings(
        WithLine(WithLine(DefaultSettingsLines(), 1, std::string("Language = ") + row.language), 9, "MaxEqual = 1"));
    RunningProgram program(copy.Exe());
    StartAndWait(program);
    EXPECT_EQ(program.Text(EqualLabel), row.equalAtOne);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, FormsOfALanguage,
                         testing::Values(LanguageNameRow{"Shipped", "Deutsch", L"gleiches Zeichen"},
                                         LanguageNameRow{"OutsideTheTable", "Kopie", L"gleiche Zeichen"}),
                         quorix::test::RowName{});

TEST_F(EndToEnd, EditRulesThroughTheKeyboard) {
    auto& [copy, program] = StartInCopy(L"keys", WithLine(DefaultSettingsLines(), 9, "MaxEqual = 2"));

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
// typed, digit by digit, before the field is left.
TEST_F(EndToEnd, StrengthLineFollowsTheLengthAsItIsTyped) {
    auto& [copy, program] = StartInCopy(L"strength", DefaultSettingsLines());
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
    program.TypeText(L"0"); // the field has room for a second digit
    EXPECT_TRUE(WaitUntil([&] { return program.Text(LengthSpin) == L"80"; })) << program.Text(LengthSpin);
    EXPECT_TRUE(WaitUntil([&] { return program.Text(StrengthLine) == expected({.Length = 80}); }))
        << program.Text(StrengthLine);
    EXPECT_EQ(program.FocusedNumber(), LengthSpin);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

// Characters beyond U+FFFF typed into the special set stay whole in the field, the password, the clipboard and the
// settings file; a character that does not show as itself (a control, an invisible one, a combining mark, a skin-tone
// modifier, a space other than U+0020), in the file or typed, is taken out of the field at once.
TEST_F(EndToEnd, PairsStayWholeAndInvisibleCharactersAreTakenOut) {
    std::vector<std::string> lines = DefaultSettingsLines(60);
    lines = WithLine(lines, 6, "Character classes = 9");
    lines = WithLine(lines, 7,
                     "Special characters = ab\xE2\x80\x8B"
                     "c\xCC\x81"
                     "d\x1B");
    lines = WithLine(lines, 9, "MaxEqual = 1");
    auto& [copy, program] = StartInCopy(L"codepoints", lines);
    EXPECT_EQ(program.Text(SpecialField), L"abcd");

    program.Focus(SpecialField);
    ::SendMessageW(program.Control(SpecialField), EM_SETSEL, 0, -1);
    program.TypeText(L"\U0001F600\u200B\U0001F601\u202E\u0301\U0001F602\U0001F603\U0001F3FD\u00A0\u2066\u3164");
    const std::wstring emoji = L"\U0001F600\U0001F601\U0001F602\U0001F603";
    EXPECT_TRUE(WaitUntil([&] { return program.Text(SpecialField) == emoji; })) << program.Text(SpecialField).size();

    program.PressKey(VK_RETURN); // leaves the field, then makes a password from the rebuilt pool
    EXPECT_TRUE(WaitUntil([&] { return !program.Text(PasswordDisplay).empty(); }));
    const std::wstring password = program.Text(PasswordDisplay);
    const std::u32string characters = CodePointsOf(std::u16string(password.begin(), password.end()));
    EXPECT_EQ(characters.size(), 12u);
    std::u32string sorted = characters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a character used twice";
    EXPECT_TRUE(std::all_of(characters.begin(), characters.end(), [](char32_t c) {
        return (c >= U'0' && c <= U'9') || (c >= U'\U0001F600' && c <= U'\U0001F603');
    }));

    Copy(program);
    EXPECT_EQ(ClipboardText(), password);
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.SpecialCharacters, u"\U0001F600\U0001F601\U0001F602\U0001F603");
}

TEST_F(EndToEnd, EndOfTheSessionRunsTheExitStepsOnce) {
    auto& [copy, program] = StartInCopy(L"session", DefaultSettingsLines(60));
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

// Any program on the desktop can post the message that carries the program's posted events: what such a post
// carries is never used as the program's own, so the program goes on, and still takes its password off the
// clipboard and saves at exit.
TEST_F(EndToEnd, PostedEventMessagesFromAnotherProgramAreHarmless) {
    auto& [copy, program] = StartInCopy(L"forged", DefaultSettingsLines(60));
    HWND target = program.PostedEventWindow();
    ASSERT_NE(target, nullptr);
    const UINT message = ::RegisterWindowMessageW(L"Quorix.PostedEvent.7F3A91");
    // Garbage, an address that is valid inside the program (its own image), and wake-ups of every serial.
    const auto image = static_cast<LPARAM>(::GetWindowLongPtrW(program.Window(), GWLP_HINSTANCE));
    const std::pair<WPARAM, LPARAM> posts[] = {{0, 0x10}, {0, image}, {1, image}, {~WPARAM{0}, 0x10}, {7, 0}};
    for (const auto& [wParam, lParam] : posts) {
        ASSERT_TRUE(::PostMessageW(target, message, wParam, lParam));
    }
    // The program handles its messages in order: once a click after the posts is handled, so are they.
    const std::wstring password = NewPassword(program);
    ASSERT_EQ(password.size(), 12u) << "the program no longer answers";
    Copy(program);
    ASSERT_EQ(ClipboardText(), password);
    program.Click(DigitsBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(DigitsBox) == BST_UNCHECKED; }));
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"");
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, ClassUpper | ClassLower | ClassSpecial);
}

// An end of the session that does not end the process (a shutdown cancelled later, or a message from another
// program) leaves the program working: a later copy and a later change are still taken care of at exit.
TEST_F(EndToEnd, AfterAnEndOfTheSessionTheExitStillRemovesAndSaves) {
    auto& [copy, program] = StartInCopy(L"sessionthenexit", DefaultSettingsLines(60));
    NewPassword(program);
    Copy(program);
    program.EndSession();
    ASSERT_EQ(ClipboardText(), L"");
    EXPECT_TRUE(WaitUntil([&] { return program.StatusText() == kHelpHint && program.Enabled(CopyButton); }));

    const std::wstring later = NewPassword(program);
    Copy(program);
    ASSERT_EQ(ClipboardText(), later);
    program.Click(UpperBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(UpperBox) == BST_UNCHECKED; }));
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"");
    EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, ClassDigits | ClassLower | ClassSpecial);
}

// The other order: the exit has done its steps and shows that it gave the removal up when the session ends.
// Nothing is done twice, nothing more is shown, and the exit ends as it would have.
TEST_F(EndToEnd, ExitThatGivesUpTheRemovalWarnsAndAnEndOfTheSessionDuringTheWarningChangesNothing) {
    auto& [copy, program] = StartInCopy(L"exitthensession", DefaultSettingsLines(60));
    const std::wstring password = NewPassword(program);
    Copy(program);
    program.Click(LowerBox);
    EXPECT_TRUE(WaitUntil([&] { return program.Checked(LowerBox) == BST_UNCHECKED; }));
    const std::int64_t expectedClasses = ClassDigits | ClassUpper | ClassSpecial;
    {
        test::ClipboardHolder holder; // opened, not emptied: the clipboard still holds the password
        ASSERT_TRUE(holder.held());
        ::PostMessageW(program.Window(), WM_CLOSE, 0, 0);
        std::optional<MessageBoxSeen> box = program.WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, kTitle);
        EXPECT_EQ(box->text, kRemovalGivenUp);
        EXPECT_TRUE(box->warningIcon);
        EXPECT_FALSE(box->errorIcon);
        // Every step came before the box.
        EXPECT_EQ(ReadBack(copy.SettingsFile()).Rules.CharacterClasses, expectedClasses);
        ASSERT_TRUE(::DeleteFileW(copy.SettingsFile().c_str()));

        program.EndSession();
        EXPECT_FALSE(FileExists(copy.SettingsFile())); // not written again
        std::optional<MessageBoxSeen> still = program.OpenBox();
        ASSERT_TRUE(still);
        EXPECT_EQ(still->box, box->box); // no second box
        ASSERT_TRUE(program.PressOk(*box));
        EXPECT_EQ(program.WaitForExit(), 0);
    }
    EXPECT_EQ(ClipboardText(), password); // given up, as the box said
    EXPECT_FALSE(FileExists(copy.SettingsFile()));
}

// Copy P1, make P2, copy while another program holds the clipboard: the copy fails and P1's countdown goes on
// where it was, instead of starting again (a restart would show the full seconds once more).
TEST_F(EndToEnd, AFailedCopyLeavesTheRunningCountdownAsItWas) {
    auto& [copy, program] = StartInCopy(L"failedcopy", DefaultSettingsLines(10));
    const std::wstring first = NewPassword(program);
    Copy(program);
    ASSERT_TRUE(WaitUntil([&] { return program.StatusText() == L" Still in the clipboard for 8 seconds"; }));
    NewPassword(program);
    std::optional<MessageBoxSeen> box;
    {
        test::ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        // Posted: the click's handler runs the box's own loop, which a sent click would wait for.
        ::PostMessageW(program.Control(CopyButton), BM_CLICK, 0, 0);
        box = program.WaitForBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text, L"Error copying password to the clipboard.");
        // Counted down from 8 at most: a restart would show 10, then 9, 8 only two seconds later.
        const std::wstring status = program.StatusText();
        const std::wstring prefix = L" Still in the clipboard for ";
        ASSERT_EQ(status.substr(0, prefix.size()), prefix) << "status line: " << status.size() << " units";
        EXPECT_LE(std::stoi(status.substr(prefix.size())), 8);
    }
    EXPECT_EQ(ClipboardText(), first);
    ASSERT_TRUE(program.PressOk(*box));
    EXPECT_TRUE(WaitUntil([&] { return ClipboardText().empty(); }, 10000)); // at P1's own deadline
    EXPECT_EQ(program.StatusText(), kHelpHint);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

// Another program that puts its text on the clipboard for rendering on request is never asked for it: at the end
// of the countdown and at exit the clipboard is no longer the program's, so nothing of it is read.
TEST_F(EndToEnd, TextRenderedOnRequestByAnotherProgramIsNeverAskedFor) {
    auto& [copy, program] = StartInCopy(L"delayed", DefaultSettingsLines(5));
    NewPassword(program);
    Copy(program);
    test::DelayedRenderer renderer;
    ASSERT_TRUE(renderer.owns());
    EXPECT_TRUE(WaitUntil([&] { return program.StatusText() == kHelpHint && program.Enabled(CopyButton); }, 8000));
    EXPECT_EQ(renderer.renderRequests(), 0) << "the end of the countdown asked for the text";

    // Once more at exit, after a copy of its own that the other program then replaced.
    NewPassword(program);
    Copy(program);
    test::DelayedRenderer again;
    ASSERT_TRUE(again.owns());
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(again.renderRequests(), 0) << "the exit asked for the text";
    EXPECT_EQ(ClipboardText(), test::DelayedRenderer::RenderedText); // left alone, and still there
}

// Where a thread started in the program from outside begins, to make the program fail.
struct FailureRow {
    const char* name;
    LPTHREAD_START_ROUTINE (*start)();
};

// No code is there: the thread's first instruction faults, nothing in the thread handles that, and the program's
// unhandled-exception filter runs.
LPTHREAD_START_ROUTINE Nowhere() {
    return reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<std::uintptr_t>(0x10));
}

// The C runtime's abort: the abort signal's handler runs, then the runtime ends the process. System libraries lie
// at the same address in every process of a session (Windows relocates them once per start of the system, Wine
// loads its own at their preferred address), so the address in this process is the one in the program.
LPTHREAD_START_ROUTINE Abort() {
    return reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"msvcrt.dll"), "abort")));
}

// Presses OK in every message box of the process: the runtime's report of the abort waits for it.
void AcknowledgeBoxesOf(DWORD processId) {
    for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
         box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(box, &owner);
        if (owner == processId) {
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    }
}

class ProgramFailure : public EndToEnd, public testing::WithParamInterface<FailureRow> {};

// The program fails with a password of its own on the clipboard: the failure guards empty it before the process
// ends. Wine lets another program of the same user start a thread in it, as Windows does. (Wine's crash handling
// then starts its debugger, which holds the failed process, as Windows' error reporting may: the test does not
// wait for the end of the process and ends it itself.)
TEST_P(ProgramFailure, EmptiesTheClipboardOfItsCopy) {
    auto& [copy, program] = StartInCopy(L"failure", DefaultSettingsLines(60));
    const std::wstring password = NewPassword(program);
    Copy(program);
    ASSERT_EQ(ClipboardText(), password);

    DWORD processId = 0;
    ::GetWindowThreadProcessId(program.Window(), &processId);
    UniqueHandle process(::OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                                           PROCESS_VM_WRITE | PROCESS_VM_READ,
                                       FALSE, processId));
    ASSERT_TRUE(process) << "the program's process cannot be opened: " << ::GetLastError();
    LPTHREAD_START_ROUTINE start = GetParam().start();
    ASSERT_NE(start, nullptr);
    UniqueHandle thread(::CreateRemoteThread(process.get(), nullptr, 0, start, nullptr, 0, nullptr));
    ASSERT_TRUE(thread) << "no thread could be started in the program: " << ::GetLastError();

    EXPECT_TRUE(WaitUntil(
        [&] {
            AcknowledgeBoxesOf(processId);
            return ClipboardText().empty();
        },
        20000))
        << "the password stayed on the clipboard";
}

INSTANTIATE_TEST_SUITE_P(ThreadStartedFromOutside, ProgramFailure,
                         testing::Values(FailureRow{"AtAnAddressWithoutCode", Nowhere}, FailureRow{"AtAbort", Abort}),
                         test::RowName{});

} // namespace
} // namespace quorix::e2e
