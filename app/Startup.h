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

// The two-letter code of the user's language ("de", "en", ...), or empty.
std::u16string DetectLanguageCode();

// The start-up steps before the window: folders, settings, language, messages. Boxes go through state.ShowBox.
void PrepareStart(AppState& state);

// The settings as the window shows them (the language stays as loaded).
Settings SettingsFromControls(const Settings& current);

// The exit steps, at most once: the password leaves the clipboard, the settings are read back from the window
// and written when a value differs from what was loaded (SettingsExitStepFor). Also run when the session ends
// (sessionEnding true).
void ShutDown(AppState& state, bool sessionEnding = false);

// The whole program; returns the exit code (always 0).
int RunProgram();

// Runs program. When an exception leaves it, the copied password is taken off the clipboard (if it is still
// there), UnexpectedErrorText is shown with the error icon and 0 is returned; nothing is saved.
int RunGuarded(int (*program)()) noexcept;

} // namespace quorix
