#include "app/ClipboardTransfer.h"

#include "app/MainWindow.h"
#include "i18n/FormatText.h"
#include "platform/portable/Wipe.h"
#include "platform/system/WinText.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"
#include "settings/SettingsFile.h"

#include <cstdint>

namespace quorix {
namespace {

constexpr unsigned CountdownPeriodMs = 1000;

void ShowSecondsLeft(const AppState& state) {
    SetStatusText(MainStatusBar, 0, u" " + FormatText(TextOf(state, u"clip"), DecimalText(state.SecondsLeft)));
}

// A block that was refused or never offered still holds the password when it is freed: clear it first.
void WipeBlock(UniqueGlobal& block) {
    if (!block) {
        return;
    }
    GlobalLockScope lock(block.get());
    if (lock) {
        WipeBytes(lock.data(), ::GlobalSize(block.get()));
    }
}

// Puts the two markers and the text on the clipboard. True when all three were accepted.
bool PutOnClipboard(const AppState& state) {
    const std::uint32_t zero = 0;
    UniqueGlobal history = AllocateClipboardBlock(&zero, sizeof zero);
    UniqueGlobal cloud = AllocateClipboardBlock(&zero, sizeof zero);
    UniqueGlobal text = AllocateClipboardText(state.CurrentPassword);
    ScopeExit wipeText([&text] { WipeBlock(text); });
    if (!history || !cloud || !text) {
        return false;
    }
    ClipboardScope clipboard(nullptr);
    if (!clipboard) {
        return false;
    }
    ::EmptyClipboard();
    bool historySet = SetClipboardBlock(state.HistoryFormat, history);
    bool cloudSet = SetClipboardBlock(state.CloudFormat, cloud);
    bool textSet = SetClipboardBlock(CF_UNICODETEXT, text); // set even when a marker was refused
    return historySet && cloudSet && textSet;
}

} // namespace

void RegisterClipboardFormats(AppState& state) {
    state.HistoryFormat = ::RegisterClipboardFormatW(WidePtr(HistoryFormatName));
    state.CloudFormat = ::RegisterClipboardFormatW(WidePtr(CloudFormatName));
}

void TransferPassword(AppState& state) {
    state.SecondsLeft = GetControlState(SecondsSpin);
    ShowSecondsLeft(state);
    StartTimer(MainWindowNumber, CountdownTimer, CountdownPeriodMs);
    if (state.CurrentPassword.empty()) {
        FocusControl(NewButton);
        DisableControl(CopyButton, 1);
        return;
    }
    if (!PutOnClipboard(state)) {
        // The countdown goes on: a password that reached the clipboard all the same is removed at its end.
        ShowBoxWithTitle(state, TextOf(state, u"errCopy"), MB_ICONERROR);
        return;
    }
    FocusControl(NewButton);
    DisableControl(CopyButton, 1);
}

void CountdownTick(AppState& state) {
    if (state.SecondsLeft <= 1) {
        RemovePasswordFromClipboard(state);
        ShowHelpHint(state);
        StopTimer(MainWindowNumber, CountdownTimer);
        DisableControl(CopyButton, 0);
        return;
    }
    --state.SecondsLeft;
    ShowSecondsLeft(state);
}

void RemovePasswordFromClipboard(const AppState& state) {
    std::u16string text = ReadClipboardText();
    if (!state.CurrentPassword.empty() && text == state.CurrentPassword) {
        WipeClipboard();
    }
    Wipe(text);
}

} // namespace quorix
