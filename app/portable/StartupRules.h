#pragma once
// The decisions of start-up that need no system: where the settings live, which folders to create, which
// language and help page to use. The Windows start-up (app/Startup.cpp) gathers the inputs and calls these.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

inline constexpr char16_t SettingsFileName[] = u"Quorix.ini";

// Where the settings live, worked out from the program's folder and two special folders (each ending in a
// backslash, or empty when unknown).
struct SettingsLocation {
    bool InProgramFolder = true;
    std::u16string Folder;
    std::u16string File;
};

// True when the program folder begins with the Program Files folder (letter case ignored); never for an empty
// Program Files folder. Only then does LocateSettings use the application-data folder.
bool UnderProgramFiles(std::u16string_view programFolder, std::u16string_view programFilesFolder);

// The settings lie beside the program unless the program folder begins with the Program Files folder
// (letter case ignored); then they lie in the roaming application-data folder, in a folder named like the
// program's own folder. When the application-data folder is unknown they stay beside the program.
SettingsLocation LocateSettings(std::u16string_view programFolder, std::u16string_view programFilesFolder,
                                std::u16string_view appDataFolder);

// 1-based position of the first "\" or "/" at or after the 1-based start; 0 when there is none or start < 1.
std::int64_t FindSeparator(std::u16string_view path, std::int64_t start);

// How CreateFolderChain looks at and creates folders: ProbePath and MakeDirectory in the program, recorded
// ones in tests.
struct FolderOperations {
    std::int64_t (*Probe)(std::u16string_view path);
    int (*Make)(std::u16string_view path);
};

// Creates every missing folder along the path, from the root (or, for \\server\share\..., from the share) on;
// stops at the first level that cannot be created. Reports nothing.
void CreateFolderChain(std::u16string_view path, const FolderOperations& operations);

// Pre-Vista systems: the code of a primary language id (the low 10 bits of a LANGID), or empty.
std::u16string LanguageCodeOfLangId(unsigned langId);

// The language in use: for "auto" (any letter case) "Deutsch" when detect() gives "de", else "English";
// otherwise the stored name as it is.
std::u16string ChooseLanguageName(std::u16string_view language, std::u16string (*detect)());
std::u16string LanguageFileOf(std::u16string_view programFolder, std::u16string_view languageName);
// doc\Quorix_de.htm for exactly "Deutsch", doc\Quorix_en.htm for every other name.
std::u16string HelpFileOf(std::u16string_view programFolder, std::u16string_view languageName);

// What the exit steps do with the settings file.
enum class SettingsExitStep {
    Nothing,         // no value changed: the file is not touched
    Write,           // WriteSettings; its failure shows errIniWrite
    ReportUnwritten, // the file is not written: errIniWrite is shown without a try
};

// The step for the result ReadSettings gave at start-up, whether a value differs from what was loaded, and whether
// the session is ending. A file that existed but was left unread (SettingsFileRefused: locked, refused, too large)
// is never written in that run, since the defaults of the other keys would replace the user's values: a change is
// reported at exit and quietly dropped at the end of the session. A file that was read, even without a group, or
// that did not exist is written when a value changed.
SettingsExitStep SettingsExitStepFor(int readResult, bool changed, bool sessionEnding);

} // namespace quorix
