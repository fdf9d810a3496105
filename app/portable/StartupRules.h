#pragma once
// The decisions of start-up that need no system: where the settings live, which folders to create, which
// language and help page to use. The Windows start-up (app/Startup.cpp) gathers the inputs and calls these.
#include "i18n/ShippedLanguages.h"
#include "platform/portable/PathText.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <span>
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
    PathProbe (*Probe)(std::u16string_view path);
    int (*Make)(std::u16string_view path);
};

// Creates every missing folder along the path, from the root (or, for \\server\share\..., from the share) on;
// stops at the first level that cannot be created. Reports nothing.
void CreateFolderChain(std::u16string_view path, const FolderOperations& operations);

// The language file for the user's locale name ("de-DE", "pt-PT", "es-419", "sr-Latn-RS", "de-DE_phoneb"): the row
// whose tag is the longest run of the name's first subtags (letter case of ASCII letters ignored), so that a
// regional variant without a file of its own takes its language's file; "English" when no row matches.
std::u16string LanguageOfLocale(std::u16string_view localeName);
// The same over other rows.
std::u16string LanguageOfLocale(std::u16string_view localeName, std::span<const ShippedLanguage> rows);

// The language in use: for "auto" (any letter case) the language of the locale name that detect() gives;
// otherwise the stored name as it is.
std::u16string ChooseLanguageName(std::u16string_view language, std::u16string (*detect)());
std::u16string LanguageFileOf(std::u16string_view programFolder, std::u16string_view languageName);
// doc\Quorix_<code>.htm of the shipped language named exactly so (letter case kept), doc\Quorix_en.htm for every
// other name.
std::u16string HelpFileOf(std::u16string_view programFolder, std::u16string_view languageName);

// What the exit steps do with the settings file.
enum class SettingsExitStep {
    Nothing,         // the file is not touched
    Write,           // SaveSettings of the keys the user changed; its failure shows errIniWrite
    ReportUnwritten, // the file is not written: errIniWrite is shown without a try
};

// The step for the result ReadSettings gave at start-up, whether the user changed a value in this run (values the
// window brought into range at the start do not count), and whether the session is ending. A file that existed but
// was left unread (SettingsReadResult::FileRefused: locked, refused, too large, no text, no settings file) is never
// written in that run, since the defaults of the other keys would replace the user's values: a change is reported at
// exit and quietly dropped at the end of the session. A file that did not exist, or lacked a group, is written even
// without a change (the start-up said it would be). A file that was read is saved when the user changed a value.
SettingsExitStep SettingsExitStepFor(SettingsReadResult readResult, bool userChanged, bool sessionEnding);

} // namespace quorix
