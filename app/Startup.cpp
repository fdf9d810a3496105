#include "app/Startup.h"

#include "app/ClipboardTransfer.h"
#include "app/EventLoop.h"
#include "app/MainWindow.h"
#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "platform/Controls.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/TextCase.h"
#include "platform/WinText.h"
#include "platform/Window.h"
#include "platform/Wipe.h"
#include "settings/SettingsFile.h"

#include <array>

namespace quorix {
namespace {

constexpr int VistaVersionCode = 70;
constexpr int LocaleNameUnits = 85; // LOCALE_NAME_MAX_LENGTH

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// The name of the program's own folder: the last level of the folder path.
std::u16string OwnFolderName(std::u16string_view programFolder) {
    while (!programFolder.empty() && programFolder.back() == u'\\') {
        programFolder.remove_suffix(1);
    }
    return FilePart(programFolder);
}

void WorkOutFolders(AppState& state) {
    state.ProgramFolder = PathPart(ProgramPath());
    SettingsLocation location =
        LocateSettings(state.ProgramFolder, SpecialFolder(kProgramFilesFolder), SpecialFolder(kRoamingAppDataFolder));
    state.SettingsInProgramFolder = location.InProgramFolder;
    state.SettingsFolder = location.Folder;
    state.SettingsFile = location.File;
}

void LoadLanguageOrWarn(AppState& state) {
    std::u16string path = LanguageFileOf(state.ProgramFolder, state.LanguageName);
    LanguageLoadResult result = LanguageFileNotOpened;
    if (IsLanguageName(state.LanguageName)) {
        result = LoadLanguage(state.Texts, path);
    } else {
        LoadLanguage(state.Texts, u""); // a path or a device is never opened: the built-in English texts
    }
    if (result == LanguageFileNotOpened) {
        ShowBoxWithTitle(state, u"Can't open language file '" + path + u"'.", MB_ICONWARNING);
    } else if (result == LanguageFileInvalid) {
        ShowBoxWithTitle(state, u"Invalid language file '" + path + u"'.", MB_ICONWARNING);
    }
}

void ActOnSettingsReadResult(AppState& state) {
    if (state.SettingsReadResult == SettingsGroupMissing) {
        ShowBoxWithTitle(state, TextOf(state, u"errIniRead"), MB_ICONERROR);
    } else if (state.SettingsReadResult == SettingsFileRefused) {
        // A file too large to be settings, or a device: shown like a damaged file, but it is not replaced by the
        // defaults at exit unless a value is changed.
        ShowBoxWithTitle(state, TextOf(state, u"errIniRead"), MB_ICONERROR);
        state.Loaded = state.Current;
    } else if (state.SettingsReadResult == SettingsRead) {
        state.Loaded = state.Current;
    } else if (state.SettingsInProgramFolder || ProbePath(state.SettingsFolder) != kPathMissing) {
        ShowBoxWithTitle(state, FormatText(TextOf(state, u"errIniFind"), state.SettingsFile), MB_ICONWARNING);
    } else {
        // First start of an installed copy: its settings folder is made silently.
        CreateFolderChain(state.SettingsFolder);
    }
}

using LocaleNameFunction = int(WINAPI*)(LPWSTR name, int units);

std::u16string UserLocaleCode() {
    UniqueLibrary kernel = LoadSystemLibrary(u"kernel32.dll");
    if (!kernel) {
        return {};
    }
    auto function = reinterpret_cast<LocaleNameFunction>(
        reinterpret_cast<void (*)()>(LibraryFunction(kernel, u"GetUserDefaultLocaleName")));
    std::u16string code;
    if (function) {
        std::array<wchar_t, LocaleNameUnits> name{};
        if (function(name.data(), LocaleNameUnits) != 0) {
            std::u16string whole = FromWide(name.data());
            code = whole.substr(0, 2);
        }
    }
    FreeSystemLibrary(kernel);
    return code;
}

void OnSessionEnd() {
    ShutDown(App());
}

// After an unexpected failure: each step is tried on its own, so that one failing does not stop the next.
void EndAfterFailure(AppState& state) noexcept {
    try {
        RemovePasswordFromClipboard(state);
    } catch (...) {
    }
    Wipe(state.CurrentPassword);
    try {
        ShowBoxWithTitle(state, UnexpectedErrorText, MB_ICONERROR);
    } catch (...) {
    }
}

} // namespace

SettingsLocation LocateSettings(std::u16string_view programFolder, std::u16string_view programFilesFolder,
                                std::u16string_view appDataFolder) {
    bool underProgramFiles = !programFilesFolder.empty() && FindTextNoCase(programFolder, programFilesFolder, 1) == 1;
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
        if (IsSeparator(path[i])) {
            return static_cast<std::int64_t>(i + 1);
        }
    }
    return 0;
}

