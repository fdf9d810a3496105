/*
 * Runs the main window's event loop: WaitEvent, then DispatchEvent, until the close event.
 * Shortcuts and control events become rule edits (SelectOption, SelectClass, ChangeSpecialText and
 * the like) whose RuleEdit results ApplyRuleEdit writes into the state, and after each event the
 * strength line and spin captions are refreshed. Spin fields get their focus-lost events from
 * WatchSpinFocus, which runs on every repaint and posts TypeLostFocus for the spin that last had
 * the focus. MakeNewPassword draws from the current rules and character pool and wipes each old
 * copy of the password text.
 */
#include "app/EventLoop.h"

#include "app/About.h"
#include "app/ClipboardTransfer.h"
#include "app/MainWindow.h"
#include "generator/Generator.h"
#include "generator/Passphrase.h"
#include "platform/portable/TextNumber.h"
#include "platform/portable/Wipe.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Shell.h"
#include "platform/win32/Window.h"
#include "settings/SettingsFile.h"

#include <algorithm>

namespace quorix {
namespace {

// Up and Down move between the two options, and only when one of them has the focus.
void MoveBetweenOptions(AppState& state, std::int64_t from, std::int64_t to) {
    // With the focus anywhere else the key changes nothing here, though HandleShortcut still
    // refreshes the strength line and captions afterwards.
    if (FocusedControl() != from) {
        return;
    }
    // State 1 checks the target option. The rule edit records OptionRequired when the target is
    // RequiredOption and OptionAllowed otherwise.
    SetControlState(to, 1);
    FocusControl(to);
    ApplyRuleEdit(state, SelectOption(state.Current.Rules, state.RuleState,
                                      to == RequiredOption ? OptionRequired : OptionAllowed));
}

void PressReturn() {
    // On the copy button, Return posts a copy click instead of making a password, so the password
    // just copied stays the current one.
    if (FocusedControl() == CopyButton) {
        PostAppEvent(ControlEvent, MainWindowNumber, CopyButton, TypeClick);
        return;
    }
    // The focus moves first: a special set being edited is taken over (its focus-lost event comes at once)
    // before the posted click makes the password.
    FocusControl(NewButton);
    PostAppEvent(ControlEvent, MainWindowNumber, NewButton, TypeClick);
}

void OpenHelp(const AppState& state) {
    // A result of 0 counts as failure, and the box shows the errHelp text followed by the help
    // file's path on a new line.
    if (OpenWithAssociatedProgram(state.HelpFile) == 0) {
        ShowBoxWithTitle(state, TextOf(state, u"errHelp") + u"\n" + state.HelpFile, MB_ICONERROR);
    }
}

void ClickClassBox(AppState& state, std::int64_t box) {
    // The box's state after the click decides: 1 adds the class bit and anything else removes it.
    // The special and length texts are read from the fields as they stand, and the box is passed
    // on to ApplyRuleEdit.
    std::int64_t bit = ClassBitOfBox(box);
    std::u16string special = GetControlText(SpecialField);
    std::u16string length = GetControlText(LengthSpin);
    const PasswordRules& rules = state.Current.Rules;
    RuleEdit edit = GetControlState(box) == 1 ? SelectClass(rules, state.RuleState, bit, special, length)
                                              : DeselectClass(rules, state.RuleState, bit, special, length);
    ApplyRuleEdit(state, edit, box);
}

void LeaveSecondsField(AppState& state) {
    // The typed text is parsed and clamped into SecondsRange, then written back so the field shows
    // exactly the value that was kept.
    const std::int64_t seconds = SecondsRange.Clamp(TextToInteger(GetControlText(SecondsSpin)));
    state.Current.SecondsInClipboard = seconds;
    ShowNumber(SecondsSpin, seconds);
}

void LeaveLength(AppState& state) {
    ApplyRuleEdit(state, LeaveLengthField(state.Current.Rules, state.RuleState, GetControlText(LengthSpin)));
    // The field is rewritten with the length the rules ended with, which can differ from what was
    // typed once the edit has brought it into range.
    ShowNumber(LengthSpin, state.Current.Rules.Length);
}

void HandleSpecialField(AppState& state, std::int64_t type) {
    const PasswordRules& rules = state.Current.Rules;
    // A change passes only the special text. On focus loss the length field's text is passed as
    // well, and other event types are ignored.
    if (type == TypeChange) {
        ApplyRuleEdit(state, ChangeSpecialText(rules, state.RuleState, GetControlText(SpecialField)));
    } else if (type == TypeLostFocus) {
        ApplyRuleEdit(
            state, LeaveSpecialField(rules, state.RuleState, GetControlText(SpecialField), GetControlText(LengthSpin)));
    }
}

void HandleSpinField(AppState& state, std::int64_t spin, std::int64_t type) {
    const PasswordRules& rules = state.Current.Rules;
    // Length and seconds are taken only when the focus leaves them, through the events
    // WatchSpinFocus posts. The two limits are taken on every change, and any other pairing of
    // spin and type does nothing.
    if (spin == LengthSpin && type == TypeLostFocus) {
        LeaveLength(state);
    } else if (spin == MaxEqualSpin && type == TypeChange) {
        ApplyRuleEdit(state, ChangeMaxEqual(rules, state.RuleState, GetControlText(MaxEqualSpin)));
    } else if (spin == MaxSequenceSpin && type == TypeChange) {
        ApplyRuleEdit(state, ChangeMaxSequence(rules, state.RuleState, GetControlText(MaxSequenceSpin)));
    } else if (spin == SecondsSpin && type == TypeLostFocus) {
        LeaveSecondsField(state);
    }
}

} // namespace

void RunEventLoop(AppState& state) {
    for (;;) {
        int kind = WaitEvent();
        if (!DispatchEvent(state, kind, CurrentEvent())) {
            return;
        }
    }
}

bool DispatchEvent(AppState& state, int kind, const Event& event) {
    switch (kind) {
    case ShortcutEvent:
        HandleShortcut(state, event.Object);
        return true;
    case ControlEvent:
        HandleControlEvent(state, event.Object, event.Type);
        return true;
    case CloseEvent:
        // Returning false makes RunEventLoop return; every other kind keeps the loop going.
        return false;
    default:
        return true; // repaint and timer events were handled when raised; other kinds are not used
    }
}

void HandleShortcut(AppState& state, std::int64_t item) {
    switch (item) {
    case ShortcutUp:
        MoveBetweenOptions(state, AllowedOption, RequiredOption);
        break;
    case ShortcutDown:
        MoveBetweenOptions(state, RequiredOption, AllowedOption);
        break;
    case ShortcutReturn:
        PressReturn();
        break;
    case ShortcutHelp:
        OpenHelp(state);
        break;
    default:
        break;
    }
    ShowStrength(state);
    ShowSpinCaptions(state);
}

void HandleControlEvent(AppState& state, std::int64_t control, std::int64_t type) {
    switch (control) {
    case LinkControl:
        // LinkTarget returns the help file unchanged, so the link opens the same page as F1, but
        // without OpenHelp's error box.
        OpenWithAssociatedProgram(LinkTarget(state.HelpFile)); // a failure is not reported
        break;
    case RequiredOption:
    case AllowedOption:
        ApplyRuleEdit(state, SelectOption(state.Current.Rules, state.RuleState,
                                          control == RequiredOption ? OptionRequired : OptionAllowed));
        break;
    case DigitsBox:
    case UpperBox:
    case LowerBox:
    case SpecialBox:
        ClickClassBox(state, control);
        break;
    case SpecialField:
        HandleSpecialField(state, type);
        break;
    case LengthSpin:
    case MaxEqualSpin:
    case MaxSequenceSpin:
    case SecondsSpin:
        HandleSpinField(state, control, type);
        break;
    case PassphraseBox:
    case WordsSpin:
    case SeparatorField:
    case WordListBox:
        HandleWordModeEvent(state, control, type);
        break;
    case NewButton:
        MakeNewPassword(state);
        break;
    case CopyButton:
        TransferPassword(state);
        break;
    default:
        break;
    }
    // Every event of a rule field (a keystroke in the length field too) may change the next password's rules, and
    // the number a caption stands beside.
    ShowStrength(state);
    ShowSpinCaptions(state);
    ShowWordListNotice(state); // about lists this event read
}

void MakeNewPassword(AppState& state) {
    // The mode is read from the option control, not from Current.Rules. For passphrases it goes
    // into a copy of the rules, so the settings themselves are left untouched.
    std::int64_t mode = GetControlState(RequiredOption) == 1 ? OptionRequired : OptionAllowed;
    RandomSource& random = RandomOf(state);
    GeneratedPassword made;
    if (state.Current.Rules.Passphrase) {
        const WordList* list = WordListInWindow(state);
        // With no usable list, ShowNoWordList informs the user and the earlier password and the
        // copy button's state are kept.
        if (list == nullptr) {
            ShowNoWordList(state);
            return; // no passphrase without a list: the password shown stays
        }
        PasswordRules rules = state.Current.Rules;
        rules.Option = mode;
        made = GeneratePassphrase(rules, *list, random);
    } else {
        made = GeneratePassword(mode, state.Current.Rules, state.RuleState.CharacterPool, random);
    }
    // The bytes left in the block would be the next passwords: none stays in memory while the window waits.
    random.WipeBlock();
    // The old text is wiped before the assign and made.Text after it, so the new password is left
    // only in CurrentPassword.
    Wipe(state.CurrentPassword);
    state.CurrentPassword.assign(made.Text);
    Wipe(made.Text);
    ShowPassword(state);
    if (made.Status == GenerationStatus::RandomFailure) {
        // Nothing to show and nothing to copy; no password is made from a weaker source.
        DisableControl(CopyButton);
        ShowBoxWithTitle(state, RandomFailureText, MB_ICONERROR);
        return;
    }
    EnableControl(CopyButton);
}

void WatchSpinFocus(AppState& state) {
    std::int64_t focused = FocusedControl();
    std::int64_t last = state.LastFocusedControl;
    // -1 is the starting value, so the first run only records the focus. Example: the focus moves
    // from LengthSpin to NewButton, so one TypeLostFocus for LengthSpin is posted, which
    // HandleSpinField passes to LeaveLength.
    if (focused != last && last != -1 && ControlKind(last) == KindSpin) {
        PostAppEvent(ControlEvent, CurrentEvent().Window, last, TypeLostFocus);
    }
    state.LastFocusedControl = focused;
}

void BindSpinFocusWatch() {
    // The handler takes no arguments, so it reaches the record through App().
    BindEventHandler(RepaintEvent, [] { WatchSpinFocus(App()); });
}

} // namespace quorix
