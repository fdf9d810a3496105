// The copy to the real clipboard, the countdown and the removal of the password.
#include "AppTestSupport.h"
#include "ClipboardHolder.h"

#include "app/ClipboardTransfer.h"
#include "platform/system/Unique.h"
#include "platform/win32/Clipboard.h"

#include <cstring>

namespace quorix::test {
namespace {

// What a clipboard format holds, read with the clipboard opened by nobody else.
std::vector<unsigned char> ClipboardBytes(UINT format) {
    ClipboardScope clipboard;
    if (!clipboard) {
        ADD_FAILURE() << "the clipboard cannot be opened";
        return {};
    }
    HANDLE data = ::GetClipboardData(format);
    if (!data) {
        return {};
    }
    GlobalLockScope lock(data);
    const auto* bytes = static_cast<const unsigned char*>(lock.data());
    return std::vector<unsigned char>(bytes, bytes + ::GlobalSize(data));
}

void PutText(std::u16string_view text) {
    ClipboardScope clipboard;
    ASSERT_TRUE(clipboard);
    ::EmptyClipboard();
    UniqueGlobal block = AllocateClipboardText(text);
    ASSERT_TRUE(SetClipboardBlock(CF_UNICODETEXT, block));
}

class ClipboardTransferTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        WipeClipboard();
    }
    void TearDown() override {
        WipeClipboard();
        MainWindowTest::TearDown();
    }
    // The timer's next tick, a second after the last one.
    void Tick(std::uint64_t ms = CountdownTickMs) {
        TestNow() += ms;
        CountdownTick(state);
    }
    bool TimerStopped() { return !state.Countdown.Counting && !state.Countdown.RemovalDue; }
    void BuildWithSeconds(std::int64_t seconds) {
        Settings settings;
        settings.SecondsInClipboard = seconds;
        Build(settings);
        HandleControlEvent(state, NewButton, TypeClick);
        ASSERT_EQ(state.CurrentPassword.size(), 12u);
    }
};

TEST_F(ClipboardTransferTest, CopyPutsTheFourMarkersAndTheText) {
    BuildWithSeconds(10);
    FocusControl(LengthSpin);
    TransferPassword(state);
    for (const wchar_t* name : MarkerFormatNames) {
        EXPECT_EQ(ClipboardBytes(::RegisterClipboardFormatW(name)), std::vector<unsigned char>(4, 0)) << name;
    }
    std::vector<unsigned char> text = ClipboardBytes(CF_UNICODETEXT);
    ASSERT_EQ(text.size(), 2 * state.CurrentPassword.size() + 2);
    EXPECT_EQ(std::memcmp(text.data(), state.CurrentPassword.c_str(), text.size()), 0);
    EXPECT_EQ(Narrow(ReadClipboardText()), Narrow(state.CurrentPassword));
    EXPECT_FALSE(Enabled(CopyButton));
    EXPECT_EQ(FocusedControl(), NewButton);
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 10 seconds");
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(ClipboardTransferTest, CountdownShowsEverySecondAndEmptiesTheClipboardAtItsEnd) {
    BuildWithSeconds(5);
    TransferPassword(state);
    std::vector<std::string> shown{Narrow(StatusText())};
    for (int tick = 0; tick < 4; ++tick) {
        Tick();
        shown.push_back(Narrow(StatusText()));
        EXPECT_EQ(Narrow(ReadClipboardText()), Narrow(state.CurrentPassword));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         " Still in the clipboard for 5 seconds", " Still in the clipboard for 4 seconds",
                         " Still in the clipboard for 3 seconds", " Still in the clipboard for 2 seconds",
                         " Still in the clipboard for 1 seconds"}));
    EXPECT_FALSE(Enabled(CopyButton));
    Tick();
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT).size(), 0u);
    EXPECT_EQ(ClipboardBytes(state.Markers.HistoryFormat).size(), 0u);
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
    EXPECT_TRUE(Enabled(CopyButton));
}

TEST_F(ClipboardTransferTest, CountdownUsesTheSpinsOwnValue) {
    BuildWithSeconds(10);
    SetControlState(SecondsSpin, 7); // typed but the field not left yet: the stored value is still 10
    TransferPassword(state);
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 7 seconds");
    EXPECT_EQ(state.Current.SecondsInClipboard, 10);
}

TEST_F(ClipboardTransferTest, AnotherProgramsTextIsLeftAlone) {
    BuildWithSeconds(5);
    TransferPassword(state);
    PutText(u"not yours");
    for (int tick = 0; tick < 5; ++tick) {
        Tick();
    }
    EXPECT_EQ(Narrow(ReadClipboardText()), "not yours");
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
}

TEST_F(ClipboardTransferTest, NewPasswordDuringTheCountdownStillRemovesTheCopiedOneAtTheEnd) {
    BuildWithSeconds(5);
    TransferPassword(state);
    const std::u16string copied = state.CurrentPassword;
    Tick();
    HandleControlEvent(state, NewButton, TypeClick);
    ASSERT_NE(state.CurrentPassword, copied);
    EXPECT_TRUE(Enabled(CopyButton));
    EXPECT_EQ(state.SecondsLeft, 4); // the countdown goes on
    for (int tick = 0; tick < 3; ++tick) {
        Tick();
    }
    EXPECT_EQ(ReadClipboardText(), copied);
    Tick();
    EXPECT_TRUE(ReadClipboardText().empty());
    EXPECT_TRUE(TimerStopped());
}

