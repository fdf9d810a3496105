// The main window as built from the settings: texts, states, ranges, the copy button's place, the status line.
#include "AppTestSupport.h"

#include "SelfAtDpi.h"
#include "app/About.h"
#include "app/MainLayout.h"
#include "tests/common/TestNames.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct UnitRect {
    int x, y, w, h;
};

// A control's rectangle in the window's client area, in 96-DPI units.
UnitRect PlaceOf(HWND control) {
    RECT r;
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {FromPixelsX(r.left), FromPixelsY(r.top), FromPixelsX(r.right - r.left), FromPixelsY(r.bottom - r.top)};
}

SpinRange RangeOf(std::int64_t spin) {
    int low = 0, high = 0;
    ::SendMessageW(SpinArrowsHandle(spin), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                   reinterpret_cast<LPARAM>(&high));
    return {low, high};
}

struct TextCase {
    const char* name;
    std::int64_t control;
    std::u16string_view text;
};

class MainWindowTexts : public MainWindowTest, public testing::WithParamInterface<TextCase> {};

TEST_P(MainWindowTexts, ShowTheLanguageTableAndTheSettings) {
    Build();
    EXPECT_EQ(GetControlText(GetParam().control), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MainWindowTexts,
    testing::Values(
        TextCase{"Link", LinkControl, CopyrightLine},
        TextCase{"Required", RequiredOption,
                 u"The password must contain at least 1 character from each following group."},
        TextCase{"Allowed", AllowedOption, u"The password may contain characters from the following groups."},
        TextCase{"Digits", DigitsBox, u"Digits"}, TextCase{"Upper", UpperBox, u"Capital letters"},
        TextCase{"Lower", LowerBox, u"Lowercase letters"},
        TextCase{"Special", SpecialBox, u"These special characters:"},
        TextCase{"SpecialSet", SpecialField, DefaultSpecialSet}, TextCase{"Frame", ClassFrame, u""},
        TextCase{"LengthLabel", LengthLabel, u"Length of password:"}, TextCase{"Length", LengthSpin, u"12"},
        TextCase{"Characters", CharactersLabel, u"characters"}, TextCase{"MaxEqualLabel", MaxEqualLabel, u"Maximum"},
        TextCase{"MaxEqual", MaxEqualSpin, u"4"}, TextCase{"Equal", EqualLabel, u"equal characters"},
        TextCase{"MaxSequenceLabel", MaxSequenceLabel, u"Maximum"}, TextCase{"MaxSequence", MaxSequenceSpin, u"3"},
        TextCase{"Sequence", SequenceLabel, u"adjacent consecutive characters"},
        TextCase{"PasswordEmpty", PasswordDisplay, u""}, TextCase{"New", NewButton, u"New password"},
        TextCase{"Copy", CopyButton, u"Copy to clipboard"}, TextCase{"For", ForLabel, u"for"},
        TextCase{"Seconds", SecondsSpin, u"10"}, TextCase{"SecondsLabel", SecondsLabel, u"seconds"},
        TextCase{"Passphrase", PassphraseBox, u"Make a passphrase of words"}, TextCase{"Words", WordsSpin, u"6"},
        TextCase{"WordsLabel", WordsLabel, u"words"}, TextCase{"SeparatorLabel", SeparatorLabel, u"Separator:"},
        TextCase{"Separator", SeparatorField, u"-"}, TextCase{"WordListLabel", WordListLabel, u"Word list:"},
        TextCase{"WordList", WordListBox, u"English"}, TextCase{"PassphraseFrame", PassphraseFrame, u""}),
    RowName{});

TEST_F(MainWindowTest, StartsWithTheRulesSelectedTheCopyButtonDisabledAndTheHelpHint) {
    Build();
    wchar_t title[64] = {};
    ::GetWindowTextW(WindowHandle(MainWindowNumber), title, 64);
    EXPECT_STREQ(title, L"Quorix 1.00 (x64)");
    EXPECT_TRUE(::IsWindowVisible(WindowHandle(MainWindowNumber)));
    EXPECT_EQ(GetControlState(RequiredOption), 1);
    EXPECT_EQ(GetControlState(AllowedOption), 0);
    EXPECT_EQ(FocusedControl(), RequiredOption);
    for (std::int64_t box = DigitsBox; box <= SpecialBox; ++box) {
        EXPECT_EQ(GetControlState(box), 1) << box;
    }
    EXPECT_FALSE(Enabled(CopyButton));
    EXPECT_TRUE(Enabled(NewButton));
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
    EXPECT_EQ(state.RuleState.CharacterPool.size(), 81u);
    EXPECT_EQ(state.RuleState.LengthLimit, 80);
    EXPECT_EQ(RangeOf(LengthSpin).maximum, 80);
    EXPECT_EQ(RangeOf(MaxEqualSpin).maximum, 4);
    EXPECT_EQ(RangeOf(MaxSequenceSpin).maximum, 3);
    EXPECT_EQ(RangeOf(SecondsSpin).minimum, 5);
    EXPECT_EQ(RangeOf(SecondsSpin).maximum, 60);
    EXPECT_EQ(ControlKind(LengthSpin), KindSpin);
    EXPECT_EQ(ControlKind(LinkControl), KindHyperlink);
}

// A child's rectangle in the window's client area, in pixels.
RECT PixelPlaceOf(HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A layout place in pixels at the current resolution, scaled the way the window layer scales it: each value on its own.
RECT PixelsOf(Rect place) {
    const int left = ToPixelsX(place.x);
    const int top = ToPixelsY(place.y);
    return {left, top, left + ToPixelsX(place.w), top + ToPixelsY(place.h)};
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// Set by the test that runs the layout's checks again at another resolution.
constexpr char ExpectedDpiVariable[] = "QUORIX_LAYOUT_DPI";

class MainWindowLayout : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (const char* dpi = std::getenv(ExpectedDpiVariable)) {
            ASSERT_EQ(ScreenDpiX(), std::atoi(dpi)) << "the parent test sets this resolution for this process";
        }
    }
};

// Every control stands where its row puts it, scaled to the screen's resolution; a spin control's edit and arrows
// together fill the place. The copy button's width follows its text: CopyButtonPlace below.
TEST_F(MainWindowLayout, PutsEveryControlWhereItsRowSays) {
    Build();
    for (const LayoutRow& row : MainLayout) {
        SCOPED_TRACE("control " + std::to_string(row.control));
        RECT place = PixelPlaceOf(ControlHandle(row.control));
        if (HWND arrows = SpinArrowsHandle(row.control)) {
            place.right = PixelPlaceOf(arrows).right;
        }
        const RECT want = PixelsOf(row.place);
        if (row.control == CopyButton) {
            EXPECT_EQ(place.top, want.top);
            EXPECT_EQ(place.bottom, want.bottom);
            continue;
        }
        EXPECT_TRUE(::EqualRect(&place, &want)) << Describe(place) << " instead of " << Describe(want);
    }
}

// What the rows cannot show one by one: every child, the status bar among them, lies in the client area the window is
// laid out for, and no two touch, except the controls inside the two frames drawn around them and a
// spin's arrows on its edit. (At 144 DPI the laid-out client area is 1065 pixels wide, wider than the test display:
// the window is then made narrower, as on Windows with such a screen, so the layout's area is checked.)
TEST_F(MainWindowLayout, KeepsEveryChildInTheClientAreaWithoutOverlap) {
    Build();
    const RECT area = PixelsOf(MainClientArea);
    // A frame and what lies inside it.
    auto inFrame = [](LONG_PTR frameId, const RECT& place) {
        if (frameId != ClassFrame && frameId != PassphraseFrame) {
            return false;
        }
        const RECT frame = PixelPlaceOf(ControlHandle(frameId));
        RECT inside{};
        return ::IntersectRect(&inside, &place, &frame) && ::EqualRect(&inside, &place);
    };
    std::vector<std::pair<LONG_PTR, RECT>> children;
    for (HWND child = ::GetWindow(WindowHandle(MainWindowNumber), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::IsWindowVisible(child)) {
            children.emplace_back(::GetWindowLongPtrW(child, GWLP_ID), PixelPlaceOf(child));
        }
    }
    ASSERT_GT(children.size(), std::size(MainLayout)) << "the controls, the spins' arrows and the status bar";
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto& [id, place] = children[i];
        SCOPED_TRACE("child " + std::to_string(id) + " at " + Describe(place));
        RECT inside{};
        ::IntersectRect(&inside, &place, &area);
        EXPECT_TRUE(::EqualRect(&inside, &place)) << "outside the client area";
        for (std::size_t j = i + 1; j < children.size(); ++j) {
            const auto& [otherId, other] = children[j];
            RECT common{};
            const bool overlap = ::IntersectRect(&common, &place, &other);
            const bool framed = inFrame(id, other) || inFrame(otherId, place);
            const bool sameSpin = id == otherId; // a spin's arrows cover the edge of its edit, as Windows draws them
            EXPECT_FALSE(overlap && !framed && !sameSpin) << "overlaps child " << otherId << " at " << Describe(other);
        }
    }
}

