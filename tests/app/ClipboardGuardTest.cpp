// The countdown's deadline and steps, and recognising the copied text in a clipboard block.
#include "app/portable/ClipboardGuard.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

constexpr std::uint64_t CopyAt = 1'000'000; // an arbitrary moment of the monotonic clock

struct SecondsCase {
    const char* name;
    std::int64_t seconds;
    std::uint64_t elapsedMs; // since the copy
    std::int64_t left;
};

class SecondsLeftTest : public testing::TestWithParam<SecondsCase> {};

// The rows expect the time left to be rounded to the nearest whole second, half up: with 5
// seconds, 1980 ms after the copy leaves 3020 ms and shows 3, and 4960 ms leaves 40 ms and shows
// 0; with 60 seconds, 41500 ms leaves 18500 ms and shows 19.
TEST_P(SecondsLeftTest, CountsWholeSecondsToTheDeadline) {
    const SecondsCase& c = GetParam();
    ClipboardCountdown countdown;
    StartCountdown(countdown, CopyAt, c.seconds);
    EXPECT_TRUE(countdown.Counting);
    // A negative count is clamped to zero, so its deadline is the copy's own moment and nothing is
    // left at once.
    EXPECT_EQ(countdown.DeadlineMs, CopyAt + static_cast<std::uint64_t>(std::max<std::int64_t>(c.seconds, 0)) * 1000);
    EXPECT_EQ(SecondsLeftAt(countdown, CopyAt + c.elapsedMs), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondsLeftTest,
    testing::Values(SecondsCase{"AtTheCopy", 5, 0, 5}, SecondsCase{"OnTimeTicks", 5, 1000, 4},
                    SecondsCase{"TickALittleLate", 5, 2030, 3}, SecondsCase{"TickALittleEarly", 5, 1980, 3},
                    SecondsCase{"MissedTicksShowWhatIsLeft", 60, 41'500, 19}, SecondsCase{"LastSecond", 5, 4000, 1},
                    SecondsCase{"EarlyLastTickEnds", 5, 4960, 0}, SecondsCase{"AtTheDeadline", 5, 5000, 0},
                    SecondsCase{"LongAfter", 5, 90'000, 0}, SecondsCase{"NegativeSecondsEndAtOnce", -3, 0, 0}),
    quorix::test::RowName{});

// Before the deadline the step shows seconds and at the deadline it ends and removes. Only when
// Counting has been cleared does the step become Stop.
TEST(CountdownStepTest, CountsThenEndsThenStops) {
    ClipboardCountdown countdown;
    StartCountdown(countdown, CopyAt, 2);
    EXPECT_EQ(NextCountdownStep(countdown, CopyAt + 1000), CountdownStep::ShowSeconds);
    EXPECT_EQ(NextCountdownStep(countdown, CopyAt + 2000), CountdownStep::EndAndRemove);
    countdown.Counting = false; // what the end does
    EXPECT_EQ(NextCountdownStep(countdown, CopyAt + 3000), CountdownStep::Stop);
}

// Once the count is over with a removal still due, each tick retries the removal until
// RemovalRetryMs after the deadline. That bound is exclusive: at deadline + RemovalRetryMs - 1 it
// still retries, and at deadline + RemovalRetryMs it stops.
TEST(CountdownStepTest, ABusyClipboardIsTriedAgainForAMinuteAfterTheDeadline) {
    ClipboardCountdown countdown;
    StartCountdown(countdown, CopyAt, 5);
    countdown.Counting = false;
    countdown.RemovalDue = true;
    const std::uint64_t deadline = countdown.DeadlineMs;
    EXPECT_EQ(NextCountdownStep(countdown, deadline + 1000), CountdownStep::RetryRemoval);
    EXPECT_TRUE(KeepTryingRemoval(countdown, deadline + RemovalRetryMs - 1));
    EXPECT_EQ(NextCountdownStep(countdown, deadline + RemovalRetryMs - 1), CountdownStep::RetryRemoval);
    EXPECT_FALSE(KeepTryingRemoval(countdown, deadline + RemovalRetryMs));
    EXPECT_EQ(NextCountdownStep(countdown, deadline + RemovalRetryMs), CountdownStep::Stop);
}

// RemovalDue is left set, yet a new start must win: the new deadline is CopyAt + 17000, so at
// CopyAt + 8000 the step shows seconds and 9000 ms are left.
TEST(CountdownStepTest, ACopyDuringTheRetriesCountsAgain) {
    ClipboardCountdown countdown;
    StartCountdown(countdown, CopyAt, 5);
    countdown.Counting = false;
    countdown.RemovalDue = true;
    StartCountdown(countdown, CopyAt + 7000, 10);
    EXPECT_EQ(NextCountdownStep(countdown, CopyAt + 8000), CountdownStep::ShowSeconds);
    EXPECT_EQ(SecondsLeftAt(countdown, CopyAt + 8000), 9);
}

struct BlockCase {
    const char* name;
    // The block's size is the count of code units BlockHoldsText may read, so rows without a zero
    // test that it stops at the end.
    std::u16string block; // the clipboard block's code units, exactly as large as the block
    std::u16string text;
    bool holds;
};

class BlockHoldsTextTest : public testing::TestWithParam<BlockCase> {};

// The match ends at the block's first zero or at its end, whichever comes first. The text must
// fill that span exactly: trailing zeros are fine, while a shorter, longer or differently cased
// span is not.
TEST_P(BlockHoldsTextTest, ComparesUpToTheZeroWithinTheBlock) {
    const BlockCase& c = GetParam();
    // A block of its own on the heap, so that AddressSanitizer sees any read beyond its end.
    std::vector<char16_t> block(c.block.begin(), c.block.end());
    EXPECT_EQ(BlockHoldsText(block.data(), block.size(), c.text), c.holds);
}

// Blocks with zeros inside are built with an explicit length, since a literal alone would stop the
// string at its first zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockHoldsTextTest,
    testing::Values(BlockCase{"Same", std::u16string(u"pa$$w0rd\0", 9), u"pa$$w0rd", true},
                    BlockCase{"ZeroFilledTail", std::u16string(u"pa$$w0rd\0\0\0", 11), u"pa$$w0rd", true},
                    BlockCase{"NoTerminatingZero", u"pa$$w0rd", u"pa$$w0rd", true},
                    BlockCase{"Other", std::u16string(u"not yours\0", 10), u"pa$$w0rd", false},
                    BlockCase{"Longer", std::u16string(u"pa$$w0rd!\0", 10), u"pa$$w0rd", false},
                    BlockCase{"Shorter", std::u16string(u"pa$$w0r\0", 8), u"pa$$w0rd", false},
                    BlockCase{"CutByTheBlockSize", u"pa$$w0r", u"pa$$w0rd", false},
                    BlockCase{"CaseMatters", std::u16string(u"PA$$W0RD\0", 9), u"pa$$w0rd", false},
                    BlockCase{"TextAfterAZeroDoesNotCount", std::u16string(u"pa$$\0w0rd", 9), u"pa$$w0rd", false},
                    BlockCase{"EmptyBlock", u"", u"pa$$w0rd", false}),
    quorix::test::RowName{});

// A null block of size zero holds no text, whatever text is asked for.
TEST(BlockHoldsTextTest, NoBlockHoldsNothing) {
    EXPECT_FALSE(BlockHoldsText(nullptr, 0, u"x"));
}

} // namespace
} // namespace quorix
