#pragma once
// Everything the running program keeps: the settings, the language table, the paths worked out at start-up and
// the state of the main window. There is one record for the process (App()); the operations of app/ take it as
// a parameter so that tests can run them on a record of their own.
#include "app/portable/ClipboardGuard.h"
#include "app/portable/EditRules.h"
#include "app/portable/WordLists.h"
#include "generator/RandomSource.h"
#include "i18n/LanguageTable.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// How the program shows a message box (caption, text, MessageBoxW flags). Tests put a recorder here.
using MessageBoxFunction = int (*)(std::u16string_view caption, std::u16string_view text, std::uint32_t flags);

// One attempt to open the clipboard with an owner window (OpenClipboard). Tests count the attempts.
using OpenClipboardFunction = BOOL(WINAPI*)(HWND);

// The clipboard formats that keep a copied password out of places it must not go, registered under the names of
// MarkerFormatNames (app/ClipboardTransfer.h) in this order. Each is set to a 4-byte 0 with every copy, before
// the text.
struct ClipboardMarkers {
    UINT HistoryFormat = 0;        // not in the clipboard history
    UINT CloudFormat = 0;          // not synchronised to other devices
    UINT MonitorExcludeFormat = 0; // clipboard monitors skip it
    UINT ViewerIgnoreFormat = 0;   // clipboard managers skip it
};

struct AppState {
    Settings Current;                    // the settings in use; read back from the window at exit
    Settings Baseline;                   // what the user's changes are measured against: the settings as the
                                         // window showed them once it was built (values it brought into range
                                         // included), read back as at exit; then as last saved
    LanguageTable Texts;                 // every text the program shows
    std::u16string ProgramFolder;        // ends with a backslash
    std::u16string SettingsFolder;       // ends with a backslash
    std::u16string SettingsFile;         // SettingsFolder + "Quorix.ini"
    bool SettingsInProgramFolder = true; // false when the program lies under Program Files
    std::u16string LanguageName;         // the language in use: a language-file name
    std::u16string HelpFile;             // the help page of that language
    SettingsReadResult SettingsRead = SettingsReadResult::FileMissing; // what ReadSettings gave at start-up
    ClipboardMarkers Markers; // formats registered at start-up (RegisterClipboardMarkers)

    RulesWindowState RuleState;     // pool, length limit and last good special set while the window is open
    std::u16string CurrentPassword; // the password last generated; wiped when replaced and at exit
    std::int64_t LastFocusedControl = -1;
    std::int64_t SecondsLeft = 0;     // shown in the status line during the clipboard countdown
    ClipboardCountdown Countdown;     // deadline of the countdown and whether a removal is still due
    std::u16string CopiedPassword;    // what the last successful copy put on the clipboard; wiped when removed
    std::uint32_t CopiedSequence = 0; // the clipboard's sequence number right after that copy
    bool WindowBuilt = false;
    // The rules whose strength the strength line (control 24) shows; none until it first shows one.
    std::optional<PasswordRules> StrengthShownFor;
    bool ExitStepsRunning = false; // the exit steps are under way (a box of theirs may be open)
    // The word lists: read when the drop-down first needs them or the word mode starts, never at start-up while the
    // mode is off.
    bool WordListsRead = false;
    std::vector<FoundWordList> WordLists; // every list found, usable or not
    std::u16string WordListNotice;        // about the lists just read, shown once the event is handled
    std::u16string StrengthListShownFor;  // the list whose passphrases the strength line showed last

    RandomSource* Random = nullptr;                    // nullptr: the process's random source
    MessageBoxFunction ShowBox = nullptr;              // nullptr: ShowMessageBox of the window layer
    std::uint64_t (*Clock)() = nullptr;                // milliseconds of a monotonic clock; nullptr: GetTickCount64
    OpenClipboardFunction OpenClipboardOnce = nullptr; // one attempt to open the clipboard; nullptr: OpenClipboard
    const WordListCalls* ListCalls = nullptr;          // how lists are found and read; nullptr: the system's
};

// The program's one record.
AppState& App();

// A settings record with empty texts and zero numbers: what the settings hold until the file is read.
Settings EmptySettings();

// The text of a key of the language table (the marker text when it is missing).
std::u16string TextOf(const AppState& state, std::u16string_view key);

// Shows a message box with the program's title as caption and an OK button; icon is MB_ICONERROR or
// MB_ICONWARNING.
void ShowBoxWithTitle(const AppState& state, std::u16string_view text, std::uint32_t icon);

// Milliseconds of the monotonic clock the countdown runs on.
std::uint64_t NowMs(const AppState& state);

// The random source generation draws from.
RandomSource& RandomOf(AppState& state);

} // namespace quorix