// The same checks, with the copy button's, in a new process of this program started at 144 DPI, which Windows reads
// when a process starts.
TEST(MainWindowLayoutAtHighDpi, HoldsAt144Dpi) {
    const std::optional<RunAtDpi> run =
        RunTestsAtDpi(144, ExpectedDpiVariable, L"MainWindowLayout.*:Texts/CopyButtonPlace.*", 90000);
    ASSERT_TRUE(run.has_value()) << "the child at 144 DPI did not start, did not end or wrote no report";
    EXPECT_EQ(run->exitCode, 0u) << "the child's output above names what does not hold";
    EXPECT_EQ(run->tests, 2 + 4) << "the two layout checks and the four copy button texts";
    EXPECT_EQ(run->failures, 0);
}

// Where each child of the main window lies and the height of its font.
std::vector<std::string> ChildrenOfMainWindow() {
    std::vector<std::string> children;
    for (HWND child = ::GetWindow(WindowHandle(MainWindowNumber), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        LOGFONTW font{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(child, WM_GETFONT, 0, 0)), sizeof(font), &font);
        children.push_back(std::to_string(::GetWindowLongPtrW(child, GWLP_ID)) + " at " +
                           Describe(PixelPlaceOf(child)) + " font " + std::to_string(font.lfHeight));
    }
    return children;
}

