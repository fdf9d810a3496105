#include "app/MainWindow.h"

#include "app/About.h"
#include "app/portable/StrengthLine.h"
#include "generator/RuleRanges.h"
#include "generator/Strength.h"
#include "platform/portable/TextNumber.h"
#include "platform/system/WinText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <utility>

namespace quorix {
namespace {

constexpr COLORREF LinkBlue = 0xFF0000; // red 0, green 0, blue 255
constexpr std::int64_t PasswordFont = 1;
constexpr std::int64_t ControlFont = 0;
// The copy button keeps its right edge here and is at most this wide.
constexpr int CopyButtonRight = 558;
constexpr int CopyButtonMaxWidth = 220;

struct LabelledSpin {
    std::int64_t label;
    Rect labelRect;
    const char16_t* labelKey;
    std::int64_t spin;
    Rect spinRect;
    SpinRange range;
    std::int64_t after;
    Rect afterRect;
    const char16_t* afterKey;
};

SpinRange SpinRangeOf(FieldRange range) {
    return {static_cast<int>(range.Min), static_cast<int>(range.Max)};
}

void CreateLabelledSpin(const AppState& state, const LabelledSpin& row, std::int64_t value) {
    CreateTextControl(row.label, row.labelRect, TextOf(state, row.labelKey));
    CreateSpinControl(row.spin, row.spinRect, row.range, SpinNumeric);
    CreateTextControl(row.after, row.afterRect, TextOf(state, row.afterKey));
    SetControlState(row.spin, value);
    if (value == NoLimit) {
        // "No limit" lies outside every field's range: the field shows it as it is until the user changes it, and
        // the arrows then start from the lowest value.
        SetControlText(row.spin, DecimalText(NoLimit));
    }
}

std::int64_t SelectedOption(const AppState& state) {
    return state.Current.Rules.Option == OptionRequired ? RequiredOption : AllowedOption;
}

void BuildOptions(const AppState& state) {
    CreateHyperlink(LinkControl, {575, 10, 120, 20}, CopyrightLine, LinkBlue, HyperlinkUnderline);
    SetControlColour(LinkControl, ColourText, LinkBlue);
    SetControlTooltip(LinkControl, LinkTarget(state.HelpFile));
    CreateOptionButton(RequiredOption, {20, 50, 470, 20}, TextOf(state, u"optRequired"));
    CreateOptionButton(AllowedOption, {20, 75, 370, 20}, TextOf(state, u"optAllowed"));
    SetControlState(SelectedOption(state), 1);
}

void BuildClasses(const AppState& state) {
    CreateCheckBox(DigitsBox, {20, 120, 120, 20}, TextOf(state, u"digits"));
    CreateCheckBox(UpperBox, {20, 145, 120, 20}, TextOf(state, u"upper"));
    CreateCheckBox(LowerBox, {20, 170, 120, 20}, TextOf(state, u"lower"));
    CreateCheckBox(SpecialBox, {20, 195, 145, 20}, TextOf(state, u"special"));
    CreateStringField(SpecialField, {170, 195, 210, 20}, state.Current.Rules.SpecialCharacters);
    CreateFrame(ClassFrame, {10, 100, 380, 125}, u"");
    for (std::int64_t box = DigitsBox; box <= SpecialBox; ++box) {
        if (state.Current.Rules.CharacterClasses & ClassBitOfBox(box)) {
            SetControlState(box, 1);
        }
    }
}

void BuildNumberFields(AppState& state) {
    const PasswordRules& rules = state.Current.Rules;
    CreateLabelledSpin(state,
                       {LengthLabel,
                        {20, 240, 120, 20},
                        u"length",
                        LengthSpin,
                        {140, 239, 40, 20},
                        SpinRangeOf(LengthRange),
                        CharactersLabel,
                        {190, 240, 60, 20},
                        u"chars"},
                       rules.Length);
    CreateLabelledSpin(state,
                       {MaxEqualLabel,
                        {20, 270, 60, 20},
                        u"max",
                        MaxEqualSpin,
                        {85, 269, 40, 20},
                        SpinRangeOf(MaxEqualRange),
                        EqualLabel,
                        {135, 270, 130, 20}, // wider than the English text needs: the row is empty to its right
                        u"equal"},
                       rules.MaxEqual);
    CreateLabelledSpin(state,
                       {MaxSequenceLabel,
                        {20, 300, 60, 20},
                        u"max",
                        MaxSequenceSpin,
                        {85, 299, 40, 20},
                        SpinRangeOf(MaxSequenceRange),
                        SequenceLabel,
                        {135, 300, 230, 20},
                        u"seq"},
                       rules.MaxSequence);
    // The pool was built from the loaded classes and special set; the length limit follows from it.
    ApplyRuleEdit(state, StartRuleEditing(state.Current.Rules));
}

// The copy button as wide as its text needs in the window's font, its right edge in place; again at every change of
// the screen's resolution, where the text's width does not scale exactly with the font.
void FitCopyButton() {
    int width = std::min(ControlWidth(CopyButton, WidthForText) + 20, CopyButtonMaxWidth);
    ResizeControl(CopyButton, {CopyButtonRight - width, KeepValue, width, KeepValue});
}

void BuildButtons(const AppState& state) {
    CreateTextControl(PasswordDisplay, {20, 350, 670, 22}, u"", TextBorder);
    SetControlFont(PasswordDisplay, FontHandle(PasswordFont));
    CreateButton(NewButton, {20, 400, 110, 30}, TextOf(state, u"new"), ButtonDefault);
    CreateButton(CopyButton, {418, 400, 140, 30}, TextOf(state, u"copy"), 0);
    FitCopyButton();
    DisableControl(CopyButton);
    CreateLabelledSpin(state,
                       {ForLabel,
                        {560, 405, 26, 20}, // from just after the copy button's right edge (558) to the spin
                        u"for",
                        SecondsSpin,
                        {588, 403, 40, 25},
                        SpinRangeOf(SecondsRange),
                        SecondsLabel,
                        {636, 405, 60, 20},
                        u"seconds"},
                       state.Current.SecondsInClipboard);
}

// In the empty band between the rule fields (to y 320) and the password (from y 350), as wide as the password, so
// that the longest text of a language fits. Created between the rule fields and the password, so a screen reader
// meets it in that order; being a text, it takes no focus and Tab passes it by.
void BuildStrengthLine(AppState& state) {
    CreateTextControl(StrengthLine, {20, 324, 670, 20}, u"");
    ShowStrength(state);
}

void BuildStatusAndShortcuts(const AppState& state) {
    AttachStatusBar(MainStatusBar, WindowHandle(MainWindowNumber));
    AddStatusField(KeepValue);
    ShowHelpHint(state);
    AddShortcut(MainWindowNumber, VK_UP, ShortcutUp);
    AddShortcut(MainWindowNumber, VK_DOWN, ShortcutDown);
    AddShortcut(MainWindowNumber, VK_RETURN, ShortcutReturn);
    AddShortcut(MainWindowNumber, VK_F1, ShortcutHelp);
}

// Replaces the special field's text and keeps the caret where it was, less what was taken out: characters are
// taken out where they were typed, so the caret stays after the typing instead of jumping to the start.
void ShowSpecialText(std::u16string_view text) {
    HWND field = ControlHandle(SpecialField);
    DWORD caret = 0;
    ::SendMessageW(field, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    const std::size_t before = static_cast<std::size_t>(::GetWindowTextLengthW(field));
    SetControlText(SpecialField, text);
    const std::size_t removed = before > text.size() ? before - text.size() : 0;
    const std::size_t at = std::min(caret > removed ? caret - removed : 0, text.size());
    ::SendMessageW(field, EM_SETSEL, at, at);
}

} // namespace

void ShowNumber(std::int64_t spin, std::int64_t value) {
    if (GetControlText(spin) != DecimalText(value)) {
        SetControlState(spin, value);
    }
}

std::int64_t ClassBitOfBox(std::int64_t box) {
    switch (box) {
    case DigitsBox:
        return ClassDigits;
    case UpperBox:
        return ClassUpper;
    case LowerBox:
        return ClassLower;
    case SpecialBox:
        return ClassSpecial;
    default:
        return 0;
    }
}

void FitSettingsToWindow(Settings& settings) {
    FitRulesToWindowRanges(settings.Rules);
    settings.SecondsInClipboard = SecondsRange.Clamp(settings.SecondsInClipboard);
}

bool BuildMainWindow(AppState& state) {
    FitSettingsToWindow(state.Current);
    // Hidden while its controls are made, so that they are not drawn one by one as they are created; the window
    // appears complete, in the same place, with the same focus.
    constexpr std::uint32_t flags =
        WindowFlagCaption | WindowFlagSystemMenu | WindowFlagMinimizeBox | WindowFlagCentre | WindowFlagHidden;
    if (!OpenTopWindow(MainWindowNumber, {0, 0, 710, 475}, WindowTitle, flags)) {
        return false;
    }
    MakeFont(ControlFont, u"Segoe UI", 9, FontHighQuality);
    MakeFont(PasswordFont, u"Segoe UI", 9, FontBold | FontHighQuality);
    SetControlFont(ControlsCreatedNext, FontHandle(ControlFont));
    BuildOptions(state);
    BuildClasses(state);
    BuildNumberFields(state);
    BuildStrengthLine(state);
    BuildButtons(state);
    BuildStatusAndShortcuts(state);
    BindEventHandler(DpiChangeEvent, FitCopyButton);
    ShowTopWindow(MainWindowNumber);
    FocusControl(SelectedOption(state));
    ShowKeyboardCues(MainWindowNumber);
    state.WindowBuilt = true;
    return true;
}

void ShowPassword(const AppState& state) {
    // A text control raises no events when its text is set, so the control layer's suppression is not needed.
    ::SetWindowTextW(ControlHandle(PasswordDisplay), WidePtr(state.CurrentPassword));
}

void ShowStrength(AppState& state) {
    PasswordRules next = RulesForNextPassword(state.Current.Rules, state.RuleState, GetControlText(SpecialField),
                                              GetControlText(LengthSpin));
    if (state.StrengthShownFor == next) {
        return;
    }
    SetControlText(StrengthLine, StrengthLineText(ComputeStrength(next), state.Texts));
    state.StrengthShownFor = std::move(next);
}

void ShowHelpHint(const AppState& state) {
    SetStatusText(MainStatusBar, 0, u" " + TextOf(state, u"f1"));
}

void ApplyRuleEdit(AppState& state, const RuleEdit& edit, std::int64_t classBox) {
    state.Current.Rules = edit.Rules;
    state.RuleState = edit.State;
    if (edit.LengthMaximum) {
        SetControlAttribute(LengthSpin, AttributeMaximum, *edit.LengthMaximum);
    }
    if (edit.LengthField) {
        ShowNumber(LengthSpin, *edit.LengthField);
    }
    if (edit.MaxEqualField) {
        ShowNumber(MaxEqualSpin, *edit.MaxEqualField);
    }
    if (edit.MaxSequenceField) {
        ShowNumber(MaxSequenceSpin, *edit.MaxSequenceField);
    }
    if (edit.SpecialField) {
        ShowSpecialText(*edit.SpecialField);
    }
    if (edit.RetickClass && classBox != 0) {
        SetControlState(classBox, 1);
    }
}

} // namespace quorix
