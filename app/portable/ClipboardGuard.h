#pragma once
// When a copied password leaves the clipboard: the countdown runs to a deadline on a monotonic clock (not a
// count of timer ticks, which pile up and merge while a message box is open), a busy clipboard is tried again
// for a while after the deadline, and content is recognised as the program's own before it is removed.
// Portable: no Windows header; times are milliseconds of a monotonic clock.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorix {

inline constexpr std::uint64_t CountdownTickMs = 1000;
// A tick this much before a whole second still counts as that second: timers are a few milliseconds early or
// late, and the status line must neither repeat nor skip a number because of it.
inline constexpr std::uint64_t TickToleranceMs = 50;
// After the deadline a clipboard held by another program is tried once a tick for this long.
inline constexpr std::uint64_t RemovalRetryMs = 60000;
// Opening the clipboard is tried this many times, OpenPauseMs apart, before it counts as busy: briefly for a
// copy, once for each tick of a removal during the run (the next tick tries again), about a second at exit and
// at the end of the session.
inline constexpr int BriefOpenAttempts = 10;
inline constexpr int TickOpenAttempts = 1;
inline constexpr int ExitOpenAttempts = 50;
inline constexpr unsigned OpenPauseMs = 20;

struct ClipboardCountdown {
    bool Counting = false;   // the status line shows the seconds left
    bool RemovalDue = false; // a copied password waits to be removed (during the count and while retrying)
    std::uint64_t DeadlineMs = 0;
};

// A copy was made (or tried) at `nowMs`: the count runs `seconds` from now.
void StartCountdown(ClipboardCountdown& countdown, std::uint64_t nowMs, std::int64_t seconds);

// Whole seconds left at `nowMs`, rounded up, never below 0; 0 once the deadline has come (within the tolerance).
std::int64_t SecondsLeftAt(const ClipboardCountdown& countdown, std::uint64_t nowMs);

enum class CountdownStep {
    ShowSeconds,  // still counting: show SecondsLeftAt
    EndAndRemove, // the deadline has come: restore the status line, then remove the copied password
    RetryRemoval, // after the deadline, the clipboard was busy: try the removal again
    Stop,         // nothing left to do: stop the timer
};

// What a timer tick at `nowMs` does.
CountdownStep NextCountdownStep(const ClipboardCountdown& countdown, std::uint64_t nowMs);

// After a removal attempt at `nowMs` found the clipboard busy: true while it is still worth trying again.
bool KeepTryingRemoval(const ClipboardCountdown& countdown, std::uint64_t nowMs);

// True when `units` code units of clipboard text (a block of another program's making: the terminating zero may
// be missing) hold exactly `text` up to their first zero unit. Reads nothing beyond `units`.
bool BlockHoldsText(const char16_t* block, std::size_t units, std::u16string_view text);

} // namespace quorix
