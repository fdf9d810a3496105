#include "app/ClipboardTransfer.h"

#include "app/MainWindow.h"
#include "i18n/FormatText.h"
#include "platform/portable/Wipe.h"
#include "platform/system/WinText.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"
#include "settings/SettingsFile.h"

#include <array>
#include <cstdint>

namespace quorix {
namespace {

enum class Removal {
    Removed, // the clipboard held the copied password and was emptied
    NotOurs, // nothing was copied, or the clipboard holds something else now: left alone
    Busy,    // another program holds the clipboard: nothing could be checked or removed
};

struct CopyOutcome {
    bool Emptied = false;       // the clipboard was opened and emptied: whatever it held before is gone
    bool TextSet = false;       // the password is on the clipboard
    bool AllSet = false;        // the text and every marker were accepted
    std::uint32_t Sequence = 0; // the clipboard's sequence number after the last block was set
};

HWND ClipboardOwner() {
    return WindowHandle(MainWindowNumber);
}

void ShowSecondsLeft(const AppState& state) {
    SetStatusText(MainStatusBar, 0, u" " + FormatText(TextOf(state, u"clip"), DecimalText(state.SecondsLeft)));
}

// A block that was refused or never offered may hold the password when it is freed: clear it first.
void WipeBlock(UniqueGlobal& block) {
    if (!block) {
        return;
    }
    GlobalLockScope lock(block.get());
    if (lock) {
        WipeBytes(lock.data(), ::GlobalSize(block.get()));
    }
}

// Empties, then fills the clipboard: the markers (each a 4-byte 0), then the text, which is set even when a
// marker was refused. Refused blocks are wiped and freed.
CopyOutcome PutOnClipboard(const AppState& state) {
    const std::uint32_t zero = 0;
    const ClipboardMarkers& m = state.Markers;
    const std::array<UINT, 4> formats{m.HistoryFormat, m.CloudFormat, m.MonitorExcludeFormat, m.ViewerIgnoreFormat};
    std::array<UniqueGlobal, 4> markers;
    for (UniqueGlobal& marker : markers) {
        marker = AllocateClipboardBlock(&zero, sizeof zero);
    }
    UniqueGlobal text = AllocateClipboardText(state.CurrentPassword);
    ScopeExit wipeRefused([&] {
        WipeBlock(text);
        for (UniqueGlobal& marker : markers) {
            WipeBlock(marker);
        }
    });
    CopyOutcome outcome;
    for (const UniqueGlobal& marker : markers) {
        if (!marker) {
            return outcome;
        }
    }
    if (!text) {
        return outcome;
    }
    ClipboardScope clipboard(ClipboardOwner(), BriefOpenAttempts, OpenPauseMs);
    if (!clipboard) {
        return outcome;
    }
    outcome.Emptied = ::EmptyClipboard() != 0;
    bool allMarkers = true;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        allMarkers = SetClipboardBlock(formats[i], markers[i]) && allMarkers;
    }
    outcome.TextSet = SetClipboardBlock(CF_UNICODETEXT, text);
    outcome.AllSet = outcome.Emptied && allMarkers && outcome.TextSet;
    // Taken while the clipboard is still ours, so that no change by another program can slip in between.
    outcome.Sequence = ::GetClipboardSequenceNumber();
    return outcome;
}

// The clipboard (open) still holds what the last copy put there: nobody changed it since, or its text is still
// exactly the copied password. The text is compared where it lies, within the block's size: no copy is made.
bool ClipboardHoldsCopy(const AppState& state) {
    if (::GetClipboardSequenceNumber() == state.CopiedSequence) {
        return true;
    }
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        return false;
    }
    GlobalLockScope lock(data);
    return lock && BlockHoldsText(static_cast<const char16_t*>(lock.data()), ::GlobalSize(data) / sizeof(char16_t),
                                  state.CopiedPassword);
}

