// Messages another program on the desktop can send or post to any window of Quorix, with parameters chosen to
// hurt: pointers to nowhere (0x10, 0x1000), into the program's image, -1, and resolutions Windows never uses. Each
// row names a message that a window procedure of the program handles, the window it goes to and what may follow;
// for every row the program goes on (or ends as it should), and a copied password leaves the clipboard at its
// deadline or at exit, never later, and where nothing is to follow, every control stays where it was. Each row runs
// in a program of its own.
#include "QuorixDriver.h"

#include "app/MainWindow.h"
#include "tests/common/TestNames.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <wtsapi32.h>

#include <string>
#include <vector>

namespace quorix::e2e {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

constexpr int CountdownSeconds = 5;

std::wstring Unique(const wchar_t* name) {
    return std::wstring(L"quorix-forged-") + name + L"-" + std::to_wstring(::GetCurrentProcessId());
}

// The window of the program a row's messages go to.
enum class Target {
    Main,
    PostWindow,
    StringField,
    SpinEdit,
    SpinArrows,
    Button,
    Link,
    StatusBar,
    Tooltip,
    DropDown,
    DropDownList, // the list a drop-down opens: a window of its own
};

// Where the hostile value goes: lParam, wParam, or the creation parameter of a CREATESTRUCT that Windows carries
// over into the program (it copies the structure, not what its members point to).
enum class Carrier { LParam, WParam, CreateParams };

// What may follow, besides the program going on.
enum class Outcome {
    Survives,       // nothing visible; the copy leaves at its deadline or at exit
    Exits,          // the program ends (code 0) and the copy is gone
    RemovesCopy,    // the copy leaves at once, the program goes on (an end of the session that did not end it)
    MayMakePassword // as a click on "New password" would
};

// How the run ends: at exit (closed after the messages) or by waiting for the countdown's deadline first, for the
// rows that could stop the countdown.
enum class End { AtExit, AtDeadline };

// Stands for the registered message that wakes the hidden window up for the program's posted events.
constexpr UINT PostedEventWakeUp = 0;

struct ForgedRow {
    const char* name;
    Target target;
    UINT message;
    WPARAM wParam; // the other parameter's value (the hostile value takes its carrier's place)
    Carrier carrier;
    Outcome outcome;
    End end;
    bool dpiValues = false; // wParam runs through the resolutions 0, 1, 65535 and the program's own as well
};

struct FindContext {
    DWORD process;
    const wchar_t* className;
    HWND found;
};

HWND FindProcessWindow(DWORD process, const wchar_t* className) {
    FindContext context{process, className, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* c = reinterpret_cast<FindContext*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (owner == c->process && ::lstrcmpiW(name, c->className) == 0) {
                c->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&context));
    return context.found;
}

HWND ChildOfClass(HWND parent, const wchar_t* className, int id) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        ::GetClassNameW(child, name, 64);
        if (::lstrcmpiW(name, className) == 0 && (id < 0 || ::GetDlgCtrlID(child) == id)) {
            return child;
        }
    }
    return nullptr;
}

HWND TargetWindow(const RunningProgram& program, Target target) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(program.Window(), &process);
    switch (target) {
    case Target::Main:
        return program.Window();
    case Target::PostWindow:
        return program.PostedEventWindow();
    case Target::StringField:
        return program.Control(SpecialField);
    case Target::SpinEdit:
        return program.Control(LengthSpin);
    case Target::SpinArrows:
        return ChildOfClass(program.Window(), UPDOWN_CLASSW, LengthSpin);
    case Target::Button:
        return program.Control(CopyButton);
    case Target::Link:
        return program.Control(LinkControl);
    case Target::StatusBar:
        return ChildOfClass(program.Window(), STATUSCLASSNAMEW, -1);
    case Target::Tooltip:
        return FindProcessWindow(process, TOOLTIPS_CLASSW);
    case Target::DropDown:
        return program.Control(WordListBox);
    case Target::DropDownList:
        return FindProcessWindow(process, L"ComboLBox");
    }
    return nullptr;
}

