// The strength line of the real main window: the figure of the rules the next password would use, after every
// kind of rule change; weak rules and rules without a password in words; and the fit of every text at 96 and at
// 144 DPI, in English and in German.
#include "AppTestSupport.h"
#include "SelfAtDpi.h"
#include "StrengthExpectation.h"

#include "app/MainLayout.h"
#include "app/portable/StrengthLine.h"
#include "generator/Strength.h"
#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "platform/portable/CodePoints.h"
#include "tests/common/TestNames.h"

#include <cstdlib>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

std::string ExpectedLine(const PasswordRules& rules) {
    return ExpectedStrengthLine(rules);
}

std::string Line() {
    return Narrow(GetControlText(StrengthLine));
}

// Puts text into a field as if typed: the text, then the change event the field raises.
void TypeInto(AppState& state, std::int64_t control, std::u16string_view text) {
    SetControlText(control, text);
    HandleControlEvent(state, control, TypeChange);
}

// A click on a box or option that the user's click has already ticked or cleared.
void ClickTo(AppState& state, std::int64_t control, std::int64_t newState) {
    SetControlState(control, newState);
    HandleControlEvent(state, control, TypeClick);
}

TEST_F(MainWindowTest, StrengthLineIsARealTextShowingTheFigureOfTheDefaultRules) {
    Build();
    ASSERT_NE(ComputeStrength(PasswordRules{}).Kind, StrengthKind::NoPassword);
    EXPECT_EQ(Line(), ExpectedLine(PasswordRules{}));
    // A screen reader reads a static control's own window text; nothing is painted over it.
    HWND line = ControlHandle(StrengthLine);
    wchar_t name[16] = {};
    ::GetClassNameW(line, name, 16);
    EXPECT_STREQ(name, L"Static");
    EXPECT_TRUE(::IsWindowVisible(line));
    EXPECT_EQ(ControlKind(StrengthLine), KindText);
    EXPECT_EQ(::GetWindowLongW(line, GWL_STYLE) & SS_TYPEMASK, SS_LEFT);
    EXPECT_FALSE(::GetWindowLongW(line, GWL_STYLE) & WS_TABSTOP);
}

struct ChangeCase {
    const char* name;
    PasswordRules loaded;
    void (*change)(AppState&);
    PasswordRules next; // the rules the next password uses after the change
};

class StrengthLineChanges : public MainWindowTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(StrengthLineChanges, FollowTheRulesOfTheNextPassword) {
    const ChangeCase& c = GetParam();
    Settings settings;
    settings.Rules = c.loaded;
    Build(settings);
    ASSERT_EQ(Line(), ExpectedLine(c.loaded));
    c.change(state);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Line(), ExpectedLine(c.next));
    // Where a change leaves the figure as it was, the text alone would not show a missed update: the line must
    // also have been worked out for the new rules.
    EXPECT_EQ(state.StrengthShownFor, c.next);
}

constexpr std::int64_t NoLower = ClassDigits | ClassUpper | ClassSpecial;

