#include "app/FailureGuard.h"

#include <atomic>
#include <csignal>

namespace quorix {
namespace {

// Written by the window's thread, read by whichever thread fails: lock-free atomics, so that a reader never waits
// and never allocates.
std::atomic<HWND> CopyOwner{nullptr};
std::atomic<std::uint32_t> CopySequence{0};

LPTOP_LEVEL_EXCEPTION_FILTER PreviousFilter = nullptr;

bool ClipboardIsTheCopy(HWND owner, std::uint32_t sequence) {
    return ::GetClipboardOwner() == owner && ::GetClipboardSequenceNumber() == sequence;
}

// After the clipboard, the failure takes its usual course: the filter set before this one (the C runtime's), then
// the system's report.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
    EmptyClipboardOfCopy();
    return PreviousFilter ? PreviousFilter(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// abort goes on to end the process when the handler returns.
void OnAbortSignal(int) {
    EmptyClipboardOfCopy();
}

} // namespace

static_assert(std::atomic<HWND>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free);

void NoteClipboardCopy(HWND owner, std::uint32_t sequence) {
    CopySequence.store(sequence);
    CopyOwner.store(owner);
}

void ForgetClipboardCopy() {
    CopyOwner.store(nullptr);
    CopySequence.store(0);
}

void EmptyClipboardOfCopy() {
    HWND owner = CopyOwner.load();
    const std::uint32_t sequence = CopySequence.load();
    if (owner == nullptr || !ClipboardIsTheCopy(owner, sequence)) {
        return;
    }
    // Opened for the owner, so that no other program can change it between the check and the emptying.
    if (!::OpenClipboard(owner)) {
        return;
    }
    if (ClipboardIsTheCopy(owner, sequence)) {
        ::EmptyClipboard();
    }
    ::CloseClipboard();
}

void InstallFailureGuards() {
    LPTOP_LEVEL_EXCEPTION_FILTER previous = ::SetUnhandledExceptionFilter(OnUnhandledException);
    if (previous != OnUnhandledException) {
        PreviousFilter = previous; // installed a second time, the filter would otherwise call itself
    }
    std::signal(SIGABRT, OnAbortSignal);
}

} // namespace quorix