TEST_F(ClipboardTransferTest, NewPasswordAfterTheCopyIsRemovedAtExitToo) {
    BuildWithSeconds(60);
    TransferPassword(state);
    HandleControlEvent(state, NewButton, TypeClick);
    RemovePasswordFromClipboard(state);
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT).size(), 0u);
    EXPECT_TRUE(state.CopiedPassword.empty()); // the kept copy is gone
}

TEST_F(ClipboardTransferTest, TheSameTextCopiedAgainByAnotherProgramIsStillTheCopiedPassword) {
    BuildWithSeconds(5);
    TransferPassword(state);
    const std::u16string copied = state.CurrentPassword;
    PutText(copied); // a new sequence number, the same secret
    Tick(5000);
    EXPECT_TRUE(ReadClipboardText().empty());
}

TEST_F(ClipboardTransferTest, MissedTicksShowTheSecondsActuallyLeft) {
    BuildWithSeconds(10);
    TransferPassword(state);
    Tick(3500); // the ticks of a message box's time came late and as one
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 7 seconds");
    Tick(6500);
    EXPECT_TRUE(ReadClipboardText().empty());
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
}

TEST_F(ClipboardTransferTest, ClipboardHeldAtTheDeadlineIsEmptiedOnceReleased) {
    BuildWithSeconds(5);
    TransferPassword(state);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        Tick(5000);
        // The count is over for the user; the removal waits for the clipboard.
        EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
        EXPECT_TRUE(Enabled(CopyButton));
        EXPECT_TRUE(state.Countdown.RemovalDue);
        Tick();
        EXPECT_TRUE(state.Countdown.RemovalDue);
    }
    EXPECT_EQ(ReadClipboardText(), state.CurrentPassword);
    Tick();
    EXPECT_TRUE(ReadClipboardText().empty());
    EXPECT_TRUE(TimerStopped());
}

TEST_F(ClipboardTransferTest, ClipboardHeldForAMinuteAfterTheDeadlineIsGivenUp) {
    BuildWithSeconds(5);
    TransferPassword(state);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.held());
    Tick(5000);
    EXPECT_TRUE(state.Countdown.RemovalDue);
    Tick(RemovalRetryMs);
    EXPECT_TRUE(TimerStopped());
    EXPECT_TRUE(state.CopiedPassword.empty());
}

TEST_F(ClipboardTransferTest, ClipboardHeldAtExitIsGivenUpAndTheExitGoesOn) {
    BuildWithSeconds(60);
    TransferPassword(state);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.held());
    RemovePasswordFromClipboard(state);
    EXPECT_TRUE(TimerStopped());
    EXPECT_TRUE(state.CopiedPassword.empty());
    holder.Release();
    EXPECT_EQ(ReadClipboardText(), state.CurrentPassword); // given up: the process must end
}

TEST_F(ClipboardTransferTest, CopyAgainRestartsTheCountdown) {
    BuildWithSeconds(5);
    TransferPassword(state);
    Tick();
    Tick();
    HandleControlEvent(state, NewButton, TypeClick);
    TransferPassword(state);
    EXPECT_EQ(state.SecondsLeft, 5);
    EXPECT_EQ(Narrow(ReadClipboardText()), Narrow(state.CurrentPassword));
}

TEST_F(ClipboardTransferTest, WithoutPasswordTheClipboardIsNotTouched) {
    Build();
    PutText(u"keep me");
    TransferPassword(state);
    EXPECT_EQ(Narrow(ReadClipboardText()), "keep me");
    EXPECT_EQ(FocusedControl(), NewButton);
    EXPECT_FALSE(Enabled(CopyButton));
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 10 seconds");
    RemovePasswordFromClipboard(state);
    EXPECT_EQ(Narrow(ReadClipboardText()), "keep me");
}

TEST_F(ClipboardTransferTest, ExitWithoutPasswordLeavesAClipboardWithoutText) {
    Build();
    {
        ClipboardScope clipboard;
        ASSERT_TRUE(clipboard);
        ::EmptyClipboard();
        std::uint32_t value = 7;
        UniqueGlobal block = AllocateClipboardBlock(&value, sizeof value);
        ASSERT_TRUE(SetClipboardBlock(state.Markers.CloudFormat, block));
    }
    RemovePasswordFromClipboard(state);
    EXPECT_EQ(ClipboardBytes(state.Markers.CloudFormat), (std::vector<unsigned char>{7, 0, 0, 0}));
}

TEST_F(ClipboardTransferTest, BusyClipboardShowsTheErrorAndTheCountdownGoesOn) {
    BuildWithSeconds(5);
    FocusControl(LengthSpin);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        TransferPassword(state);
    }
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(Narrow(RecordedBoxes()[0].text), "Error copying password to the clipboard.");
    EXPECT_EQ(RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(Enabled(CopyButton));
    EXPECT_EQ(FocusedControl(), LengthSpin);
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 5 seconds");
    Tick();
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 4 seconds");
    EXPECT_TRUE(ReadClipboardText().empty());
}

TEST_F(ClipboardTransferTest, ReturnOnTheCopyButtonCopies) {
    BuildWithSeconds(10);
    FocusControl(CopyButton);
    HandleShortcut(state, ShortcutReturn);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_FALSE(Enabled(CopyButton));
    EXPECT_EQ(FocusedControl(), NewButton);
    EXPECT_EQ(Narrow(ReadClipboardText()), Narrow(state.CurrentPassword));
}

} // namespace
} // namespace quorix::test
