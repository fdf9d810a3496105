// The main window as built from the settings: texts, states, ranges, the copy button's place, the status line.
#include "AppTestSupport.h"

#include "app/About.h"
#include "tests/common/TestNames.h"

#include <commctrl.h>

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
        TextCase{"Seconds", SecondsSpin, u"10"}, TextCase{"SecondsLabel", SecondsLabel, u"seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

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

struct PlaceCase {
    const char* name;
    std::int64_t control;
    UnitRect place;
};

// A control's rectangle in units; a spin control's edit and arrows together.
UnitRect WholePlaceOf(std::int64_t control) {
    UnitRect place = PlaceOf(ControlHandle(control));
    if (HWND arrows = SpinArrowsHandle(control)) {
        UnitRect right = PlaceOf(arrows);
        place.w = right.x + right.w - place.x;
    }
    return place;
}

class MainWindowPlaces : public MainWindowTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(MainWindowPlaces, PutEachControlAtItsPlace) {
    Build();
    const UnitRect want = GetParam().place;
    const UnitRect got = WholePlaceOf(GetParam().control);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.w, want.w);
    EXPECT_EQ(got.h, want.h);
}

// The copy button's place depends on its text: CopyButtonPlace below.
INSTANTIATE_TEST_SUITE_P(
    Controls, MainWindowPlaces,
    testing::Values(
        PlaceCase{"Link", LinkControl, {575, 10, 120, 20}}, PlaceCase{"Required", RequiredOption, {20, 50, 470, 20}},
        PlaceCase{"Allowed", AllowedOption, {20, 75, 370, 20}}, PlaceCase{"Digits", DigitsBox, {20, 120, 120, 20}},
        PlaceCase{"Upper", UpperBox, {20, 145, 120, 20}}, PlaceCase{"Lower", LowerBox, {20, 170, 120, 20}},
        PlaceCase{"Special", SpecialBox, {20, 195, 145, 20}},
        PlaceCase{"SpecialSet", SpecialField, {170, 195, 210, 20}}, PlaceCase{"Frame", ClassFrame, {10, 100, 380, 125}},
        PlaceCase{"LengthLabel", LengthLabel, {20, 240, 120, 20}}, PlaceCase{"Length", LengthSpin, {140, 239, 40, 20}},
        PlaceCase{"Characters", CharactersLabel, {190, 240, 60, 20}},
        PlaceCase{"MaxEqualLabel", MaxEqualLabel, {20, 270, 60, 20}},
        PlaceCase{"MaxEqual", MaxEqualSpin, {85, 269, 40, 20}}, PlaceCase{"Equal", EqualLabel, {135, 270, 130, 20}},
        PlaceCase{"MaxSequenceLabel", MaxSequenceLabel, {20, 300, 60, 20}},
        PlaceCase{"MaxSequence", MaxSequenceSpin, {85, 299, 40, 20}},
        PlaceCase{"Sequence", SequenceLabel, {135, 300, 230, 20}},
        PlaceCase{"Password", PasswordDisplay, {20, 350, 670, 22}}, PlaceCase{"New", NewButton, {20, 400, 110, 30}},
        PlaceCase{"For", ForLabel, {560, 405, 26, 20}}, PlaceCase{"Seconds", SecondsSpin, {588, 403, 40, 25}},
        PlaceCase{"SecondsLabel", SecondsLabel, {636, 405, 60, 20}},
        PlaceCase{"Strength", StrengthLine, {20, 324, 670, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the window's children is the order of creation, which is also the order Tab follows: the class
// boxes and their field come before the frame around them, each spin's edit before its arrows, the strength line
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
    const std::vector<LONG_PTR> expected{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 10, 11, 12, 13,
                                         13, 14, 15, 16, 16, 17, 24, 18, 19, 20, 21, 22, 22, 23, -1};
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
    for (std::int64_t control = LinkControl; control <= StrengthLine; ++control) {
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
    UnitRect place = PlaceOf(ControlHandle(CopyButton));
    EXPECT_NEAR(place.x + place.w, 558, 1);
    EXPECT_EQ(place.y, 400);
    EXPECT_EQ(place.h, 30);
    if (GetParam().widest) {
        EXPECT_EQ(place.w, 220);
        EXPECT_EQ(place.x, 338);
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
    [](const auto& info) { return std::string(info.param.name); });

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

const std::u16string kSpecial = DefaultSpecialSet;

INSTANTIATE_TEST_SUITE_P(
    Cases, FitSettings,
    testing::Values(
        FitCase{"DefaultsStay", {1, 15, kSpecial, 12, 4, 3}, 10, {1, 15, kSpecial, 12, 4, 3}, 10},
        FitCase{"NoLimitsStay", {1, 15, kSpecial, 12, -1, -1}, 10, {1, 15, kSpecial, 12, -1, -1}, 10},
        FitCase{"OptionFiveIsAllowed", {5, 15, kSpecial, 12, 4, 3}, 10, {2, 15, kSpecial, 12, 4, 3}, 10},
        FitCase{"TooShort", {1, 15, kSpecial, 2, 4, 3}, 10, {1, 15, kSpecial, 4, 4, 3}, 10},
        FitCase{"EqualZeroAndSequenceSeven", {1, 15, kSpecial, 12, 0, 7}, 10, {1, 15, kSpecial, 12, 1, 3}, 10},
        FitCase{"EqualNineSequenceMinusFive", {1, 15, kSpecial, 12, 9, -5}, 10, {1, 15, kSpecial, 12, 4, 1}, 10},
        FitCase{"NoClassGetsAllClasses", {1, 0, kSpecial, 12, 4, 3}, 10, {1, 15, kSpecial, 12, 4, 3}, 10},
        FitCase{"OnlyUnknownBitsGetAllClasses", {1, 48, kSpecial, 12, 4, 3}, 10, {1, 15, kSpecial, 12, 4, 3}, 10},
        FitCase{"UnknownBitBesideAClassStays", {1, 17, kSpecial, 12, 4, 3}, 10, {1, 17, kSpecial, 12, 4, 3}, 10},
        FitCase{"SecondsZero", {1, 15, kSpecial, 12, 4, 3}, 0, {1, 15, kSpecial, 12, 4, 3}, 5},
        FitCase{"SecondsHundred", {1, 15, kSpecial, 12, 4, 3}, 100, {1, 15, kSpecial, 12, 4, 3}, 60}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(MainWindowTest, SecondsZeroFromTheFileShowFive) {
    Settings settings;
    settings.SecondsInClipboard = 0;
    Build(settings);
    EXPECT_EQ(GetControlState(SecondsSpin), 5);
    EXPECT_EQ(state.Current.SecondsInClipboard, 5);
}

} // namespace
} // namespace quorix::test
