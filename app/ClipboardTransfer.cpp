#include "app/ClipboardTransfer.h"

#include "app/FailureGuard.h"
#include "app/MainWindow.h"
#include "i18n/FormatText.h"
#include "platform/portable/TextNumber.h"
#include "platform/portable/Wipe.h"
#include "platform/system/WinText.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Window.h"

#include <array>
#include <cstdint>

namespace quorix {
namespace {

enum class Removal {
    Removed, // the clipboard held the copied password and was emptied
    NotOurs, // nothing was copied, another program has taken the clipboard, or it holds other text: left alone
    Busy,    // another program holds the clipboard open: nothing could be checked or removed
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

OpenClipboardFunction OpenFunction(const AppState& state) {
    return state.OpenClipboardOnce ? state.OpenClipboardOnce : ::OpenClipboard;
}

// The clipboard is still the program's own: the last EmptyClipboard was the copy's. Once another program has
// emptied it to put something there, its content is never read (which could make that program render text on
// request and wait for it) or removed, whatever text it holds.
bool ClipboardStillOurs() {
    HWND window = ClipboardOwner();
    return window != nullptr && ::GetClipboardOwner() == window;
}

void ShowSecondsLeft(const AppState& state) {
    const std::u16string seconds = DecimalText(state.SecondsLeft);
    SetStatusText(MainStatusBar, 0, u" " + FormatText(LookupTextFor(state.Texts, u"clip", seconds), seconds));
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

// The clipboard (open, and still owned by the main window) holds what the last copy put there: nobody changed it
// since, or its text is still exactly the copied password. Owned by the program, the text is the program's own
// block or one set beside it without emptying; a request to render it would come to the main window itself. The
// text is compared where it lies, within the block's size: no copy is made.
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

// The clipboard (open, and still owned by the main window) holds the copied password: its text block is cleared
// before EmptyClipboard frees it, which would leave the password behind in freed memory of the process.
void ClearCopiedText() {
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        return;
    }
    GlobalLockScope lock(data);
    if (lock) {
        WipeBytes(lock.data(), ::GlobalSize(data));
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
    {
        ClipboardScope clipboard(ClipboardOwner(), BriefOpenAttempts, OpenPauseMs, OpenFunction(state));
        if (!clipboard) {
            return outcome;
        }
        if (!state.CopiedPassword.empty() && ClipboardStillOurs() && ClipboardHoldsCopy(state)) {
            ClearCopiedText(); // an earlier copy, which this one replaces
        }
        outcome.Emptied = ::EmptyClipboard() != 0;
        bool allMarkers = true;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            allMarkers = SetClipboardBlock(formats[i], markers[i]) && allMarkers;
        }
        outcome.TextSet = SetClipboardBlock(CF_UNICODETEXT, text);
        outcome.AllSet = outcome.Emptied && allMarkers && outcome.TextSet;
    }
    // Taken once the clipboard is closed: closing may change the number (Wine adds the text formats it derives
    // from the Unicode text then, and counts that as a change). Another program that changed the clipboard in
    // between must have emptied it, which makes it the owner: the removal and the failure guards then leave it.
    outcome.Sequence = ::GetClipboardSequenceNumber();
    return outcome;
}

Removal RemoveCopiedPassword(const AppState& state, int attempts) {
    if (state.CopiedPassword.empty() || !ClipboardStillOurs()) {
        return Removal::NotOurs;
    }
    ClipboardScope clipboard(ClipboardOwner(), attempts, OpenPauseMs, OpenFunction(state));
    if (!clipboard) {
        return Removal::Busy;
    }
    if (!ClipboardStillOurs() || !ClipboardHoldsCopy(state)) {
        return Removal::NotOurs;
    }
    ClearCopiedText();
    return ::EmptyClipboard() ? Removal::Removed : Removal::Busy;
}

void ForgetCopiedPassword(AppState& state) {
    Wipe(state.CopiedPassword);
    state.CopiedSequence = 0;
    ForgetClipboardCopy();
    state.Countdown.RemovalDue = false;
}

// The removal is given up while the clipboard may still hold the password: the status line says so.
void GiveUpRemoval(AppState& state) {
    ForgetCopiedPassword(state);
    SetStatusText(MainStatusBar, 0, u" " + TextOf(state, u"errClear"));
}

// A removal during the run: one attempt to open the clipboard, so that the tick holds the window no longer than
// that; a busy clipboard is tried again at the next tick for a minute after the deadline, then given up.
void TryRemoval(AppState& state, std::uint64_t nowMs) {
    if (RemoveCopiedPassword(state, TickOpenAttempts) != Removal::Busy) {
        ForgetCopiedPassword(state);
    } else if (!KeepTryingRemoval(state.Countdown, nowMs)) {
        GiveUpRemoval(state);
    }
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
    const std::array<UINT*, std::size(MarkerFormatNames)> formats{&m.HistoryFormat, &m.CloudFormat,
                                                                  &m.MonitorExcludeFormat, &m.ViewerIgnoreFormat};
    for (std::size_t i = 0; i < formats.size(); ++i) {
        *formats[i] = ::RegisterClipboardFormatW(MarkerFormatNames[i]);
    }
}

void BindCountdownTimer() {
    BindEventHandler(TimerEvent, OnTimerRaised);
}

void TransferPassword(AppState& state) {
    // Only a copy that put its password on the clipboard starts the countdown (again): each copied password leaves
    // at its own copy time plus the seconds, and a copy that left the clipboard as it was moves no deadline of an
    // earlier copy; a running countdown and its status line go on.
    if (state.CurrentPassword.empty()) {
        FocusControl(NewButton);
        DisableControl(CopyButton);
        return;
    }
    const CopyOutcome outcome = PutOnClipboard(state);
    if (outcome.Emptied) {
        ForgetCopiedPassword(state); // what an earlier copy left there went with the rest
    }
    if (outcome.TextSet) {
        Wipe(state.CopiedPassword); // a longer password would move it, leaving the earlier one in freed memory
        state.CopiedPassword.assign(state.CurrentPassword);
        state.CopiedSequence = outcome.Sequence;
        NoteClipboardCopy(ClipboardOwner(), outcome.Sequence);
        state.Countdown.RemovalDue = true;
        state.SecondsLeft = GetControlState(SecondsSpin);
        StartCountdown(state.Countdown, NowMs(state), state.SecondsLeft);
        ShowSecondsLeft(state);
        StartTimer(MainWindowNumber, CountdownTimer, static_cast<std::uint32_t>(CountdownTickMs));
    }
    if (!outcome.AllSet) {
        // A password that reached the clipboard all the same is removed at the end of its countdown.
        ShowBoxWithTitle(state, TextOf(state, u"errCopy"), MB_ICONERROR);
        return;
    }
    FocusControl(NewButton);
    DisableControl(CopyButton);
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
        ShowHelpHint(state); // first: a removal given up at once (a tick a minute late) says so after it
        EnableControl(CopyButton);
        TryRemoval(state, now);
        break;
    case CountdownStep::RetryRemoval:
        TryRemoval(state, now);
        break;
    case CountdownStep::Stop:
        if (state.Countdown.RemovalDue) {
            GiveUpRemoval(state); // the minute of retries went by without a tick that could try
        }
        break;
    }
    if (!state.Countdown.RemovalDue) {
        StopCountdownTimer();
    }
}

RemovalResult RemovePasswordFromClipboard(AppState& state) {
    StopCountdownTimer();
    if (state.Countdown.Counting) {
        // The countdown ends here: at the end of a session that goes on, the window is ready for the next copy.
        state.Countdown.Counting = false;
        state.SecondsLeft = 0;
        ShowHelpHint(state);
        EnableControl(CopyButton);
    }
    // The process must end (or the session): a clipboard still held after about a second is given up.
    const Removal removal = RemoveCopiedPassword(state, ExitOpenAttempts);
    ForgetCopiedPassword(state);
    return removal == Removal::Busy ? RemovalResult::GivenUp : RemovalResult::Settled;
}

} // namespace quorix
