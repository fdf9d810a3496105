#include "app/Startup.h"

#include "app/ClipboardTransfer.h"
#include "app/EventLoop.h"
#include "app/MainWindow.h"
#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "platform/portable/Wipe.h"
#include "platform/system/System.h"
#include "platform/system/TextCase.h"
#include "platform/system/WinText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Window.h"
#include "settings/SettingsFile.h"

#include <array>

namespace quorix {
namespace {

constexpr int VistaVersionCode = 70;

void WorkOutFolders(AppState& state) {
    state.ProgramFolder = PathPart(ProgramPath());
    const std::u16string programFiles = SpecialFolder(kProgramFilesFolder);
    // Only an installed copy keeps its settings in the application-data folder; a portable one does not load the
    // shell to look it up.
    const std::u16string appData =
        UnderProgramFiles(state.ProgramFolder, programFiles) ? SpecialFolder(kRoamingAppDataFolder) : u"";
    SettingsLocation location = LocateSettings(state.ProgramFolder, programFiles, appData);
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
    const int result = state.SettingsReadResult;
    if (result == SettingsGroupMissing || result == SettingsFileRefused) {
        ShowBoxWithTitle(state, TextOf(state, u"errIniRead"), MB_ICONERROR);
    }
    // A refused file (too large to be settings, or a device) is not replaced by the defaults at exit unless a value
    // is changed; a file that lacks a group is (Loaded stays empty).
    if (result == SettingsRead || result == SettingsFileRefused) {
        state.Loaded = state.Current;
    }
    if (result != SettingsFileMissing) {
        return;
    }
    if (state.SettingsInProgramFolder || ProbePath(state.SettingsFolder) != kPathMissing) {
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
        std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
        if (function(name.data(), LOCALE_NAME_MAX_LENGTH) != 0) {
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

FolderOperations SystemFolderOperations() {
    return {ProbePath, MakeDirectory};
}

void CreateFolderChain(std::u16string_view path) {
    CreateFolderChain(path, SystemFolderOperations());
}

std::u16string DetectLanguageCode() {
    if (WindowsVersionCode() < VistaVersionCode) {
        return LanguageCodeOfLangId(::GetUserDefaultLangID());
    }
    return UserLocaleCode();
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
    rules.SpecialCharacters = PasswordCharactersOnly(GetControlText(SpecialField));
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
