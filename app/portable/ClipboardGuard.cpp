/*
 * Counts down to the removal of a copied password. StartCountdown fixes the deadline, and on each
 * timer tick NextCountdownStep decides whether to show the seconds left, remove the password,
 * retry a busy clipboard or stop. BlockHoldsText checks the clipboard text before it is removed.
 */
#include "app/portable/ClipboardGuard.h"

#include <algorithm>

namespace quorix {

void StartCountdown(ClipboardCountdown& countdown, std::uint64_t nowMs, std::int64_t seconds) {
    countdown.Counting = true;
    // A negative count is treated as 0, so the deadline becomes now. Example: nowMs 5000 and 30
    // seconds give a deadline of 35000.
    countdown.DeadlineMs = nowMs + static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0)) * CountdownTickMs;
}

std::int64_t SecondsLeftAt(const ClipboardCountdown& countdown, std::uint64_t nowMs) {
    if (nowMs + TickToleranceMs >= countdown.DeadlineMs) {
        return 0;
    }
    const std::uint64_t left = countdown.DeadlineMs - nowMs - TickToleranceMs;
    // Example with a deadline of 35000: at 5960 there are 28990 ms left after the tolerance, which
    // rounds up to 29; at 33960 there are 990 ms left, giving 1; at 34950 the check above returns
    // 0.
    return static_cast<std::int64_t>((left + CountdownTickMs - 1) / CountdownTickMs);
}

CountdownStep NextCountdownStep(const ClipboardCountdown& countdown, std::uint64_t nowMs) {
    if (countdown.Counting) {
        return SecondsLeftAt(countdown, nowMs) > 0 ? CountdownStep::ShowSeconds : CountdownStep::EndAndRemove;
    }
    // Retrying happens only while a removal is still due and less than RemovalRetryMs has passed
    // since the deadline.
    return countdown.RemovalDue && KeepTryingRemoval(countdown, nowMs) ? CountdownStep::RetryRemoval
                                                                       : CountdownStep::Stop;
}

bool KeepTryingRemoval(const ClipboardCountdown& countdown, std::uint64_t nowMs) {
    return nowMs < countdown.DeadlineMs + RemovalRetryMs;
}

bool BlockHoldsText(const char16_t* block, std::size_t units, std::u16string_view text) {
    if (!block) {
        return false;
    }
    // The length stops at the first zero unit, or at `units` when the block has no zero.
    const std::size_t length = std::find(block, block + units, u'\0') - block;
    return std::u16string_view(block, length) == text;
}

} // namespace quorix
