// The word mode in the main window: the frame right of the class boxes, the word lists behind its drop-down, and
// what ticking its box changes in the rest of the window.
#include "app/MainWindow.h"
#include "app/portable/WordListChoice.h"
#include "generator/RuleRanges.h"
#include "i18n/FormatText.h"
#include "platform/win32/Controls.h"

#include <algorithm>

namespace quorix {
namespace {

// Tests can set state.ListCalls to supply their own word-list calls; when it is null, the system
// calls are used.
const WordListCalls& CallsOf(const AppState& state) {
    return state.ListCalls != nullptr ? *state.ListCalls : SystemWordListCalls();
}

SettingsLocation LocationOf(const AppState& state) {
    return {state.SettingsInProgramFolder, state.SettingsFolder, state.SettingsFile};
}

std::u16string ListInUseName(const AppState& state) {
    return WordListInUse(state.Current.Rules, state.LanguageName);
}

void SetEnabled(std::int64_t control, bool enabled) {
    enabled ? EnableControl(control) : DisableControl(control);
}

// The separator field shows `text` with the caret at its end (what was taken out was just typed).
void ShowSeparatorText(std::u16string_view text) {
    // Start and end of the selection are both the text's length, so the caret sits after the last
    // character with nothing selected.
    SetControlText(SeparatorField, text);
    const auto end = static_cast<WPARAM>(text.size());
    ::SendMessageW(ControlHandle(SeparatorField), EM_SETSEL, end, static_cast<LPARAM>(end));
}

void HandleWordsSpin(AppState& state, std::int64_t type) {
    PasswordRules& rules = state.Current.Rules;
    // Each change stores what WordsFromField reads from the spin; leaving the spin writes that
    // stored number back, so the field ends up showing the count in use.
    if (type == TypeLostFocus) {
        ShowNumber(WordsSpin, rules.Words);
    } else if (type == TypeChange) {
        rules.Words = WordsFromField(GetControlText(WordsSpin));
    }
}

void HandleSeparatorField(AppState& state, std::int64_t type) {
    // Only typing and leaving the field affect the separator; other event types are ignored.
    if (type != TypeChange && type != TypeLostFocus) {
        return;
    }
    std::u16string& separator = state.Current.Rules.Separator;
    const std::u16string text = GetControlText(SeparatorField);
    // Both calls return the new separator and, only when the field must show something else, the
    // text for it; otherwise the field is left as typed.
    SeparatorEdit edit =
        type == TypeChange ? ChangeSeparatorText(separator, text) : LeaveSeparatorField(separator, text);
    separator = std::move(edit.Separator);
    if (edit.Field) {
        ShowSeparatorText(*edit.Field);
    }
}

void HandleWordListBox(AppState& state, std::int64_t type) {
    if (type == TypeFocus || type == TypeOpen) {
        // The drop-down is filled only when the user is about to use it. ReadWordLists does its
        // work on the first call only.
        ReadWordLists(state); // the drop-down needs its items now
    } else if (type == TypeChange) {
        // The user's choice is kept by name; the list in use already (the language's default) stays unnamed.
        const std::u16string chosen = GetControlText(WordListBox);
        // An empty text is ignored, and so is choosing the list that is already in use.
        if (!chosen.empty() && chosen != ListInUseName(state)) {
            state.Current.Rules.WordList = chosen;
        }
    }
}

} // namespace

void ShowWordMode(const AppState& state) {
    const bool on = state.Current.Rules.Passphrase;
    // While word mode is on, the character-class controls are disabled; turning it off enables
    // them again.
    for (const std::int64_t control : CharacterRuleControls) {
        SetEnabled(control, !on);
    }
}

void ReadWordLists(AppState& state) {
    // The flag is set before the folders are searched, so later calls return at once.
    if (state.WordListsRead) {
        return;
    }
    state.WordListsRead = true;
    const std::vector<std::u16string> folders = WordListFolders(state.ProgramFolder, LocationOf(state));
    state.WordLists = FindWordLists(folders, CallsOf(state));
    const WordListOffer offer = OfferWordLists(state.WordLists, state.Current.Rules, state.LanguageName);
    SetControlItems(WordListBox, offer.Names, offer.Chosen);
    // The first folder from WordListFolders is the one named in the notice; it is an empty text
    // when no folders are found.
    const std::u16string programFolder = folders.empty() ? std::u16string() : folders.front();
    // The notice is only stored here; ShowWordListNotice shows it later.
    state.WordListNotice = WordListNotice(state.WordLists, offer, ListInUseName(state), programFolder, state.Texts);
}

const WordList* WordListInWindow(AppState& state) {
    ReadWordLists(state);
    // The list is looked up by the drop-down's current text. The result is null when
    // FindUsableList finds no usable list of that name.
    const FoundWordList* found = FindUsableList(state.WordLists, GetControlText(WordListBox));
    return found != nullptr ? &found->Reading.List : nullptr;
}

void ShowWordListNotice(AppState& state) {
    if (state.WordListNotice.empty()) {
        return;
    }
    // The notice is taken out and cleared before the box opens. So it is shown once, and a call
    // made while the box is open finds it empty.
    const std::u16string notice = std::move(state.WordListNotice);
    state.WordListNotice.clear();
    ShowBoxWithTitle(state, notice, MB_ICONWARNING);
}

void ShowNoWordList(AppState& state) {
    // A pending notice already explains why no list can be used, so it is shown in place of the
    // generic text.
    if (!state.WordListNotice.empty()) {
        ShowWordListNotice(state); // it says so already
        return;
    }
    const std::vector<std::u16string> folders = WordListFolders(state.ProgramFolder, LocationOf(state));
    const std::u16string programFolder = folders.empty() ? std::u16string() : folders.front();
    ShowBoxWithTitle(state, FormatText(TextOf(state, WordListNoneKey), programFolder), MB_ICONWARNING);
}

void HandleWordModeEvent(AppState& state, std::int64_t control, std::int64_t type) {
    switch (control) {
    case PassphraseBox:
        // A control state of 1 means the box is ticked.
        state.Current.Rules.Passphrase = GetControlState(PassphraseBox) == 1;
        ShowWordMode(state);
        if (state.Current.Rules.Passphrase) {
            ReadWordLists(state); // the mode starts: its figure needs the list
        }
        break;
    case WordsSpin:
        HandleWordsSpin(state, type);
        break;
    case SeparatorField:
        HandleSeparatorField(state, type);
        break;
    case WordListBox:
        HandleWordListBox(state, type);
        break;
    default:
        break;
    }
}

} // namespace quorix