// A settings file's special set of 30,000 password characters, in the order of their codes from U+4E00 (the
// unassigned codes between them are left out, as the window would take them out). With every class, length 80,
// MaxEqual 4 and no run limit the strength figure's exact chain is past the step budget: the line shows the cheaper
// bound, the figure of the strength module's one entry point; at MaxEqual 3 the chain fits again.
std::u16string ThirtyThousandSpecial() {
    std::u16string s;
    for (char16_t c = 0x4E00; s.size() < 30000; ++c) {
        if (!IsLeftOut(c)) {
            s.push_back(c);
        }
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StrengthLineChanges,
    testing::Values(
        ChangeCase{"ClassCleared", {}, [](AppState& s) { ClickTo(s, LowerBox, 0); }, {.CharacterClasses = NoLower}},
        ChangeCase{"ClassTicked",
                   {.CharacterClasses = ClassDigits},
                   [](AppState& s) { ClickTo(s, UpperBox, 1); },
                   {.CharacterClasses = ClassDigits | ClassUpper}},
        ChangeCase{"SpecialSetTyped",
                   {},
                   [](AppState& s) { TypeInto(s, SpecialField, u"+-*/"); },
                   {.SpecialCharacters = u"+-*/"}},
        ChangeCase{"LengthTyped", {}, [](AppState& s) { TypeInto(s, LengthSpin, u"20"); }, {.Length = 20}},
        ChangeCase{"LengthTypedAboveTheLimit",
                   {.CharacterClasses = ClassDigits, .Length = 8, .MaxEqual = 1},
                   [](AppState& s) { TypeInto(s, LengthSpin, u"15"); },
                   {.CharacterClasses = ClassDigits, .Length = 10, .MaxEqual = 1}},
        ChangeCase{"MaxEqual", {}, [](AppState& s) { TypeInto(s, MaxEqualSpin, u"1"); }, {.MaxEqual = 1}},
        ChangeCase{"MaxEqualLowersTheLimit",
                   {.CharacterClasses = ClassDigits, .Length = 15, .MaxEqual = 2},
                   [](AppState& s) { TypeInto(s, MaxEqualSpin, u"1"); },
                   {.CharacterClasses = ClassDigits, .Length = 10, .MaxEqual = 1}},
        ChangeCase{"MaxSequence", {}, [](AppState& s) { TypeInto(s, MaxSequenceSpin, u"1"); }, {.MaxSequence = 1}},
        ChangeCase{"MaxEqualWithAHugeSpecialSet",
                   {.Option = OptionAllowed,
                    .SpecialCharacters = ThirtyThousandSpecial(),
                    .Length = 80,
                    .MaxSequence = NoLimit},
                   [](AppState& s) { TypeInto(s, MaxEqualSpin, u"3"); },
                   {.Option = OptionAllowed,
                    .SpecialCharacters = ThirtyThousandSpecial(),
                    .Length = 80,
                    .MaxEqual = 3,
                    .MaxSequence = NoLimit}},
        ChangeCase{"ModeByClick",
                   {},
                   [](AppState& s) {
                       SetControlState(RequiredOption, 0);
                       ClickTo(s, AllowedOption, 1);
                   },
                   {.Option = OptionAllowed}},
        ChangeCase{"ModeByKey",
                   {},
                   [](AppState& s) {
                       FocusControl(RequiredOption);
                       HandleShortcut(s, ShortcutDown);
                   },
                   {.Option = OptionAllowed}}),
    RowName{});

// The special set counts as typed, before the field is left and the pool is rebuilt; a set that repeats a
// character gives a rough figure, said in words.
TEST_F(MainWindowTest, StrengthLineTakesTheSpecialSetAsTypedBeforeTheFieldIsLeft) {
    Build();
    FocusControl(SpecialField);
    ASSERT_TRUE(PumpEvents(state));
    TypeInto(state, SpecialField, u"!!!!");
    const PasswordRules typed{.SpecialCharacters = u"!!!!"};
    ASSERT_EQ(ComputeStrength(typed).Kind, StrengthKind::Rough);
    EXPECT_EQ(state.RuleState.CharacterPool.size(), 81u); // the pool waits for the field to be left
    EXPECT_EQ(Line(), ExpectedLine(typed));
    EXPECT_NE(Line().find("(rough"), std::string::npos) << Line();

    FocusControl(NewButton);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(state.RuleState.CharacterPool.size(), 63u); // digits, capitals, lowercase and "!!!!"
    EXPECT_EQ(Line(), ExpectedLine(typed));
}

// The length counts as leaving the field would set it, while it is still being typed.
TEST_F(MainWindowTest, StrengthLineTakesTheLengthAsLeavingTheFieldWouldSetIt) {
    Build();
    FocusControl(LengthSpin);
    ASSERT_TRUE(PumpEvents(state));
    TypeInto(state, LengthSpin, u"2");
    EXPECT_EQ(state.Current.Rules.Length, 12); // not taken over until the field is left
    EXPECT_EQ(Line(), ExpectedLine({.Length = 4}));
    TypeInto(state, LengthSpin, u"");
    EXPECT_EQ(Line(), ExpectedLine({.Length = 4}));
    TypeInto(state, LengthSpin, u"99");
    EXPECT_EQ(Line(), ExpectedLine({.Length = 80}));

    FocusControl(NewButton);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(state.Current.Rules.Length, 80);
    EXPECT_EQ(Line(), ExpectedLine({.Length = 80}));
}

TEST_F(MainWindowTest, StrengthLineMarksWeakRulesInWords) {
    const PasswordRules strong{.CharacterClasses = ClassDigits, .Length = 20};
    const PasswordRules weak{.CharacterClasses = ClassDigits, .Length = 8};
    ASSERT_GE(ComputeStrength(strong).MinEntropyBits, 40);
    ASSERT_LT(ComputeStrength(weak).MinEntropyBits, 40);
    ASSERT_NE(ComputeStrength(weak).Kind, StrengthKind::NoPassword);
    Settings settings;
    settings.Rules = strong;
    Build(settings);
    EXPECT_EQ(Line(), ExpectedLine(strong));
    EXPECT_EQ(Line().find("weak"), std::string::npos) << Line();

    TypeInto(state, LengthSpin, u"8");
    EXPECT_EQ(Line(), ExpectedLine(weak));
    EXPECT_TRUE(Line().ends_with(" bits (weak)")) << Line();
}

TEST_F(MainWindowTest, StrengthLineSaysWhenTheRulesMakeNoPassword) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassSpecial;
    Build(settings);
    TypeInto(state, SpecialField, u""); // the first edit keeps even an empty set
    ASSERT_EQ(ComputeStrength({.CharacterClasses = ClassSpecial, .SpecialCharacters = u""}).Kind,
              StrengthKind::NoPassword);
    EXPECT_EQ(Line(), "Strength: no password possible with these rules");

    TypeInto(state, SpecialField, u"+-*/");
    const PasswordRules again{.CharacterClasses = ClassSpecial, .SpecialCharacters = u"+-*/"};
    ASSERT_NE(ComputeStrength(again).Kind, StrengthKind::NoPassword);
    EXPECT_EQ(Line(), ExpectedLine(again));
}

