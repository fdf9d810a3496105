#include "app/MainWindow.h"

#include "app/About.h"
#include "app/MainLayout.h"
#include "app/Startup.h"
#include "app/portable/StrengthLine.h"
#include "app/portable/WordListChoice.h"
#include "generator/RuleRanges.h"
#include "generator/Strength.h"
#include "platform/portable/TextNumber.h"
#include "platform/system/WinText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/FittedText.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <utility>

namespace quorix {
namespace {

constexpr COLORREF LinkBlue = 0xFF0000; // red 0, green 0, blue 255
constexpr std::int64_t PasswordFont = 1;
constexpr std::int64_t ControlFont = 0;
// The copy button keeps the right edge of its place in the layout and is at most this wide.
constexpr int CopyButtonRight = LayoutPlace(CopyButton).x + LayoutPlace(CopyButton).w;
constexpr int CopyButtonMaxWidth = 220;

SpinRange SpinRangeOf(FieldRange range) {
    return {static_cast<int>(range.Min), static_cast<int>(range.Max)};
}

FieldRange FieldRangeOf(std::int64_t spin) {
    switch (spin) {
    case LengthSpin:
        return LengthRange;
    case MaxEqualSpin:
        return MaxEqualRange;
    case MaxSequenceSpin:
        return MaxSequenceRange;
    case WordsSpin:
        return WordsRange;
    default:
        return SecondsRange;
    }
}

void MakeControl(const AppState& state, const LayoutRow& row) {
    const std::u16string text = row.textKey != nullptr ? TextOf(state, row.textKey) : std::u16string();
    switch (row.madeAs) {
    case MadeAs::Link:
        CreateHyperlink(row.control, row.place, CopyrightLine, LinkBlue, HyperlinkUnderline);
        break;
    case MadeAs::Option:
        CreateOptionButton(row.control, row.place, text);
        break;
    case MadeAs::CheckBox:
        CreateCheckBox(row.control, row.place, text);
        break;
    case MadeAs::StringField:
        CreateStringField(row.control, row.place, text);
        break;
    case MadeAs::Frame:
        CreateFrame(row.control, row.place, text);
        break;
    case MadeAs::Label:
        CreateTextControl(row.control, row.place, text);
        break;
    case MadeAs::Display:
        CreateTextControl(row.control, row.place, text, TextBorder);
        break;
    case MadeAs::Spin:
        CreateSpinControl(row.control, row.place, SpinRangeOf(FieldRangeOf(row.control)), SpinNumeric);
        break;
    case MadeAs::DefaultButton:
        CreateButton(row.control, row.place, text, ButtonDefault);
        break;
    case MadeAs::Button:
        CreateButton(row.control, row.place, text, 0);
        break;
    case MadeAs::DropDown:
        CreateDropDown(row.control, row.place);
        break;
    }
}

void ShowSpinValue(std::int64_t spin, std::int64_t value) {
    SetControlState(spin, value);
    if (value == NoLimit) {
        // "No limit" lies outside every field's range: the field shows it as it is until the user changes it, and
        // the arrows then start from the lowest value.
        SetControlText(spin, DecimalText(NoLimit));
    }
}

std::int64_t SelectedOption(const AppState& state) {
    return state.Current.Rules.Option == OptionRequired ? RequiredOption : AllowedOption;
}

// The copy button as wide as its text needs in the window's font, its right edge in place; again at every change of
// the screen's resolution, where the text's width does not scale exactly with the font.
void FitCopyButton() {
    int width = std::min(ControlWidth(CopyButton, WidthForText) + 20, CopyButtonMaxWidth);
    ResizeControl(CopyButton, {CopyButtonRight - width, KeepValue, width, KeepValue});
}

// Fills the word mode's frame from the rules (a separator no field could hold becomes one it can). The drop-down
// holds only the name of the list in use until its lists are read: when it first needs them or the mode starts.
void FillWordModeControls(AppState& state) {
    PasswordRules& rules = state.Current.Rules;
    rules.Words = WordsRange.Clamp(rules.Words);
    rules.Separator = LeaveSeparatorField(DefaultSeparator, rules.Separator).Separator;
    SetControlState(PassphraseBox, rules.Passphrase ? 1 : 0);
    ShowSpinValue(WordsSpin, rules.Words);
    SetControlText(SeparatorField, rules.Separator);
    SetControlItems(WordListBox, {WordListInUse(rules, state.LanguageName)}, 0);
    ShowWordMode(state);
    if (rules.Passphrase) {
        ReadWordLists(state);
    }
}

// Fills the controls of the layout from the settings: the selected option, the ticked classes, the special set and
// the numbers; the pool built from the loaded classes and special set gives the length limit.
void FillControls(AppState& state) {
    SetControlColour(LinkControl, ColourText, LinkBlue);
    SetControlTooltip(LinkControl, LinkTarget(state.HelpFile));
    SetControlState(SelectedOption(state), 1);
    const PasswordRules& rules = state.Current.Rules;
    for (std::int64_t box = DigitsBox; box <= SpecialBox; ++box) {
        if (rules.CharacterClasses & ClassBitOfBox(box)) {
            SetControlState(box, 1);
        }
    }
    SetControlText(SpecialField, rules.SpecialCharacters);
    ShowSpinValue(LengthSpin, rules.Length);
    ShowSpinValue(MaxEqualSpin, rules.MaxEqual);
    ShowSpinValue(MaxSequenceSpin, rules.MaxSequence);
    ShowSpinValue(SecondsSpin, state.Current.SecondsInClipboard);
    ApplyRuleEdit(state, StartRuleEditing(state.Current.Rules));
    FillWordModeControls(state);
    SetControlFont(PasswordDisplay, FontHandle(PasswordFont));
    FitCopyButton();
    DisableControl(CopyButton);
    ShowStrength(state);
    ShowSpinCaptions(state);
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
    if (!OpenTopWindow(MainWindowNumber, MainClientArea, WindowTitle, flags)) {
        return false;
    }
    MakeFont(ControlFont, u"Segoe UI", 9, FontHighQuality);
    MakeFont(PasswordFont, u"Segoe UI", 9, FontBold | FontHighQuality);
    SetControlFont(ControlsCreatedNext, FontHandle(ControlFont));
    for (const LayoutRow& row : MainLayout) {
        MakeControl(state, row);
    }
    // The password on one line and whole at every length, in a smaller size of its font when it does not fit;
    // kept out of the control's window text, of which Windows leaves copies behind.
    MakeFittedText(PasswordDisplay);
    FillControls(state);
    BuildStatusAndShortcuts(state);
    BindEventHandler(DpiChangeEvent, FitCopyButton);
    ShowTopWindow(MainWindowNumber);
    FocusControl(SelectedOption(state));
    ShowKeyboardCues(MainWindowNumber);
    state.Baseline = SettingsFromControls(state.Current); // a value brought into range here is no change of the user's
    state.WindowBuilt = true;
    ShowWordListNotice(state);
    return true;
}

void ShowPassword(const AppState& state) {
    SetFittedText(PasswordDisplay, state.CurrentPassword);
}

void ShowStrength(AppState& state) {
    PasswordRules next = RulesForNextPassword(state.Current.Rules, state.RuleState, GetControlText(SpecialField),
                                              GetControlText(LengthSpin));
    // A passphrase's figure depends on the list too; with no usable list no passphrase can be made.
    const WordList* list = next.Passphrase ? WordListInWindow(state) : nullptr;
    std::u16string listName = list != nullptr ? list->Name : std::u16string();
    if (state.StrengthShownFor == next && state.StrengthListShownFor == listName) {
        return;
    }
    const StrengthFigure figure = !next.Passphrase  ? ComputeStrength(next)
                                  : list != nullptr ? ComputeStrength(next, *list)
                                                    : StrengthFigure{};
    SetControlText(StrengthLine, StrengthLineText(figure, state.Texts));
    state.StrengthShownFor = std::move(next);
    state.StrengthListShownFor = std::move(listName);
}

void ShowSpinCaptions(const AppState& state) {
    for (const SpinCaption& pair : SpinCaptions) {
        const std::u16string text = LookupTextFor(state.Texts, LayoutTextKey(pair.caption), GetControlText(pair.spin));
        if (GetControlText(pair.caption) != text) {
            SetControlText(pair.caption, text);
        }
    }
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
