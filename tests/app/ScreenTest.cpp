// The real Quorix.exe on screens of different resolutions and under screen capture.
#include "QuorixDriver.h"

#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace quorix::e2e {
namespace {

std::wstring Unique(const wchar_t* name) {
    return std::wstring(L"quorix-screen-") + name + L"-" + std::to_wstring(::GetCurrentProcessId());
}

// Every control's text but the status line's, which the countdown changes every second.
std::vector<std::wstring> ControlTexts(const RunningProgram& program) {
    std::vector<std::wstring> texts;
    for (int number = LinkControl; number <= SecondsLabel; ++number) {
        texts.push_back(program.Text(number));
    }
    return texts;
}

class Screen : public testing::Test {
protected:
    void SetUp() override { EmptyTheClipboard(); }
    void TearDown() override { EmptyTheClipboard(); }

    // The layout of the window as the program makes it when it starts on a screen of `dpi`.
    WindowLayout LayoutMadeAtStart(const ProgramCopy& copy, DWORD dpi) {
        ScreenDpiOverride screen(dpi);
        EXPECT_TRUE(screen.Set());
        RunningProgram program(copy.Exe());
        EXPECT_NE(program.WaitForWindow(), nullptr) << dpi;
        WindowLayout layout = program.Layout();
        EXPECT_EQ(program.CloseAndWait(), 0);
        return layout;
    }
};

// Windows sends WM_DPICHANGED when the window is moved to a screen of another resolution, and reports the new
// resolution for the window before it does. Any program can send that message, with any resolution, so the
// program acts on it only for the window's own resolution (what Windows reports for the window): no other
// program, this test included, can lay the window out for a resolution its screen does not have. So the test
// sends, at each resolution the program started with, its own (the window lies where the message suggests, as
// after a move between two screens, and keeps the layout a start there makes, the focus, the texts, the password
// and the countdown) and others Windows uses (nothing changes). Under Wine every window has the resolution its
// process started with. The change of layout from one resolution to another is tested in the program's own
// process, where a test can set the window's resolution: the window layer's tests and the main window's.
TEST_F(Screen, MovedBetweenScreensTheWindowTakesItsPlaceAndOnlyItsOwnResolution) {
    ProgramCopy copy(TempFolder() + Unique(L"dpi"));
    copy.WriteSettings(DefaultSettingsLines(60));
    for (DWORD dpi : {96, 144}) {
        const WindowLayout atStart = LayoutMadeAtStart(copy, dpi);
        ScreenDpiOverride screen(dpi);
        ASSERT_TRUE(screen.Set());
        RunningProgram program(copy.Exe());
        ASSERT_NE(program.WaitForWindow(), nullptr);
        ASSERT_EQ(program.Layout(), atStart);
        // Under Wine a window has the resolution its process started with (and reports the asking process's own).
        const int own = RunningUnderWine() ? static_cast<int>(dpi) : static_cast<int>(program.WindowDpi());
        program.Click(NewButton);
        ASSERT_TRUE(WaitUntil([&] { return !program.Text(PasswordDisplay).empty() && program.Enabled(CopyButton); }));
        program.Click(CopyButton);
        ASSERT_TRUE(WaitUntil([&] { return program.StatusText().starts_with(L" Still in the clipboard"); }));
        program.Focus(SpecialField);
        ASSERT_TRUE(WaitUntil([&] { return program.FocusedNumber() == SpecialField; }));
        const std::vector<std::wstring> texts = ControlTexts(program);

        int step = 0;
        for (int sent : {own, 96, 120, 144, 480, own}) {
            SCOPED_TRACE("started at " + std::to_string(dpi) + " DPI, sent " + std::to_string(sent));
            RECT before{};
            ::GetWindowRect(program.Window(), &before);
            ++step;
            const RECT suggested{before.left + 10 * step, before.top + 5 * step, before.left + 10 * step + 100,
                                 before.top + 5 * step + 100};
            ASSERT_TRUE(program.ChangeDpi(sent, suggested));
            RECT after{};
            ::GetWindowRect(program.Window(), &after);
            if (sent == own) {
                EXPECT_EQ(after.left, suggested.left);
                EXPECT_EQ(after.top, suggested.top);
            } else {
                EXPECT_EQ(after.left, before.left);
                EXPECT_EQ(after.top, before.top);
            }
            EXPECT_EQ(program.Layout(), atStart);
            EXPECT_EQ(program.FocusedNumber(), SpecialField);
            EXPECT_EQ(ControlTexts(program), texts);
            EXPECT_FALSE(program.Enabled(CopyButton));
            EXPECT_TRUE(program.StatusText().starts_with(L" Still in the clipboard"));
        }
        EXPECT_EQ(ClipboardText(), texts[PasswordDisplay]);
        EXPECT_EQ(program.CloseAndWait(), 0);
        EXPECT_EQ(ClipboardText(), L"");
    }
}

// Wine cannot show the effect: it refuses SetWindowDisplayAffinity (FALSE, error 8) and reports no affinity. The
// program records each request in a property of the window it asked for, which any program can read; where Windows
// reports an affinity, it is checked against the request as well.
void ExpectKeptOutOfCapture(HWND window, const char* what) {
    const DWORD requested = RequestedAffinity(window);
    DWORD reported = WDA_NONE;
    ::GetWindowDisplayAffinity(window, &reported);
    if (RunningUnderWine()) {
        EXPECT_EQ(requested, static_cast<DWORD>(WDA_MONITOR))
            << what << ": Wine refuses both, the second is asked last";
    } else {
        EXPECT_TRUE(requested == WDA_EXCLUDEFROMCAPTURE || requested == WDA_MONITOR) << what << ": " << requested;
        EXPECT_EQ(reported, requested) << what;
    }
}

void ExpectCaptureAllowed(HWND window, const char* what) {
    EXPECT_EQ(RequestedAffinity(window), 0u) << what;
    DWORD reported = WDA_NONE;
    ::GetWindowDisplayAffinity(window, &reported);
    EXPECT_EQ(reported, static_cast<DWORD>(WDA_NONE)) << what;
}

// A first start (the settings-file warning, before the window) and F1 without help pages (the error box, owned by
// the window): each of the three windows, with or without the switch.
void RunThroughWindows(const std::wstring& arguments, void (*expect)(HWND, const char*)) {
    ProgramCopy copy(TempFolder() + Unique(L"capture"), false);
    RunningProgram program(copy.Exe(), arguments);
    ASSERT_TRUE(program.Started());
    std::optional<MessageBoxSeen> warning = program.WaitForBox();
    ASSERT_TRUE(warning);
    expect(warning->box, "message box before the window");
    ASSERT_TRUE(program.PressOk(*warning));
    ASSERT_NE(program.WaitForWindow(), nullptr);
    expect(program.Window(), "main window");
    program.Focus(LengthSpin);
    program.PressKey(VK_F1);
    std::optional<MessageBoxSeen> error = program.WaitForBox();
    ASSERT_TRUE(error);
    EXPECT_NE(error->text.find(L"doc\\Quorix_en.htm"), std::wstring::npos);
    expect(error->box, "message box of the window");
    ASSERT_TRUE(program.PressOk(*error));
    EXPECT_EQ(program.CloseAndWait(), 0);
}

TEST_F(Screen, WindowAndMessageBoxesAreKeptOutOfCaptureByDefault) {
    RunThroughWindows(L"", ExpectKeptOutOfCapture);
}

TEST_F(Screen, SwitchAllowsCaptureForThatRunAndOtherArgumentsAreIgnored) {
    RunThroughWindows(L"/x --ALLOW-Screen-Capture \"another argument\"", ExpectCaptureAllowed);
}

TEST_F(Screen, SwitchMustBeExact) {
    RunThroughWindows(L"--allow-screen-capture=yes", ExpectKeptOutOfCapture);
}

} // namespace
} // namespace quorix::e2e