Removal RemoveCopiedPassword(const AppState& state, int attempts) {
    if (state.CopiedPassword.empty()) {
        return Removal::NotOurs;
    }
    ClipboardScope clipboard(ClipboardOwner(), attempts, OpenPauseMs);
    if (!clipboard) {
        return Removal::Busy;
    }
    if (!ClipboardHoldsCopy(state)) {
        return Removal::NotOurs;
    }
    return ::EmptyClipboard() ? Removal::Removed : Removal::Busy;
}

void ForgetCopiedPassword(AppState& state) {
    Wipe(state.CopiedPassword);
    state.CopiedSequence = 0;
    state.Countdown.RemovalDue = false;
}

// A removal during the run: a busy clipboard is tried again at the next tick while that is still worth it.
void TryRemoval(AppState& state, std::uint64_t nowMs) {
    if (RemoveCopiedPassword(state, BriefOpenAttempts) == Removal::Busy && KeepTryingRemoval(state.Countdown, nowMs)) {
        return;
    }
    ForgetCopiedPassword(state);
}

void StopCountdownTimer() {
    StopTimer(MainWindowNumber, CountdownTimer);
}

void OnTimerRaised() {
    const Event& event = CurrentEvent();
    if (event.Window == MainWindowNumber && event.Object == CountdownTimer) {
        CountdownTick(App());
    }
}

} // namespace

void RegisterClipboardMarkers(AppState& state) {
    ClipboardMarkers& m = state.Markers;
    const std::array<UINT*, 4> formats{&m.HistoryFormat, &m.CloudFormat, &m.MonitorExcludeFormat,
                                       &m.ViewerIgnoreFormat};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        *formats[i] = ::RegisterClipboardFormatW(MarkerFormatNames[i]);
    }
}

void BindCountdownTimer() {
    BindEventHandler(TimerEvent, OnTimerRaised);
}

void TransferPassword(AppState& state) {
    state.SecondsLeft = GetControlState(SecondsSpin);
    StartCountdown(state.Countdown, NowMs(state), state.SecondsLeft);
    ShowSecondsLeft(state);
    StartTimer(MainWindowNumber, CountdownTimer, static_cast<std::uint32_t>(CountdownTickMs));
    if (state.CurrentPassword.empty()) {
        FocusControl(NewButton);
        DisableControl(CopyButton, 1);
        return;
    }
    const CopyOutcome outcome = PutOnClipboard(state);
    if (outcome.Emptied) {
        ForgetCopiedPassword(state); // what an earlier copy left there went with the rest
    }
    if (outcome.TextSet) {
        state.CopiedPassword.assign(state.CurrentPassword);
        state.CopiedSequence = outcome.Sequence;
        state.Countdown.RemovalDue = true;
    }
    if (!outcome.AllSet) {
        // The countdown goes on: a password that reached the clipboard all the same is removed at its end.
        ShowBoxWithTitle(state, TextOf(state, u"errCopy"), MB_ICONERROR);
        return;
    }
    FocusControl(NewButton);
    DisableControl(CopyButton, 1);
}

void CountdownTick(AppState& state) {
    const std::uint64_t now = NowMs(state);
    switch (NextCountdownStep(state.Countdown, now)) {
    case CountdownStep::ShowSeconds:
        state.SecondsLeft = SecondsLeftAt(state.Countdown, now);
        ShowSecondsLeft(state);
        return;
    case CountdownStep::EndAndRemove:
        state.Countdown.Counting = false;
        state.SecondsLeft = 0;
        TryRemoval(state, now);
        ShowHelpHint(state);
        DisableControl(CopyButton, 0);
        break;
    case CountdownStep::RetryRemoval:
        TryRemoval(state, now);
        break;
    case CountdownStep::Stop:
        ForgetCopiedPassword(state);
        break;
    }
    if (!state.Countdown.RemovalDue) {
        StopCountdownTimer();
    }
}

void RemovePasswordFromClipboard(AppState& state) {
    StopCountdownTimer();
    state.Countdown.Counting = false;
    RemoveCopiedPassword(state, ExitOpenAttempts); // the process must end: a clipboard still held is given up
    ForgetCopiedPassword(state);
}

} // namespace quorix
