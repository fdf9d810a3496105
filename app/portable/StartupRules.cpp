/*
 * Works out the start-up decisions from plain strings and injected calls: where the settings file
 * lies, which folders to create, which language and help page apply, and what the exit does with
 * the settings file. LocateSettings builds on UnderProgramFiles and OwnFolderName.
 * CreateFolderChain walks the path one level at a time with FindSeparator's 1-based positions,
 * checking and creating each level through the FolderOperations it is given. LanguageOfLocale
 * keeps the longest tag that StartsWithTag accepts. No state is shared between calls.
 */
#include "app/portable/StartupRules.h"

#include "platform/portable/PathText.h"
#include "platform/system/TextCase.h"
#include "settings/SettingsFile.h"

namespace quorix {
namespace {

// The name of the program's own folder: the last level of the folder path.
std::u16string OwnFolderName(std::u16string_view programFolder) {
    // Only backslashes are stripped, so "C:\Apps\Quorix\\" reaches FilePart as "C:\Apps\Quorix".
    while (!programFolder.empty() && programFolder.back() == u'\\') {
        programFolder.remove_suffix(1);
    }
    return FilePart(programFolder);
}

char16_t LowerAscii(char16_t c) {
    // Only A to Z are folded; every other character, accented letters included, must match
    // exactly.
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Whether the locale name begins with the tag as whole subtags: "pt-PT" with "pt", not "pta" with "pt". Subtags
// end at "-" or, before a sort order ("de-DE_phoneb"), at "_".
bool StartsWithTag(std::u16string_view localeName, std::u16string_view tag) {
    // An empty tag never matches, so a row with an empty tag can never be chosen.
    if (tag.empty() || localeName.size() < tag.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (LowerAscii(localeName[i]) != LowerAscii(tag[i])) {
            return false;
        }
    }
    // Examples: "pt-PT" against "pt" finds '-' after two characters and matches; "pta" finds 'a'
    // and does not; "PT" has the tag's length and matches.
    return localeName.size() == tag.size() || localeName[tag.size()] == u'-' || localeName[tag.size()] == u'_';
}

} // namespace

bool UnderProgramFiles(std::u16string_view programFolder, std::u16string_view programFilesFolder) {
    // The empty check comes first, so an unknown Program Files folder always keeps the settings
    // beside the program.
    return !programFilesFolder.empty() && FindTextNoCase(programFolder, programFilesFolder, 1) == 1;
}

SettingsLocation LocateSettings(std::u16string_view programFolder, std::u16string_view programFilesFolder,
                                std::u16string_view appDataFolder) {
    const bool underProgramFiles = UnderProgramFiles(programFolder, programFilesFolder);
    SettingsLocation location;
    // Without an application-data folder the path would be relative to whatever the working folder is.
    location.InProgramFolder = !underProgramFiles || appDataFolder.empty();
    if (location.InProgramFolder) {
        location.Folder = std::u16string(programFolder);
    } else {
        // Expects appDataFolder to end in a backslash: "D:\Data\" with program folder "C:\Program
        // Files\Quorix\" gives "D:\Data\Quorix\".
        location.Folder = std::u16string(appDataFolder) + OwnFolderName(programFolder) + u"\\";
    }
    location.File = location.Folder + SettingsFileName;
    return location;
}

std::int64_t FindSeparator(std::u16string_view path, std::int64_t start) {
    // This check must come before the loop, where start - 1 is converted to an unsigned index.
    if (start < 1) {
        return 0;
    }
    // The index i is 0-based and the result is 1-based: in "C:\A\" from start 1, i reaches 2 and
    // the result is 3.
    for (std::size_t i = static_cast<std::size_t>(start - 1); i < path.size(); ++i) {
        if (IsPathSeparator(path[i])) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    return 0;
}

void CreateFolderChain(std::u16string_view folder, const FolderOperations& operations) {
    std::u16string path(folder);
    // The added separator makes the last level end at a separator too, so the loop below also
    // reaches it.
    if (!path.empty() && !IsPathSeparator(path.back())) {
        path += u'\\';
    }
    std::int64_t leading = 0;
    while (leading < static_cast<std::int64_t>(path.size()) && IsPathSeparator(path[leading])) {
        ++leading;
    }
    std::int64_t level = 0;
    // For "\\srv\share\d\", leading is 2 and afterServer is 6, so the first level is 12 and the
    // first prefix probed is "\\srv\share\". For "C:\A\", the first prefix is "C:\".
    if (leading >= 2) { // \\server\share\...: the server is never a folder of its own
        std::int64_t afterServer = FindSeparator(path, leading + 1);
        if (afterServer == 0) {
            return;
        }
        level = FindSeparator(path, afterServer + 1);
    } else {
        level = FindSeparator(path, 1);
    }
    while (level != 0) {
        std::u16string_view prefix(path.data(), static_cast<std::size_t>(level));
        // Make is called only for a level that is not already a folder, and a result of 0 ends the
        // whole chain.
        if (operations.Probe(prefix).Kind != PathKind::Folder && operations.Make(prefix) == 0) {
            return;
        }
        level = FindSeparator(path, level + 1);
    }
}

std::u16string LanguageOfLocale(std::u16string_view localeName) {
    return LanguageOfLocale(localeName, ShippedLanguages());
}

std::u16string LanguageOfLocale(std::u16string_view localeName, std::span<const ShippedLanguage> rows) {
    const ShippedLanguage* best = nullptr;
    for (const ShippedLanguage& row : rows) {
        // Because the test is strictly greater, the first row wins among tags of equal length.
        // "pt-BR" matches both "pt" and "pt-BR" and takes "pt-BR".
        if (StartsWithTag(localeName, row.Tag) && (best == nullptr || row.Tag.size() > best->Tag.size())) {
            best = &row;
        }
    }
    return std::u16string(best != nullptr ? best->Name : u"English");
}

std::u16string ChooseLanguageName(std::u16string_view language, std::u16string (*detect)()) {
    // detect is called only for "auto" in any letter case.
    if (LowerCaseText(language) != u"auto") {
        return std::u16string(language);
    }
    return LanguageOfLocale(detect());
}

std::u16string LanguageFileOf(std::u16string_view programFolder, std::u16string_view languageName) {
    // No separator is added, so programFolder must end in one: "C:\Q\" and "Deutsch" give
    // "C:\Q\lang\Deutsch.lng".
    return std::u16string(programFolder) + u"lang\\" + std::u16string(languageName) + u".lng";
}

std::u16string HelpFileOf(std::u16string_view programFolder, std::u16string_view languageName) {
    std::u16string_view code = u"en";
    for (const ShippedLanguage& row : ShippedLanguages()) {
        // The loop does not stop at a match, so when names repeat, the last row's HelpCode is
        // used.
        if (row.Name == languageName) {
            code = row.HelpCode;
        }
    }
    return std::u16string(programFolder) + u"doc\\Quorix_" + std::u16string(code) + u".htm";
}

SettingsExitStep SettingsExitStepFor(SettingsReadResult readResult, bool userChanged, bool sessionEnding) {
    switch (readResult) {
    case SettingsReadResult::FileRefused:
        // A refused file never gets Write, whatever the user changed.
        return userChanged && !sessionEnding ? SettingsExitStep::ReportUnwritten : SettingsExitStep::Nothing;
    case SettingsReadResult::FileMissing:
    case SettingsReadResult::GroupMissing:
        return SettingsExitStep::Write;
    case SettingsReadResult::Read:
        break;
    }
    return userChanged ? SettingsExitStep::Write : SettingsExitStep::Nothing;
}

} // namespace quorix
