// The real Quorix.exe on screens of different resolutions and under screen capture.
#include "QuorixDriver.h"

#include "app/MainWindow.h"
#include "platform/portable/DpiScale.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <map>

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

// Takes the status bar out of a layout.
ControlLayout TakeStatusBar(WindowLayout& layout) {
    auto bar = std::find_if(layout.controls.begin(), layout.controls.end(),
                            [](const ControlLayout& c) { return c.className == STATUSCLASSNAMEW; });
    if (bar == layout.controls.end()) {
        ADD_FAILURE() << "no status bar";
        return {};
    }
    ControlLayout taken = *bar;
    layout.controls.erase(bar);
    return taken;
}

int HeightOf(const RECT& rect) {
    return rect.bottom - rect.top;
}

// What cannot be compared with the layout made at start. Under Wine a process keeps the system metrics and visual
// style sizes of the resolution it started with; the status bar's height comes from its font, which the program
// makes again for the new resolution, and from those, which no program can change. There, away from the
// resolution the process started with, the status bar is checked to lie at the bottom, across the window, and to
// have grown or shrunk with its font; back at that resolution it is compared like every other control.
// Everywhere: a window larger than the screen (710 x 475 units at 144 DPI on Wine's 1024 x 768 desktop) is cut
// to the screen, at creation and on a move by different rules, so its inner size is compared only where it fits.
void SetAsideWhatCannotBeCompared(WindowLayout& now, WindowLayout& expected, int dpi, int barHeightAt96) {
    const bool fits = expected.client.cx == UnitsToPixels(710, dpi) && expected.client.cy == UnitsToPixels(475, dpi);
    if (!fits) {
        EXPECT_LE(now.client.cx, UnitsToPixels(710, dpi)) << dpi;
        now.client = expected.client;
    }
    if (!RunningUnderWine() || dpi == 96) {
        return;
    }
    const ControlLayout bar = TakeStatusBar(now);
    const ControlLayout expectedBar = TakeStatusBar(expected);
    EXPECT_EQ(bar.rect.left, 0) << dpi;
    EXPECT_EQ(bar.rect.bottom, fits ? now.client.cy : expectedBar.rect.bottom) << dpi;
    EXPECT_GE(bar.rect.right, expectedBar.rect.right - 2) << dpi;
    EXPECT_GT(HeightOf(bar.rect), barHeightAt96) << dpi << ": the status bar's font was not made again";
    EXPECT_LE(HeightOf(bar.rect), HeightOf(expectedBar.rect)) << dpi;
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

// Windows sends WM_DPICHANGED when the window is moved to a screen of another resolution. The window then lies
// where Windows suggests and is laid out as if the program had started on that screen, its fonts and status line
// included (the reference is the program itself, started with that resolution), while what the user did stays:
// the focus, the texts, the password and the countdown. Font handles belong to the program and say nothing to
// another process: the font shows here in the edits' text positions and in the status bar's height; the window
// layer's own test checks every font of every control.
TEST_F(Screen, MovedToScreensOfOtherResolutionsTheWindowIsLaidOutAsIfStartedThere) {
    ProgramCopy copy(TempFolder() + Unique(L"dpi"));
    copy.WriteSettings(DefaultSettingsLines(60));
    std::map<int, WindowLayout> atStart;
    for (DWORD dpi : {144, 120, 96}) {
        atStart[static_cast<int>(dpi)] = LayoutMadeAtStart(copy, dpi);
    }
    ASSERT_NE(atStart[144], atStart[96]) << "the references must differ for the test to mean anything";

    WindowLayout at96 = atStart[96];
    const int barHeightAt96 = HeightOf(TakeStatusBar(at96).rect);
    ScreenDpiOverride screen(96);
    ASSERT_TRUE(screen.Set());
    RunningProgram program(copy.Exe());
    ASSERT_NE(program.WaitForWindow(), nullptr);
    ASSERT_EQ(program.Layout(), atStart[96]);
    program.Click(NewButton);
    ASSERT_TRUE(WaitUntil([&] { return !program.Text(PasswordDisplay).empty() && program.Enabled(CopyButton); }));
    program.Click(CopyButton);
    ASSERT_TRUE(WaitUntil([&] { return program.StatusText().starts_with(L" Still in the clipboard"); }));
    program.Focus(SpecialField);
    ASSERT_TRUE(WaitUntil([&] { return program.FocusedNumber() == SpecialField; }));
    const std::vector<std::wstring> texts = ControlTexts(program);

    int step = 0;
    for (int dpi : {144, 120, 96}) {
        RECT before{};
        ::GetWindowRect(program.Window(), &before);
        // Windows suggests a rectangle scaled from the old one; the program takes its position only.
        ++step;
        const RECT suggested{before.left + 10 * step, before.top + 5 * step, before.left + 10 * step + 100,
                             before.top + 5 * step + 100};
        ASSERT_TRUE(program.ChangeDpi(dpi, suggested)) << dpi;
        RECT after{};
        ::GetWindowRect(program.Window(), &after);
        EXPECT_EQ(after.left, suggested.left) << dpi;
        EXPECT_EQ(after.top, suggested.top) << dpi;
        WindowLayout now = program.Layout();
        WindowLayout expected = atStart[dpi];
        SetAsideWhatCannotBeCompared(now, expected, dpi, barHeightAt96);
        EXPECT_EQ(now, expected) << "at " << dpi << " DPI";
        EXPECT_EQ(program.FocusedNumber(), SpecialField) << dpi;
        EXPECT_EQ(ControlTexts(program), texts) << dpi;
        EXPECT_FALSE(program.Enabled(CopyButton)) << dpi;
        EXPECT_TRUE(program.StatusText().starts_with(L" Still in the clipboard")) << dpi;
    }
    EXPECT_EQ(ClipboardText(), texts[PasswordDisplay]);
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"");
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