struct ResolutionCase {
    const char* name;
    int dpi;
};

class MainWindowMoved : public MainWindowTest, public testing::WithParamInterface<ResolutionCase> {};

// Moved to a screen of another resolution (Windows reports the new resolution for the window, then sends
// WM_DPICHANGED), the window is laid out as a start on that screen lays it out: every child, its font and the copy
// button's width that follows its text. The window's resolution is the test's here: Windows' own does not change.
TEST_P(MainWindowMoved, IsLaidOutAsIfStartedOnThatScreen) {
    const int dpi = GetParam().dpi;
    OverrideWindowDpi(dpi); // the window opens on that screen
    Build();
    ASSERT_EQ(ScreenDpiY(), dpi);
    const std::vector<std::string> startedThere = ChildrenOfMainWindow();
    TearDown();
    SetUp();
    Build();
    ASSERT_EQ(ScreenDpiY(), 96);
    ASSERT_NE(ChildrenOfMainWindow(), startedThere);
    OverrideWindowDpi(dpi);
    RECT suggested{10, 10, 20, 20};
    ::SendMessageW(WindowHandle(MainWindowNumber), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(ChildrenOfMainWindow(), startedThere);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MainWindowMoved,
                         testing::Values(ResolutionCase{"At120", 120}, ResolutionCase{"At144", 144},
                                         ResolutionCase{"At192", 192}),
                         quorix::test::RowName{});

// The order of the window's children is the order of creation, which is also the order Tab follows: the class
// boxes and their field come before the frame around them, then the word mode's controls before their frame,
// each spin's edit before its arrows, the strength line
// (24, which takes no focus) between the rule fields and the password, and the status bar last.
TEST_F(MainWindowTest, CreatesTheControlsInTheirOrder) {
    Build();
    std::vector<LONG_PTR> order;
    for (HWND child = ::GetWindow(WindowHandle(MainWindowNumber), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[32] = {};
        ::GetClassNameW(child, cls, 32);
        order.push_back(lstrcmpiW(cls, STATUSCLASSNAMEW) == 0 ? -1 : ::GetWindowLongPtrW(child, GWLP_ID));
    }
    const std::vector<LONG_PTR> expected{0,  1,  2,  3,  4,  5,  6,  7,  8,  25, 26, 26, 27, 28, 29, 30, 31, 32, 9, 10,
                                         10, 11, 12, 13, 13, 14, 15, 16, 16, 17, 24, 18, 19, 20, 21, 22, 22, 23, -1};
    EXPECT_EQ(order, expected);
}

LOGFONTW FontOf(std::int64_t control) {
    LOGFONTW info{};
    auto font = reinterpret_cast<HFONT>(::SendMessageW(ControlHandle(control), WM_GETFONT, 0, 0));
    EXPECT_NE(::GetObjectW(font, sizeof info, &info), 0) << control;
    return info;
}

TEST_F(MainWindowTest, EveryControlUsesSegoeUiNinePointsAndThePasswordIsBold) {
    Build();
    for (std::int64_t control = LinkControl; control <= PassphraseFrame; ++control) {
        SCOPED_TRACE(control);
        const LOGFONTW font = FontOf(control);
        EXPECT_STREQ(font.lfFaceName, L"Segoe UI");
        EXPECT_EQ(font.lfHeight, -::MulDiv(9, FontDpi(), 72));
        EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
        EXPECT_EQ(font.lfWeight, control == PasswordDisplay ? FW_BOLD : FW_NORMAL);
    }
}

BOOL CALLBACK FindTooltip(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    if (std::wstring(name) == TOOLTIPS_CLASSW) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

TEST_F(MainWindowTest, LinkShowsTheCopyrightAndItsTooltipTheHelpPage) {
    state.HelpFile = u"D:\\Tools\\doc\\Quorix_en.htm";
    Build();
    EXPECT_EQ(GetControlText(LinkControl), u"\u00a9 2026 Quorix team");
    HWND tooltip = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindTooltip, reinterpret_cast<LPARAM>(&tooltip));
    ASSERT_NE(tooltip, nullptr);
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = WindowHandle(MainWindowNumber);
    tool.uId = reinterpret_cast<UINT_PTR>(ControlHandle(LinkControl));
    tool.lpszText = text;
    ::SendMessageW(tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"D:\\Tools\\doc\\Quorix_en.htm");
}

TEST_F(MainWindowTest, WindowInnerSizeIsFixed) {
    Build();
    HWND window = WindowHandle(MainWindowNumber);
    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_EQ(FromPixelsX(client.right), 710);
    EXPECT_EQ(FromPixelsY(client.bottom), 475);
    LONG style = ::GetWindowLongW(window, GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
}

TEST_F(MainWindowTest, OptionOtherThanOneSelectsTheAllowedOptionWithTheFocus) {
    Settings settings;
    settings.Rules.Option = 5;
    Build(settings);
    EXPECT_EQ(GetControlState(AllowedOption), 1);
    EXPECT_EQ(GetControlState(RequiredOption), 0);
    EXPECT_EQ(FocusedControl(), AllowedOption);
    EXPECT_EQ(state.Current.Rules.Option, OptionAllowed);
}

TEST_F(MainWindowTest, ClassesFiveTickDigitsAndLowercaseOnly) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassDigits | ClassLower;
    Build(settings);
    EXPECT_EQ(GetControlState(DigitsBox), 1);
    EXPECT_EQ(GetControlState(UpperBox), 0);
    EXPECT_EQ(GetControlState(LowerBox), 1);
    EXPECT_EQ(GetControlState(SpecialBox), 0);
    EXPECT_EQ(Narrow(state.RuleState.CharacterPool.Text()), Narrow(std::u16string(DigitSet) + LowerSet));
}

TEST_F(MainWindowTest, LengthFollowsTheLimitOfTheLoadedRules) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassDigits;
    settings.Rules.MaxEqual = 1;
    settings.Rules.Length = 12;
    Build(settings);
    EXPECT_EQ(RangeOf(LengthSpin).maximum, 10);
    EXPECT_EQ(GetControlState(LengthSpin), 10);
    EXPECT_EQ(Narrow(GetControlText(LengthSpin)), "10");
    EXPECT_EQ(state.Current.Rules.Length, 10);
}

struct CopyWidthCase {
    const char* name;
    std::u16string_view copyText;
    bool widest;
};

class CopyButtonPlace : public MainWindowTest, public testing::WithParamInterface<CopyWidthCase> {};

TEST_P(CopyButtonPlace, EndsAtTheSamePlaceWhateverItsText) {
    Clear(state.Texts);
    BeginGroup(state.Texts, u"WinMain");
    SetText(state.Texts, u"copy", GetParam().copyText);
    Build();
    const UnitRect place = PlaceOf(ControlHandle(CopyButton));
    const Rect laidOut = LayoutPlace(CopyButton);
    EXPECT_NEAR(place.x + place.w, laidOut.x + laidOut.w, 1);
    EXPECT_EQ(place.y, laidOut.y);
    EXPECT_EQ(place.h, laidOut.h);
    if (GetParam().widest) {
        EXPECT_EQ(place.w, 220);
        EXPECT_NEAR(place.x, laidOut.x + laidOut.w - 220, 1);
    } else {
        EXPECT_NEAR(place.w, ControlWidth(CopyButton, WidthForText) + 20, 1);
        EXPECT_LT(place.w, 220);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CopyButtonPlace,
    testing::Values(CopyWidthCase{"Short", u"Go", false}, CopyWidthCase{"English", u"Copy to clipboard", false},
                    CopyWidthCase{"German", u"In die Zwischenablage &kopieren", false},
                    CopyWidthCase{"VeryLong", u"Copy this password to the clipboard of Windows right now", true}),
    RowName{});

struct FitCase {
    const char* name;
    PasswordRules loaded;
    std::int64_t seconds;
    PasswordRules fitted;
    std::int64_t fittedSeconds;
};

class FitSettings : public testing::TestWithParam<FitCase> {};

TEST_P(FitSettings, BringsLoadedValuesIntoTheWindowsRanges) {
    Settings settings;
    settings.Rules = GetParam().loaded;
    settings.SecondsInClipboard = GetParam().seconds;
    FitSettingsToWindow(settings);
    EXPECT_EQ(settings.Rules, GetParam().fitted);
    EXPECT_EQ(settings.SecondsInClipboard, GetParam().fittedSeconds);
}

// Each row names only the fields that differ from the defaults.

INSTANTIATE_TEST_SUITE_P(
    Cases, FitSettings,
    testing::Values(
        FitCase{"DefaultsStay", {}, 10, {}, 10},
        FitCase{"NoLimitsStay", {.MaxEqual = -1, .MaxSequence = -1}, 10, {.MaxEqual = -1, .MaxSequence = -1}, 10},
        FitCase{"OptionFiveIsAllowed", {.Option = 5}, 10, {.Option = 2}, 10},
        FitCase{"TooShort", {.Length = 2}, 10, {.Length = 4}, 10},
        FitCase{"EqualZeroAndSequenceSeven", {.MaxEqual = 0, .MaxSequence = 7}, 10, {.MaxEqual = 1}, 10},
        FitCase{"EqualNineSequenceMinusFive", {.MaxEqual = 9, .MaxSequence = -5}, 10, {.MaxSequence = 1}, 10},
        FitCase{"NoClassGetsAllClasses", {.CharacterClasses = 0}, 10, {}, 10},
        FitCase{"OnlyUnknownBitsGetAllClasses", {.CharacterClasses = 48}, 10, {}, 10},
        FitCase{"UnknownBitBesideAClassStays", {.CharacterClasses = 17}, 10, {.CharacterClasses = 17}, 10},
        FitCase{"SecondsZero", {}, 0, {}, 5}, FitCase{"SecondsHundred", {}, 100, {}, 60}),
    RowName{});

// The arrows beside a spin field: the up-down control whose buddy is the field.
HWND ArrowsOf(std::int64_t spin) {
    HWND edit = ControlHandle(spin);
    for (HWND child = ::GetWindow(::GetParent(edit), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (reinterpret_cast<HWND>(::SendMessageW(child, UDM_GETBUDDY, 0, 0)) == edit) {
            return child;
        }
    }
    return nullptr;
}

// A click on the upper (up) or lower (down) arrow, as the mouse gives it.
void ClickArrow(std::int64_t spin, bool up) {
    HWND arrows = ArrowsOf(spin);
    ASSERT_NE(arrows, nullptr);
    RECT box{};
    ::GetClientRect(arrows, &box);
    const LPARAM at = MAKELPARAM(box.right / 2, up ? box.bottom / 4 : box.bottom * 3 / 4);
    ::SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(arrows, WM_LBUTTONUP, 0, at);
}

// "No limit" from the settings file is shown as it is; the arrows or typing then give values in the field's range.
TEST_F(MainWindowTest, NoLimitShowsMinusOneUntilTheFieldIsChanged) {
    Settings settings;
    settings.Rules.MaxEqual = NoLimit;
    settings.Rules.MaxSequence = NoLimit;
    Build(settings);
    EXPECT_EQ(Narrow(GetControlText(MaxEqualSpin)), "-1");
    EXPECT_EQ(Narrow(GetControlText(MaxSequenceSpin)), "-1");
    EXPECT_EQ(state.Current.Rules.MaxEqual, NoLimit);
    EXPECT_EQ(state.Current.Rules.MaxSequence, NoLimit);

    ClickArrow(MaxEqualSpin, true);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(MaxEqualSpin)), "2");
    EXPECT_EQ(state.Current.Rules.MaxEqual, 2);
    ClickArrow(MaxSequenceSpin, false);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(MaxSequenceSpin)), "1");
    EXPECT_EQ(state.Current.Rules.MaxSequence, 1);
}

