#include "app/portable/StartupRules.h"

#include "platform/portable/PathText.h"
#include "platform/system/TextCase.h"
#include "settings/SettingsFile.h"

namespace quorix {
namespace {

// The name of the program's own folder: the last level of the folder path.
std::u16string OwnFolderName(std::u16string_view programFolder) {
    while (!programFolder.empty() && programFolder.back() == u'\\') {
        programFolder.remove_suffix(1);
    }
    return FilePart(programFolder);
}

} // namespace

bool UnderProgramFiles(std::u16string_view programFolder, std::u16string_view programFilesFolder) {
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
        location.Folder = std::u16string(appDataFolder) + OwnFolderName(programFolder) + u"\\";
    }
    location.File = location.Folder + SettingsFileName;
    return location;
}

std::int64_t FindSeparator(std::u16string_view path, std::int64_t start) {
    if (start < 1) {
        return 0;
    }
    for (std::size_t i = static_cast<std::size_t>(start - 1); i < path.size(); ++i) {
        if (IsPathSeparator(path[i])) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    return 0;
}

void CreateFolderChain(std::u16string_view folder, const FolderOperations& operations) {
    std::u16string path(folder);
    if (!path.empty() && !IsPathSeparator(path.back())) {
        path += u'\\';
    }
    std::int64_t leading = 0;
    while (leading < static_cast<std::int64_t>(path.size()) && IsPathSeparator(path[leading])) {
        ++leading;
    }
    std::int64_t level = 0;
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
        if (operations.Probe(prefix) != kPathIsFolder && operations.Make(prefix) == 0) {
            return;
        }
        level = FindSeparator(path, level + 1);
    }
}

std::u16string LanguageCodeOfLangId(unsigned langId) {
    // The primary language ids of winnt.h, which this portable file cannot include.
    struct Row {
        unsigned primary;
        const char16_t* code;
    };
    static constexpr Row kRows[] = {{0x07 /* LANG_GERMAN */, u"de"},    {0x09 /* LANG_ENGLISH */, u"en"},
                                    {0x0A /* LANG_SPANISH */, u"es"},   {0x0C /* LANG_FRENCH */, u"fr"},
                                    {0x0E /* LANG_HUNGARIAN */, u"hu"}, {0x10 /* LANG_ITALIAN */, u"it"},
                                    {0x19 /* LANG_RUSSIAN */, u"ru"}};
    constexpr unsigned PrimaryLanguageBits = 0x3FF; // PRIMARYLANGID
    for (const Row& row : kRows) {
        if ((langId & PrimaryLanguageBits) == row.primary) {
            return row.code;
        }
    }
    return {};
}

std::u16string ChooseLanguageName(std::u16string_view language, std::u16string (*detect)()) {
    if (LowerCaseText(language) != u"auto") {
        return std::u16string(language);
    }
    return detect() == u"de" ? u"Deutsch" : u"English";
}

std::u16string LanguageFileOf(std::u16string_view programFolder, std::u16string_view languageName) {
    return std::u16string(programFolder) + u"lang\\" + std::u16string(languageName) + u".lng";
}

std::u16string HelpFileOf(std::u16string_view programFolder, std::u16string_view languageName) {
    return std::u16string(programFolder) + (languageName == u"Deutsch" ? u"doc\\Quorix_de.htm" : u"doc\\Quorix_en.htm");
}

SettingsExitStep SettingsExitStepFor(int readResult, bool changed, bool sessionEnding) {
    if (!changed) {
        return SettingsExitStep::Nothing;
    }
    if (readResult != SettingsFileRefused) {
        return SettingsExitStep::Write;
    }
    return sessionEnding ? SettingsExitStep::Nothing : SettingsExitStep::ReportUnwritten;
}

} // namespace quorix