// The program still answers messages.
bool Answers(const RunningProgram& program) {
    DWORD_PTR result = 0;
    return program.Running() &&
           ::SendMessageTimeoutW(program.Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kWaitMs, &result) != 0;
}

class ForgedMessages : public testing::TestWithParam<ForgedRow> {
protected:
    void SetUp() override { EmptyTheClipboard(); }
    void TearDown() override { EmptyTheClipboard(); }

    // Makes a password and copies it; the countdown starts.
    static std::wstring CopyPassword(RunningProgram& program) {
        program.Click(NewButton);
        EXPECT_TRUE(WaitUntil([&] { return !program.Text(PasswordDisplay).empty() && program.Enabled(CopyButton); }));
        program.Click(CopyButton);
        EXPECT_TRUE(WaitUntil([&] { return program.StatusText().starts_with(L" Still in the clipboard"); }));
        return program.Text(PasswordDisplay);
    }

    // Sends (and posts) the row's message once with `hostile` in its carrier.
    static void Deliver(HWND target, const ForgedRow& row, WPARAM wParam, LONG_PTR hostile, bool post) {
        LPARAM lParam = 0;
        CREATESTRUCTW create{};
        switch (row.carrier) {
        case Carrier::LParam:
            lParam = hostile;
            break;
        case Carrier::WParam:
            wParam = static_cast<WPARAM>(hostile);
            break;
        case Carrier::CreateParams:
            create.lpCreateParams = reinterpret_cast<void*>(hostile);
            create.lpszName = L"forged";
            create.lpszClass = L"forged";
            lParam = reinterpret_cast<LPARAM>(&create);
            break;
        }
        const UINT message =
            row.message == PostedEventWakeUp ? ::RegisterWindowMessageW(L"Quorix.PostedEvent.7F3A91") : row.message;
        if (post) {
            ::PostMessageW(target, message, wParam, lParam); // Windows may refuse some: then nothing arrives
        } else {
            DWORD_PTR result = 0;
            ::SendMessageTimeoutW(target, message, wParam, lParam, SMTO_ABORTIFHUNG, kWaitMs, &result);
        }
    }
};

