#pragma once
// The program from its first instruction to its end: folders and settings file, language, start-up messages,
// the window and the event loop, and the exit steps (clipboard, settings).
#include "app/AppState.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

inline constexpr char16_t SettingsFileName[] = u"Quorix.ini";
inline constexpr char16_t FatalWindowText[] = u"Fatal error:\nCan't open main window.";
inline constexpr char16_t UnexpectedErrorText[] = u"Fatal error:\nThe program has to end after an unexpected error.";

// Where the settings live, worked out from the program's folder and two special folders (each ending in a
// backslash, or empty when unknown).
struct SettingsLocation {
    bool InProgramFolder = true;
    std::u16string Folder;
    std::u16string File;
};

// The settings lie beside the program unless the program folder begins with the Program Files folder
// (letter case ignored); then they lie in the roaming application-data folder, in a folder named like the
// program's own folder. When the application-data folder is unknown they stay beside the program.
SettingsLocation LocateSettings(std::u16string_view programFolder, std::u16string_view programFilesFolder,
                                std::u16string_view appDataFolder);

// 1-based position of the first "\" or "/" at or after the 1-based start; 0 when there is none or start < 1.
std::int64_t FindSeparator(std::u16string_view path, std::int64_t start);

// How CreateFolderChain looks at and creates folders (ProbePath and MakeDirectory in the program).
struct FolderOperations {
    std::int64_t (*Probe)(std::u16string_view path);
    int (*Make)(std::u16string_view path);
};
FolderOperations SystemFolderOperations();

// Creates every missing folder along the path, from the root (or, for \\server\share\..., from the share) on;
// stops at the first level that cannot be created. Reports nothing.
void CreateFolderChain(std::u16string_view path, const FolderOperations& operations = SystemFolderOperations());

// The two-letter code of the user's language ("de", "en", ...), or empty.
std::u16string DetectLanguageCode();
// Pre-Vista systems: the code of a primary language id (the low 10 bits of a LANGID), or empty.
std::u16string LanguageCodeOfLangId(unsigned langId);

// The language in use: for "auto" (any letter case) "Deutsch" when detect() gives "de", else "English";
// otherwise the stored name as it is.
std::u16string ChooseLanguageName(std::u16string_view language, std::u16string (*detect)());
std::u16string LanguageFileOf(std::u16string_view programFolder, std::u16string_view languageName);
// doc\Quorix_de.htm for exactly "Deutsch", doc\Quorix_en.htm for every other name.
std::u16string HelpFileOf(std::u16string_view programFolder, std::u16string_view languageName);

// The start-up steps before the window: folders, settings, language, messages. Boxes go through state.ShowBox.
void PrepareStart(AppState& state);

// The settings as the window shows them (the language stays as loaded).
Settings SettingsFromControls(const Settings& current);

// The exit steps, at most once: the password leaves the clipboard, the settings are read back from the window
// and written when a value differs from what was loaded. Also run when the session ends.
void ShutDown(AppState& state);

// The whole program; returns the exit code (always 0).
int RunProgram();

// Runs program. When an exception leaves it, the copied password is taken off the clipboard (if it is still
// there), UnexpectedErrorText is shown with the error icon and 0 is returned; nothing is saved.
int RunGuarded(int (*program)()) noexcept;

} // namespace quorix
