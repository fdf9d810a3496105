#include "app/Startup.h"

#include "app/ClipboardTransfer.h"
#include "app/EventLoop.h"
#include "app/MainWindow.h"
#include "app/portable/CommandLine.h"
#include "app/portable/WordListChoice.h"
#include "generator/RuleRanges.h"
#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "i18n/ShippedLanguages.h"
#include "platform/portable/Wipe.h"
#include "platform/system/TextCase.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Window.h"
#include "settings/SettingsFile.h"

#include <array>

namespace quorix {
namespace {

void WorkOutFolders(AppState& state) {
    state.ProgramFolder = PathPart(ProgramPath());
    // Both in their long form, so that short (8.3) names on either side do not hide an installed copy.
    const std::u16string programFiles = LongPathOf(SpecialFolder(kProgramFilesFolder));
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
    LanguageLoadResult result = LanguageLoadResult::FileNotOpened;
    if (IsLanguageName(state.LanguageName)) {
        result = LoadLanguage(state.Texts, path);
        if (result == LanguageLoadResult::Loaded) {
            // The forms of a shipped language; a file the table does not name shows its texts' base forms.
            state.Texts.Plurals = PluralRuleOfLanguage(state.LanguageName);
        }
    } else {
        LoadLanguage(state.Texts, u""); // a path or a device is never opened: the built-in English texts
    }
    if (result == LanguageLoadResult::FileNotOpened) {
        ShowBoxWithTitle(state, u"Can't open language file '" + path + u"'.", MB_ICONWARNING);
    } else if (result == LanguageLoadResult::FileInvalid) {
        ShowBoxWithTitle(state, u"Invalid language file '" + path + u"'.", MB_ICONWARNING);
    }
}

void ActOnSettingsReadResult(AppState& state) {
    const SettingsReadResult result = state.SettingsRead;
    if (result == SettingsReadResult::GroupMissing || result == SettingsReadResult::FileRefused) {
        ShowBoxWithTitle(state, TextOf(state, u"errIniRead"), MB_ICONERROR);
    }
    // A file left unread (locked, too large to be settings, a device, no text, no settings file) is never replaced by
    // the defaults: a change is only reported at exit (SettingsExitStepFor).
    if (result != SettingsReadResult::FileMissing) {
        return;
    }
    if (state.SettingsInProgramFolder || ProbePath(state.SettingsFolder).Kind != PathKind::Missing) {
        ShowBoxWithTitle(state, FormatText(TextOf(state, u"errIniFind"), state.SettingsFile), MB_ICONWARNING);
    } else {
        // First start of an installed copy: its settings folder is made silently.
        CreateFolderChain(state.SettingsFolder);
    }
}

void OnSessionEnd() {
    RunExitSteps(App(), ExitMoment::SessionEnd);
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

std::u16string UserLocaleName() {
    std::array<wchar_t, LOCALE_NAME_MAX_LENGTH> name{};
    if (::GetUserDefaultLocaleName(name.data(), LOCALE_NAME_MAX_LENGTH) == 0) {
        return {};
    }
    return FromWide(name.data());
}

void PrepareStart(AppState& state) {
    WorkOutFolders(state);
    state.SettingsRead = ReadSettings(state.SettingsFile, state.Current);
    state.LanguageName = ChooseLanguageName(state.Current.Language, UserLocaleName);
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
    rules.Passphrase = GetControlState(PassphraseBox) == 1;
    rules.Words = WordsRange.Clamp(GetControlState(WordsSpin));
    rules.Separator = LeaveSeparatorField(current.Rules.Separator, GetControlText(SeparatorField)).Separator;
    shown.SecondsInClipboard = GetControlState(SecondsSpin);
    return shown;
}

void RunExitSteps(AppState& state, ExitMoment moment) {
    // A step that shows a box runs a message loop, in which the end of the session can arrive: the steps it would
    // run are the ones already under way.
    if (state.ExitStepsRunning || !state.WindowBuilt) {
        return;
    }
    state.ExitStepsRunning = true;
    ScopeExit done([&state] { state.ExitStepsRunning = false; });
    const bool removalGivenUp = RemovePasswordFromClipboard(state) == RemovalResult::GivenUp;
    state.Current = SettingsFromControls(state.Current);
    // Only the keys the user changed are saved, each over what the file holds now: another copy of the program may
    // have saved other keys since the start. A file that existed but was left unread is never written in this run.
    const SettingsKeys changed = KeysThatDiffer(state.Baseline, state.Current);
    const SettingsExitStep step =
        SettingsExitStepFor(state.SettingsRead, changed != NoSettingsKeys, moment == ExitMoment::SessionEnd);
    bool notWritten = step == SettingsExitStep::ReportUnwritten;
    if (step == SettingsExitStep::Write) {
        const SettingsSaveResult saved = SaveSettings(state.SettingsFile, state.Current, changed);
        notWritten = saved == SettingsSaveResult::LeftAlone || saved == SettingsSaveResult::Failed;
        if (!notWritten) {
            // A later exit saves only what changes from here on, and the file now holds both groups.
            state.Baseline = state.Current;
            state.SettingsRead = SettingsReadResult::Read;
        }
    }
    if (moment == ExitMoment::SessionEnd) {
        return; // the program may go on (the end was cancelled, or the message was not from Windows)
    }
    Wipe(state.CurrentPassword);
    // Every step is done before a box is shown: the end of the session can come while it is open.
    if (removalGivenUp) {
        ShowBoxWithTitle(state, TextOf(state, u"errClear"), MB_ICONWARNING);
    }
    if (notWritten) {
        ShowBoxWithTitle(state, TextOf(state, u"errIniWrite"), MB_ICONERROR);
    }
}

void ShutDown(AppState& state) {
    RunExitSteps(state, ExitMoment::ProgramExit);
}

int RunProgram() {
    StartWindowLayer();
    // Before the first window or message box: they are kept out of screen capture unless the switch says otherwise.
    AllowScreenCapture(AllowsScreenCapture(FromWide(::GetCommandLineW())));
    AppState& state = App();
    state.Current = EmptySettings();
    Clear(state.Texts);
    RegisterClipboardMarkers(state);
    BindSpinFocusWatch();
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