TEST_P(ForgedMessages, NeitherFailTheProgramNorKeepTheCopy) {
    const ForgedRow& row = GetParam();
    ProgramCopy copy(TempFolder() + Unique(L"messages"));
    copy.WriteSettings(DefaultSettingsLines(CountdownSeconds));
    RunningProgram program(copy.Exe());
    ASSERT_NE(program.WaitForWindow(), nullptr);
    const std::wstring password = CopyPassword(program);
    ASSERT_FALSE(password.empty());
    ASSERT_EQ(ClipboardText(), password);
    const ULONGLONG copied = ::GetTickCount64();
    const WindowLayout layout = program.Layout();
    const DWORD affinity = RequestedAffinity(program.Window());
    const std::wstring wordList = program.Text(WordListBox);

    HWND target = TargetWindow(program, row.target);
    ASSERT_NE(target, nullptr) << "the row's window";
    // The program's own image: where its module lies in its address space.
    const auto image = static_cast<LONG_PTR>(::GetWindowLongPtrW(program.Window(), GWLP_HINSTANCE)) + 0x1000;
    const std::vector<LONG_PTR> hostile{0x10, 0x1000, image, -1};
    std::vector<WPARAM> wParams{row.wParam};
    if (row.dpiValues) {
        const UINT own = program.WindowDpi();
        wParams = {MAKEWPARAM(0, 0), MAKEWPARAM(1, 1), MAKEWPARAM(65535, 65535), MAKEWPARAM(own, own)};
    }
    for (bool post : {true, false}) {
        for (WPARAM wParam : wParams) {
            for (LONG_PTR value : hostile) {
                if (row.outcome != Outcome::Exits) {
                    ASSERT_TRUE(Answers(program)) << (post ? "posted " : "sent ") << value;
                }
                Deliver(target, row, wParam, value, post);
            }
        }
    }

    switch (row.outcome) {
    case Outcome::Exits:
        EXPECT_EQ(program.WaitForExit(), 0);
        EXPECT_EQ(ClipboardText(), L"");
        return;
    case Outcome::RemovesCopy:
        EXPECT_TRUE(WaitUntil([] { return ClipboardText().empty(); }));
        break;
    case Outcome::Survives:
    case Outcome::MayMakePassword:
        break;
    }
    ASSERT_TRUE(Answers(program));
    if (row.outcome == Outcome::Survives) {
        EXPECT_EQ(program.Text(PasswordDisplay), password);
        EXPECT_EQ(program.Layout(), layout) << "no value moved a control";
        EXPECT_EQ(RequestedAffinity(program.Window()), affinity) << "no message changed the capture exclusion";
        EXPECT_EQ(program.Text(WordListBox), wordList) << "no message changed the drop-down's items";
    }
    if (row.end == End::AtDeadline) {
        // The countdown still runs: the copy leaves at its deadline (with a margin for a busy machine), not later.
        const DWORD deadline = CountdownSeconds * 1000 + kWaitMs;
        const ULONGLONG waited = ::GetTickCount64() - copied;
        EXPECT_TRUE(WaitUntil([] { return ClipboardText().empty(); },
                              waited < deadline ? deadline - static_cast<DWORD>(waited) : 0))
            << "the copy outlived its countdown";
        ASSERT_TRUE(Answers(program));
    }
    EXPECT_EQ(program.CloseAndWait(), 0);
    EXPECT_EQ(ClipboardText(), L"") << "the copy outlived the program";
}

constexpr WPARAM ClickOfNew = MAKEWPARAM(NewButton, BN_CLICKED);
constexpr UINT GetDpiScaledSize = 0x02E4; // WM_GETDPISCALEDSIZE (Windows 10 1703 on): a size the window writes