TEST_F(MainWindowTest, NoLimitFieldTakesTypedValuesInItsRange) {
    Settings settings;
    settings.Rules.MaxEqual = NoLimit;
    Build(settings);
    Type(MaxEqualSpin, u"9");
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(MaxEqualSpin)), "4");
    EXPECT_EQ(state.Current.Rules.MaxEqual, 4);
}

// ---- The captions beside the spin fields take the form of the number their field shows ----

// Counts the WM_SETTEXT messages a control receives: a caption set again with the text it shows would be redrawn.
LRESULT CALLBACK CountSetText(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR count) {
    if (message == WM_SETTEXT) {
        ++*reinterpret_cast<int*>(count);
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// A table whose forms name their category, under the Russian rule (one, few, many; "other" for no number).
class SpinCaptionForms : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (const std::u16string key : {u"chars", u"equal", u"seq", u"seconds"}) {
            SetText(state.Texts, key, key + u" other");
            SetText(state.Texts, key + u"_one", key + u" one");
            SetText(state.Texts, key + u"_few", key + u" few");
            SetText(state.Texts, key + u"_many", key + u" many");
        }
        state.Texts.Plurals = PluralRule::Russian;
    }

    static std::string Caption(std::int64_t label) { return Narrow(GetControlText(label)); }

    static std::vector<RECT> Places() {
        std::vector<RECT> places;
        for (std::int64_t control = LinkControl; control <= StrengthLine; ++control) {
            RECT place{};
            ::GetWindowRect(ControlHandle(control), &place);
            places.push_back(place);
        }
        return places;
    }
};

