// When Windows ends the session it sends WM_ENDSESSION and may end the process as soon as the message has been
// answered, so the program must save its settings and take its password off the clipboard while handling it.
// WM_ENDSESSION with FALSE (the end of the session was cancelled) must change nothing.
#include "tests/dist/DistDriver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

namespace quorix::dist {
namespace {

// Control numbers of the main window (also the child windows' identifiers).
constexpr int kMaxEqualSpin = 13;
constexpr int kPasswordText = 18;
constexpr int kNewButton = 19;
constexpr int kCopyButton = 20;

class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        SuppressCrashDialogs();
        folder_ = PrepareProgramFolder(L"quorix-session");
        ASSERT_FALSE(folder_.empty()) << "cannot prepare a program folder";
        program_ = StartProgram(folder_ + L"Quorix.exe", folder_);
        ASSERT_TRUE(program_.process) << "cannot start Quorix.exe";
        WindowWait wait = WaitForMainWindow(program_, 20000);
        ASSERT_TRUE(wait.messageBoxes.empty()) << "unexpected message box: " << Narrow(wait.messageBoxes.front());
        ASSERT_NE(wait.window, nullptr) << "the main window did not appear";
        window_ = wait.window;
    }

    void TearDown() override {
        EndProgram(program_);
        RemoveTree(folder_);
    }

    std::optional<std::string> SettingsFile() const { return ReadBytes(folder_ + L"Quorix.ini"); }

    // Types a new value into the MaxEqual spin field, as the user would; the edit tells its parent.
    void ChangeMaxEqual(const wchar_t* value) {
        HWND edit = ::GetDlgItem(window_, kMaxEqualSpin);
        ASSERT_NE(edit, nullptr);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
        ASSERT_EQ(WindowText(edit), value);
    }

    // Clicks "New password" and "Copy to clipboard"; returns the password once the clipboard holds it.
    std::wstring MakeAndCopyPassword() {
        HWND text = ::GetDlgItem(window_, kPasswordText);
        HWND copy = ::GetDlgItem(window_, kCopyButton);
        ::SendMessageW(::GetDlgItem(window_, kNewButton), BM_CLICK, 0, 0);
        std::wstring password;
        bool made = WaitUntil([&] { return !(password = WindowText(text)).empty() && ::IsWindowEnabled(copy); }, 5000);
        EXPECT_TRUE(made) << "no password shown";
        HWND status = FindChildByClass(window_, STATUSCLASSNAMEW);
        std::wstring hint = WindowText(status);
        ::SendMessageW(copy, BM_CLICK, 0, 0);
        // Read the clipboard only when the program is done with it: the copy button is disabled and the
        // countdown shows in the status line.
        bool copied = WaitUntil([&] { return !::IsWindowEnabled(copy) && WindowText(status) != hint; }, 5000);
        EXPECT_TRUE(copied) << "the copy did not start its countdown";
        EXPECT_EQ(ClipboardText(), password) << "the clipboard does not hold the password";
        return made && copied ? password : std::wstring();
    }

    LRESULT SendEndSession(BOOL ending) {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(window_, WM_ENDSESSION, ending, 0, SMTO_ABORTIFHUNG, 15000, &result);
        return static_cast<LRESULT>(result);
    }

    std::wstring folder_;
    Program program_;
    HWND window_ = nullptr;
};

TEST_F(SessionEndTest, EndingSessionSavesChangedSettingsAndEmptiesClipboard) {
    ChangeMaxEqual(L"2");
    std::wstring password = MakeAndCopyPassword();
    ASSERT_FALSE(password.empty());

    SendEndSession(TRUE);

    // Checked at once: Windows may end the process as soon as the message is answered.
    std::optional<std::string> settings = SettingsFile();
    ASSERT_TRUE(settings.has_value());
    // Only the changed value is written; every other line, the key this version does not know included, stays.
    std::string expected = SettingsFileWithUnknownKey();
    const std::size_t maxEqual = expected.find("MaxEqual = 4\r\n");
    ASSERT_NE(maxEqual, std::string::npos);
    expected.replace(maxEqual, 12, "MaxEqual = 2");
    EXPECT_EQ(*settings, expected) << "the changed value was not saved, or more than it";
    EXPECT_NE(ClipboardText(), password) << "the password is still on the clipboard";
    // Ending the process is left to Windows, which does it once every program has answered.
}

TEST_F(SessionEndTest, CancelledSessionEndChangesNothing) {
    ChangeMaxEqual(L"2");
    std::wstring password = MakeAndCopyPassword();
    ASSERT_FALSE(password.empty());

    SendEndSession(FALSE);

    EXPECT_TRUE(::IsWindowVisible(window_));
    EXPECT_EQ(SettingsFile(), SettingsFileWithUnknownKey()) << "the settings file was touched";
    EXPECT_EQ(ClipboardText(), password) << "the password was taken off the clipboard";
    // The program goes on working: a click after the message is still handled (a program that had begun to
    // end would never handle it), and the process is still there.
    std::wstring next = MakeAndCopyPassword();
    EXPECT_FALSE(next.empty()) << "the program no longer handles clicks";
    EXPECT_FALSE(WaitForExit(program_, 0)) << "the program ended although the session goes on";

    // The change was real: an ordinary close saves it.
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitForExit(program_, 10000));
    std::optional<std::string> settings = SettingsFile();
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("MaxEqual = 2\r\n"), std::string::npos) << *settings;
}

} // namespace
} // namespace quorix::dist