INSTANTIATE_TEST_SUITE_P(
    Rows, ForgedMessages,
    testing::Values(
        // The main window.
        ForgedRow{"MainNcCreate", Target::Main, WM_NCCREATE, 0, Carrier::CreateParams, Outcome::Survives,
                  End::AtDeadline},
        ForgedRow{"MainNcDestroy", Target::Main, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives, End::AtDeadline},
        ForgedRow{"MainNotify", Target::Main, WM_NOTIFY, 0, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"MainDpiChanged", Target::Main, WM_DPICHANGED, 0, Carrier::LParam, Outcome::Survives, End::AtExit,
                  true},
        ForgedRow{"MainGetDpiScaledSize", Target::Main, GetDpiScaledSize, 144, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainTimer", Target::Main, WM_TIMER, 0, Carrier::LParam, Outcome::Survives, End::AtDeadline},
        ForgedRow{"MainCommandOfNew", Target::Main, WM_COMMAND, ClickOfNew, Carrier::LParam, Outcome::MayMakePassword,
                  End::AtDeadline},
        ForgedRow{"MainCommandWithoutControl", Target::Main, WM_COMMAND, 0, Carrier::WParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainVScroll", Target::Main, WM_VSCROLL, SB_LINEUP, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"MainCtlColorStatic", Target::Main, WM_CTLCOLORSTATIC, 0x1000, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainCtlColorEdit", Target::Main, WM_CTLCOLOREDIT, 0x1000, Carrier::WParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainEraseBackground", Target::Main, WM_ERASEBKGND, 0, Carrier::WParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainSize", Target::Main, WM_SIZE, SIZE_MINIMIZED, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"MainActivate", Target::Main, WM_ACTIVATE, WA_ACTIVE, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainMove", Target::Main, WM_MOVE, 0, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"MainLeftButtonUp", Target::Main, WM_LBUTTONUP, 0, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"MainSysColorChange", Target::Main, WM_SYSCOLORCHANGE, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainSessionChange", Target::Main, WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT, Carrier::LParam,
                  Outcome::Survives, End::AtExit},
        ForgedRow{"MainSessionChangeCode", Target::Main, WM_WTSSESSION_CHANGE, 0, Carrier::WParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainThemeChanged", Target::Main, WM_THEMECHANGED, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainQueryEndSession", Target::Main, WM_QUERYENDSESSION, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"MainEndSession", Target::Main, WM_ENDSESSION, TRUE, Carrier::LParam, Outcome::RemovesCopy,
                  End::AtExit},
        ForgedRow{"MainClose", Target::Main, WM_CLOSE, 0, Carrier::LParam, Outcome::Exits, End::AtExit},
        // The hidden window of posted events.
        ForgedRow{"PostWindowWakeUp", Target::PostWindow, PostedEventWakeUp, 0, Carrier::WParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"PostWindowNcDestroy", Target::PostWindow, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtDeadline},
        ForgedRow{"PostWindowEndSession", Target::PostWindow, WM_ENDSESSION, TRUE, Carrier::LParam,
                  Outcome::RemovesCopy, End::AtExit},
        // The controls.
        ForgedRow{"StringFieldNcDestroy", Target::StringField, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"StringFieldSetFocus", Target::StringField, WM_SETFOCUS, 0, Carrier::WParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"StringFieldGetSel", Target::StringField, EM_GETSEL, 0x1000, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"SpinEditNcDestroy", Target::SpinEdit, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"SpinEditEnable", Target::SpinEdit, WM_ENABLE, FALSE, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"SpinArrowsNcDestroy", Target::SpinArrows, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"SpinArrowsGetRange", Target::SpinArrows, UDM_GETRANGE32, 0x1000, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"SpinArrowsGetPos", Target::SpinArrows, UDM_GETPOS32, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"SpinArrowsSetAccel", Target::SpinArrows, UDM_SETACCEL, 4, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"ButtonNcDestroy", Target::Button, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"LinkNcDestroy", Target::Link, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"LinkTimer", Target::Link, WM_TIMER, 1, Carrier::LParam, Outcome::Survives, End::AtExit},
        ForgedRow{"LinkSetFont", Target::Link, WM_SETFONT, 0, Carrier::WParam, Outcome::Survives, End::AtExit},
        ForgedRow{"LinkPaint", Target::Link, WM_PAINT, 0, Carrier::WParam, Outcome::Survives, End::AtExit},
        ForgedRow{"StatusBarNcDestroy", Target::StatusBar, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"StatusBarSetParts", Target::StatusBar, SB_SETPARTS, 2, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"StatusBarGetRect", Target::StatusBar, SB_GETRECT, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"TooltipNcDestroy", Target::Tooltip, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"TooltipGetToolInfo", Target::Tooltip, TTM_GETTOOLINFOW, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"TooltipPaint", Target::Tooltip, WM_PAINT, 0, Carrier::WParam, Outcome::Survives, End::AtExit},
        // The drop-down of word lists and the list it opens: filled by the program alone, read only into memory the
        // program may write.
        ForgedRow{"DropDownNcDestroy", Target::DropDown, WM_NCDESTROY, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"DropDownAddString", Target::DropDown, CB_ADDSTRING, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"DropDownResetContent", Target::DropDown, CB_RESETCONTENT, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"DropDownGetItemText", Target::DropDown, CB_GETLBTEXT, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"DropDownListGetText", Target::DropDownList, LB_GETTEXT, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit},
        ForgedRow{"DropDownListAddString", Target::DropDownList, LB_ADDSTRING, 0, Carrier::LParam, Outcome::Survives,
                  End::AtExit}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix::e2e