TEST_F(SpinCaptionForms, FollowTheNumbersReadTypedAndStepped) {
    Settings settings;
    settings.Rules.Length = 21;
    settings.Rules.MaxEqual = 1;
    settings.Rules.MaxSequence = NoLimit;
    settings.SecondsInClipboard = 22;
    Build(settings);
    EXPECT_EQ(Caption(CharactersLabel), "chars one");
    EXPECT_EQ(Caption(EqualLabel), "equal one");
    EXPECT_EQ(Caption(SequenceLabel), "seq other") << "-1 shows no number";
    EXPECT_EQ(Caption(SecondsLabel), "seconds few");
    const std::vector<RECT> places = Places();
    int setTexts = 0;
    ASSERT_TRUE(
        ::SetWindowSubclass(ControlHandle(CharactersLabel), CountSetText, 1, reinterpret_cast<DWORD_PTR>(&setTexts)));

    Type(LengthSpin, u"22");
    EXPECT_EQ(Caption(CharactersLabel), "chars few");
    Type(LengthSpin, u"23");
    EXPECT_EQ(Caption(CharactersLabel), "chars few");
    EXPECT_EQ(setTexts, 1) << "a caption whose form stays is not set again";
    Type(LengthSpin, u"25");
    EXPECT_EQ(Caption(CharactersLabel), "chars many");
    Type(LengthSpin, u"4");
    EXPECT_EQ(Caption(CharactersLabel), "chars few");
    Type(LengthSpin, u"");
    EXPECT_EQ(Caption(CharactersLabel), "chars other") << "an empty field shows no number";
    ::RemoveWindowSubclass(ControlHandle(CharactersLabel), CountSetText, 1);

    ClickArrow(MaxSequenceSpin, true);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(MaxSequenceSpin)), "2");
    EXPECT_EQ(Caption(SequenceLabel), "seq few");
    ClickArrow(MaxSequenceSpin, false);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Caption(SequenceLabel), "seq one");
    ClickArrow(SecondsSpin, false);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(SecondsSpin)), "21");
    EXPECT_EQ(Caption(SecondsLabel), "seconds one");
    ClickArrow(MaxEqualSpin, true);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Caption(EqualLabel), "equal few");

    const std::vector<RECT> after = Places();
    for (std::size_t control = 0; control < places.size(); ++control) {
        EXPECT_TRUE(::EqualRect(&places[control], &after[control])) << "control " << control << " moved";
    }
}

// A field the program itself changes (the length falling to the limit of the rules) takes its caption along.
TEST_F(SpinCaptionForms, FollowAChangeThatTheRulesMake) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassDigits | ClassUpper;
    settings.Rules.Length = 22;
    settings.Rules.MaxEqual = 1;
    Build(settings);
    EXPECT_EQ(Caption(CharactersLabel), "chars few");
    SetControlState(UpperBox, 0); // what the click did to the box
    HandleControlEvent(state, UpperBox, TypeClick);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(LengthSpin)), "10") << "the ten digits, each once";
    EXPECT_EQ(Caption(CharactersLabel), "chars many");
}

TEST_F(MainWindowTest, SecondsZeroFromTheFileShowFive) {
    Settings settings;
    settings.SecondsInClipboard = 0;
    Build(settings);
    EXPECT_EQ(GetControlState(SecondsSpin), 5);
    EXPECT_EQ(state.Current.SecondsInClipboard, 5);
}

} // namespace
} // namespace quorix::test