FolderOperations SystemFolderOperations() {
    return {ProbePath, MakeDirectory};
}

void CreateFolderChain(std::u16string_view folder, const FolderOperations& operations) {
    std::u16string path(folder);
    if (!path.empty() && !IsSeparator(path.back())) {
        path += u'\\';
    }
    std::int64_t leading = 0;
    while (leading < static_cast<std::int64_t>(path.size()) && IsSeparator(path[leading])) {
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
    switch (langId & 0x3FF) {
    case 7:
        return u"de";
    case 9:
        return u"en";
    case 10:
        return u"es";
    case 12:
        return u"fr";
    case 14:
        return u"hu";
    case 16:
        return u"it";
    case 25:
        return u"ru";
    default:
        return {};
    }
}

std::u16string DetectLanguageCode() {
    if (WindowsVersionCode() < VistaVersionCode) {
        return LanguageCodeOfLangId(::GetUserDefaultLangID());
    }
    return UserLocaleCode();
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

void PrepareStart(AppState& state) {
    WorkOutFolders(state);
    state.SettingsReadResult = ReadSettings(state.SettingsFile, state.Current);
    state.LanguageName = ChooseLanguageName(state.Current.Language, DetectLanguageCode);
    LoadLanguageOrWarn(state);
    state.HelpFile = HelpFileOf(state.ProgramFolder, state.LanguageName);
    ActOnSettingsReadResult(state);
}

Settings SettingsFromControls(const Settings& current) {
    Settings shown = current;
    PasswordRules& rules = shown.Rules;
    rules.Option = GetControlState(RequiredOption) == 1 ? OptionRequired : OptionAllowed;
    rules.CharacterClasses = 0;
    for (std::int64_t box = DigitsBox; box <= SpecialBox; ++box) {
        if (GetControlState(box) == 1) {
            rules.CharacterClasses |= ClassBitOfBox(box);
        }
    }
    rules.SpecialCharacters = GetControlText(SpecialField);
    rules.Length = GetControlState(LengthSpin);
    // "No limit" (-1) can only come from the settings file; its field shows "-1" while the arrows hold a position
    // in range. Every edit of a field sets its rule, so a rule still at "no limit" was not edited: it is kept.
    rules.MaxEqual = current.Rules.MaxEqual == NoLimit ? NoLimit : GetControlState(MaxEqualSpin);
    rules.MaxSequence = current.Rules.MaxSequence == NoLimit ? NoLimit : GetControlState(MaxSequenceSpin);
    shown.SecondsInClipboard = GetControlState(SecondsSpin);
    return shown;
}

void ShutDown(AppState& state) {
    if (state.ShutdownDone || !state.WindowBuilt) {
        return;
    }
    state.ShutdownDone = true;
    RemovePasswordFromClipboard(state);
    state.Current = SettingsFromControls(state.Current);
    if (!(state.Current == state.Loaded) && WriteSettings(state.SettingsFile, state.Current) == SettingsNotWritten) {
        ShowBoxWithTitle(state, TextOf(state, u"errIniWrite"), MB_ICONERROR);
    }
    Wipe(state.CurrentPassword);
}

int RunProgram() {
    StartWindowLayer();
    AppState& state = App();
    state.Current = EmptySettings();
    state.Loaded = EmptySettings();
    Clear(state.Texts);
    RegisterClipboardMarkers(state);
    BindEventHandler(RepaintEvent, WatchSpinFocus);
    BindCountdownTimer();
    PrepareStart(state);
    if (!BuildMainWindow(state)) {
        ShowBoxWithTitle(state, FatalWindowText, MB_ICONERROR);
        StopWindowLayer();
        return 0;
    }
    SetSessionEndHandler(OnSessionEnd);
    RunEventLoop(state);
    ShutDown(state);
    SetSessionEndHandler(nullptr);
    StopWindowLayer();
    return 0;
}

int RunGuarded(int (*program)()) noexcept {
    try {
        return program();
    } catch (...) {
        EndAfterFailure(App());
        return 0;
    }
}

} // namespace quorix
