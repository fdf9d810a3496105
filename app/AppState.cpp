/*
 * Holds the process's one AppState record and helpers that route message boxes, the clock and the
 * random source through the record's hooks. When a hook is null, each helper falls back to the
 * system's own function, so tests can put in their own.
 */
#include "app/AppState.h"

#include "app/About.h"
#include "platform/win32/Window.h"

namespace quorix {

AppState& App() {
    // A function-local static, built on the first call and shared by every later caller for the
    // rest of the process.
    static AppState state;
    return state;
}

Settings EmptySettings() {
    Settings empty;
    empty.Language.clear();
    empty.SecondsInClipboard = 0;
    empty.Rules = PasswordRules{.Option = 0,
                                .CharacterClasses = 0,
                                .SpecialCharacters = u"",
                                .Length = 0,
                                .MaxEqual = 0,
                                .MaxSequence = 0,
                                .Passphrase = false,
                                .Words = 0,
                                .Separator = u"",
                                .WordList = u""};
    return empty;
}

std::u16string TextOf(const AppState& state, std::u16string_view key) {
    return LookupText(state.Texts, key);
}

void ShowBoxWithTitle(const AppState& state, std::u16string_view text, std::uint32_t icon) {
    // Every box gets WindowTitle as its caption and an OK button, whichever function shows it.
    MessageBoxFunction show = state.ShowBox ? state.ShowBox : ShowMessageBox;
    show(WindowTitle, text, MB_OK | icon);
}

std::uint64_t NowMs(const AppState& state) {
    return state.Clock ? state.Clock() : ::GetTickCount64();
}

RandomSource& RandomOf(AppState& state) {
    return state.Random ? *state.Random : ProcessRandomSource();
}

} // namespace quorix