// --- Fit ---

std::u16string ShippedLanguageFile(const char* name) {
    // Under Wine the Unix root is drive Z:.
    const std::string path = std::string("Z:" QUORIX_SOURCE_DIR "/lang/") + name + ".lng";
    return std::u16string(path.begin(), path.end());
}

struct FitLanguage {
    const char* name;
    const char* file; // a shipped language file; nullptr for the built-in English texts
};

// The environment variable through which the 144-DPI run tells its child what resolution to expect.
constexpr char ExpectedDpiVariable[] = "QUORIX_EXPECTED_DPI";

class StrengthLineFit : public MainWindowTest, public testing::WithParamInterface<FitLanguage> {};

// Each text of the line, with the widest four-digit number, stays on one line inside the control, and the control
// lies in the window's client area, above the status bar, without touching any other control.
TEST_P(StrengthLineFit, EveryTextFitsOnOneLineAndTouchesNoOtherControl) {
    if (const char* dpi = std::getenv(ExpectedDpiVariable)) {
        ASSERT_EQ(ScreenDpiY(), std::atoi(dpi)) << "the parent test sets this resolution for this process";
    }
    if (GetParam().file) {
        Clear(state.Texts);
        ASSERT_EQ(LoadLanguage(state.Texts, ShippedLanguageFile(GetParam().file)), LanguageLoadResult::Loaded);
    }
    Build();
    HWND line = ControlHandle(StrengthLine);
    RECT client{};
    ::GetClientRect(line, &client);
    HDC dc = ::GetDC(line);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(line, WM_GETFONT, 0, 0)));
    for (const char16_t* key :
         {StrengthKey, StrengthWeakKey, StrengthRoughKey, StrengthRoughWeakKey, StrengthNoneKey}) {
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            const std::u16string text = FormatText(LookupText(state.Texts, key), std::u16string(4, digit));
            SCOPED_TRACE(Narrow(text));
            ASSERT_FALSE(text.empty());
            ASSERT_NE(text, TextNotFound);
            const std::wstring wide(text.begin(), text.end());
            // Measured the way the static control lays out its text: words wrap at the control's width.
            RECT needed = client;
            ::DrawTextW(dc, wide.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
            EXPECT_LE(needed.right, client.right);
            EXPECT_LE(needed.bottom, client.bottom);
        }
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(line, dc);

    RECT place{};
    ::GetWindowRect(line, &place);
    ::MapWindowPoints(HWND_DESKTOP, WindowHandle(MainWindowNumber), reinterpret_cast<POINT*>(&place), 2);
    // The window's client area as laid out (710 x 475 units). At 144 DPI it is 1065 pixels wide, wider than the
    // test display's 1024 pixels, and a window is made no wider than the screen: its actual client area is then
    // narrower than the layout (so is it on Windows with such a screen).
    const RECT window{0, 0, ToPixelsX(MainClientArea.w), ToPixelsY(MainClientArea.h)};
    RECT inside{};
    ::IntersectRect(&inside, &place, &window);
    EXPECT_TRUE(::EqualRect(&inside, &place));
    for (HWND other = ::GetWindow(WindowHandle(MainWindowNumber), GW_CHILD); other;
         other = ::GetWindow(other, GW_HWNDNEXT)) {
        if (other == line) {
            continue;
        }
        RECT rect{};
        ::GetWindowRect(other, &rect);
        ::MapWindowPoints(HWND_DESKTOP, WindowHandle(MainWindowNumber), reinterpret_cast<POINT*>(&rect), 2);
        RECT common{};
        EXPECT_FALSE(::IntersectRect(&common, &rect, &place)) << "control " << ::GetWindowLongPtrW(other, GWLP_ID);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, StrengthLineFit,
                         testing::Values(FitLanguage{"English", nullptr}, FitLanguage{"German", "Deutsch"}), RowName{});

// The same checks in a new process of this program started at 144 DPI, which Windows reads when a process starts.
// Runs alone (RUN_SERIAL): every program started meanwhile would get 144 DPI too.
TEST(StrengthLineFitAtHighDpi, EveryTextFitsAt144Dpi) {
    const std::optional<RunAtDpi> run = RunTestsAtDpi(144, ExpectedDpiVariable, L"Languages/StrengthLineFit.*", 90000);
    ASSERT_TRUE(run.has_value()) << "the child at 144 DPI did not start, did not end or wrote no report";
    EXPECT_EQ(run->exitCode, 0u);
    EXPECT_EQ(run->tests, 2) << "both languages run";
    EXPECT_EQ(run->failures, 0);
}

} // namespace
} // namespace quorix::test
