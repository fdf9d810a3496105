#pragma once
// The program's one window: its 33 numbered controls, the status line and the keyboard shortcuts.
#include "app/AppState.h"
#include "app/portable/EditRules.h"
#include "generator/WordList.h"

#include <cstdint>

namespace quorix {

// The main window, its status bar and the countdown timer.
inline constexpr std::int64_t MainWindowNumber = 0;
inline constexpr std::int64_t MainStatusBar = 0;
inline constexpr std::int64_t CountdownTimer = 0;

// Control numbers; events name their source by these.
enum MainControl : std::int64_t {
    LinkControl = 0,
    RequiredOption = 1,
    AllowedOption = 2,
    DigitsBox = 3,
    UpperBox = 4,
    LowerBox = 5,
    SpecialBox = 6,
    SpecialField = 7,
    ClassFrame = 8,
    LengthLabel = 9,
    LengthSpin = 10,
    CharactersLabel = 11,
    MaxEqualLabel = 12,
    MaxEqualSpin = 13,
    EqualLabel = 14,
    MaxSequenceLabel = 15,
    MaxSequenceSpin = 16,
    SequenceLabel = 17,
    PasswordDisplay = 18,
    NewButton = 19,
    CopyButton = 20,
    ForLabel = 21,
    SecondsSpin = 22,
    SecondsLabel = 23,
    StrengthLine = 24, // the strength of the rules the next password would use; created after 17, before 18
    // The frame of the word mode, right of frame 8; created after 8, before 9, so Tab runs through it after frame 8.
    PassphraseBox = 25,
    WordsSpin = 26,
    WordsLabel = 27,
    SeparatorLabel = 28,
    SeparatorField = 29,
    WordListLabel = 30,
    WordListBox = 31, // a drop-down list
    PassphraseFrame = 32,
};

// The fields of the character rules, greyed while the word mode is on (their values stay).
inline constexpr std::int64_t CharacterRuleControls[] = {LengthLabel,      LengthSpin,      CharactersLabel,
                                                         MaxEqualLabel,    MaxEqualSpin,    EqualLabel,
                                                         MaxSequenceLabel, MaxSequenceSpin, SequenceLabel};

// Keyboard shortcut items.
enum MainShortcut : std::int64_t {
    ShortcutUp = 0,
    ShortcutDown = 1,
    ShortcutReturn = 2,
    ShortcutHelp = 3,
};

// Shows the number in spin field `spin` unless the field shows exactly it already, so that typing is not
// disturbed; a field left with text that is no plain number (" 12", "012", "12abc") shows the number afterwards.
void ShowNumber(std::int64_t spin, std::int64_t value);

// The class bit that each class box (3 to 6) stands for.
std::int64_t ClassBitOfBox(std::int64_t box);

// Brings loaded values that lie outside the window's ranges to the values the fields show, so that the window
// and the generator agree: Option 1 or 2, Length at least 4, MaxEqual 1 to 4 and MaxSequence 1 to 3 (except the "no
// limit" value -1, which the generator honours), seconds 5 to 60. A Length above the limit is handled by the limit.
void FitSettingsToWindow(Settings& settings);

// Opens the window and fills it from state.Current; false when the window cannot be opened. A MaxEqual or
// MaxSequence of -1 ("no limit") shows as "-1" until the field is changed.
bool BuildMainWindow(AppState& state);

// Shows the current password in the password field (a fitted text, platform/win32/FittedText.h): on one line and
// whole, held in the layer's wiped memory rather than in a window text.
void ShowPassword(const AppState& state);

// Shows the strength of the rules the next password would use (RulesForNextPassword of the fields' texts) in
// control 24; computes it only when those rules changed since it was last shown.
void ShowStrength(AppState& state);

// The word mode (app/WordModeWindow.cpp). The fields of the character rules greyed while it is on, the frame's
// fields as the rules give them.
void ShowWordMode(const AppState& state);
// Reads the lists (once), offers the usable ones in the drop-down and notes what the user must hear about them.
void ReadWordLists(AppState& state);
// The list passphrases are made from: the usable list the drop-down shows; nullptr when there is none (the lists
// are read first where they were not).
const WordList* WordListInWindow(AppState& state);
// Shows the notice about the lists read, if any, once.
void ShowWordListNotice(AppState& state);
// Tells the user that no list can be used (with the notice of the lists just read, if any) and where lists belong.
void ShowNoWordList(AppState& state);
// The events of the frame's controls: the box, the number of words, the separator and the drop-down.
void HandleWordModeEvent(AppState& state, std::int64_t control, std::int64_t type);
// The captions beside the spin fields (chars, equal, seq, seconds) in the form for the number each field shows
// (LookupTextFor): "other" while a field shows no number (-1 for no limit, or typing that is not one yet). A caption
// is set only when its text changes, so nothing flickers.
void ShowSpinCaptions(const AppState& state);

// Status line: a space and the text of "f1".
void ShowHelpHint(const AppState& state);

// Takes over the new rules and window state of an edit and shows what it changed in the controls. classBox is
// the box a refused deselection ticks again (0 when the edit came from elsewhere).
void ApplyRuleEdit(AppState& state, const RuleEdit& edit, std::int64_t classBox = 0);

} // namespace quorix
