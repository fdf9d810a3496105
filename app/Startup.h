#pragma once
// The program from its first instruction to its end: folders and settings file, language, start-up messages,
// the window and the event loop, and the exit steps (clipboard, settings).
#include "app/AppState.h"
#include "app/portable/StartupRules.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

inline constexpr char16_t FatalWindowText[] = u"Fatal error:\nCan't open main window.";
inline constexpr char16_t UnexpectedErrorText[] = u"Fatal error:\nThe program has to end after an unexpected error.";

// ProbePath and MakeDirectory.
FolderOperations SystemFolderOperations();

// CreateFolderChain on the real folders.
void CreateFolderChain(std::u16string_view path);

// The name of the user's locale ("de-DE", "pt-BR", ...), or empty when Windows gives none.
std::u16string UserLocaleName();

// The start-up steps before the window: folders, settings, language, messages. Boxes go through state.ShowBox.
void PrepareStart(AppState& state);

// The settings as the window shows them (the language stays as loaded).
Settings SettingsFromControls(const Settings& current);

enum class ExitMoment {
    ProgramExit, // the window was closed: the process ends after the steps
    SessionEnd,  // WM_ENDSESSION: Windows may end the process right after, or the program may go on
};

// The exit steps: the copied password leaves the clipboard (errClear when that is given up), the settings are read
// back from the window and the values the user changed are saved over what the file holds now (SaveSettings;
// errIniWrite when that fails or finds no settings file; a file that existed but was left unread is never written,
// see SettingsExitStepFor). At the end of the session
// nothing is shown and the program stays usable: the session may go on (a cancelled shutdown, or a message that did
// not come from Windows), and a later exit runs the steps again for what was copied or changed since. Boxes come
// after every step, and the steps are not entered again while a box of theirs is open.
void RunExitSteps(AppState& state, ExitMoment moment);

// The exit steps when the window was closed; the current password is wiped.
void ShutDown(AppState& state);

// The whole program; returns the exit code (always 0).
int RunProgram();

// Runs program. When an exception leaves it, the copied password is taken off the clipboard (if it is still
// there), UnexpectedErrorText is shown with the error icon and 0 is returned; nothing is saved.
int RunGuarded(int (*program)()) noexcept;

} // namespace quorix
