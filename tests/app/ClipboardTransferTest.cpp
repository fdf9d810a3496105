// The copy to the real clipboard, the countdown and the removal of the password.
#include "AppTestSupport.h"
#include "ClipboardHolder.h"

#include "ShippedLanguageFiles.h"
#include "app/ClipboardTransfer.h"
#include "i18n/LanguageFile.h"
#include "i18n/ShippedLanguages.h"
#include "platform/system/Unique.h"
#include "platform/win32/Clipboard.h"
#include "tests/common/TestNames.h"

#include <cstring>
#include <filesystem>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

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

class ClipboardTransferTest : public ClipboardWindowTest {
protected:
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
                         " Still in the clipboard for 1 second"}));
    EXPECT_FALSE(Enabled(CopyButton));
    Tick();
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT).size(), 0u);
    EXPECT_EQ(ClipboardBytes(state.Markers.HistoryFormat).size(), 0u);
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
    EXPECT_TRUE(Enabled(CopyButton));
}

// The status line in the form of the seconds it shows, with the shipped language files: English and German take
// "one" for 1 only, French for 0 and 1 (the same at 1 and 2 here, in other words), Russian one, few and many.
struct CountdownFormRow {
    const char* name;
    const char16_t* language; // a file of lang/
    const char* atFive;
    const char* atTwo;
    const char* atOne;
};

class CountdownForms : public ClipboardTransferTest, public testing::WithParamInterface<CountdownFormRow> {};

TEST_P(CountdownForms, StatusLineTakesTheFormOfTheSecondsLeft) {
    const CountdownFormRow& row = GetParam();
    const std::filesystem::path file =
        SourceFolder() / "lang" / std::filesystem::path(std::u16string(row.language) + u".lng");
    ASSERT_EQ(LoadLanguage(state.Texts, file.u16string()), LanguageLoadResult::Loaded);
    state.Texts.Plurals = PluralRuleOfLanguage(row.language);
    BuildWithSeconds(5);
    TransferPassword(state);
    EXPECT_EQ(Narrow(StatusText()), row.atFive);
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(Narrow(StatusText()), row.atTwo);
    Tick();
    EXPECT_EQ(Narrow(StatusText()), row.atOne);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, CountdownForms,
    testing::Values(
        CountdownFormRow{"English", u"English", " Still in the clipboard for 5 seconds",
                         " Still in the clipboard for 2 seconds", " Still in the clipboard for 1 second"},
        CountdownFormRow{"German", u"Deutsch", " Noch 5 Sekunden in der Zwischenablage",
                         " Noch 2 Sekunden in der Zwischenablage", " Noch 1 Sekunde in der Zwischenablage"},
        CountdownFormRow{"French", u"Fran\u00e7ais", " Encore 5 secondes dans le Presse-papiers",
                         " Encore 2 secondes dans le Presse-papiers", " Encore 1 seconde dans le Presse-papiers"},
        CountdownFormRow{"Russian", u"\u0420\u0443\u0441\u0441\u043a\u0438\u0439",
                         " \u0412 \u0431\u0443\u0444\u0435\u0440\u0435 \u043e\u0431\u043c\u0435\u043d\u0430 "
                         "\u0435\u0449\u0451 5 \u0441\u0435\u043a\u0443\u043d\u0434",
                         " \u0412 \u0431\u0443\u0444\u0435\u0440\u0435 \u043e\u0431\u043c\u0435\u043d\u0430 "
                         "\u0435\u0449\u0451 2 \u0441\u0435\u043a\u0443\u043d\u0434\u044b",
                         " \u0412 \u0431\u0443\u0444\u0435\u0440\u0435 \u043e\u0431\u043c\u0435\u043d\u0430 "
                         "\u0435\u0449\u0451 1 \u0441\u0435\u043a\u0443\u043d\u0434\u0443"}),
    RowName{});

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

// Once another program has emptied the clipboard to put its own content there, that content is never read or
// removed, whatever text it holds: the same text copied again by another program stays.
TEST_F(ClipboardTransferTest, TheSameTextCopiedAgainByAnotherProgramIsLeftAlone) {
    BuildWithSeconds(5);
    TransferPassword(state);
    const std::u16string copied = state.CurrentPassword;
    PutText(copied); // another owner, a new sequence number, the same text
    Tick(5000);
    EXPECT_EQ(ReadClipboardText(), copied);
    EXPECT_TRUE(TimerStopped());
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
    HandleControlEvent(state, NewButton, TypeClick);
    TransferPassword(state);
    PutText(copied);
    EXPECT_EQ(RemovePasswordFromClipboard(state), RemovalResult::Settled);
    EXPECT_EQ(ReadClipboardText(), copied);
}

// Text the program's own copy holds, with a format added by another program that did not empty the clipboard:
// still the program's clipboard, and still its password.
TEST_F(ClipboardTransferTest, AFormatAddedBesideTheCopiedTextDoesNotKeepItThere) {
    BuildWithSeconds(5);
    TransferPassword(state);
    {
        ClipboardScope clipboard;
        ASSERT_TRUE(clipboard);
        std::uint32_t value = 1;
        UniqueGlobal block = AllocateClipboardBlock(&value, sizeof value);
        ASSERT_TRUE(SetClipboardBlock(::RegisterClipboardFormatW(L"QuorixTestAddedFormat"), block));
    }
    Tick(5000);
    EXPECT_TRUE(ReadClipboardText().empty());
}

int OpenAttempts = 0;
BOOL WINAPI CountOpenAttemptAsBusy(HWND) {
    ++OpenAttempts;
    return FALSE;
}

// A tick may hold the window only briefly: each tick of the removal makes a single attempt to open the
// clipboard, the exit about a second's worth.
TEST_F(ClipboardTransferTest, EachTickOfTheRemovalMakesOneOpenAttempt) {
    BuildWithSeconds(5);
    TransferPassword(state);
    OpenAttempts = 0;
    state.OpenClipboardOnce = CountOpenAttemptAsBusy;
    Tick(5000);
    EXPECT_EQ(OpenAttempts, 1);
    Tick();
    EXPECT_EQ(OpenAttempts, 2);
    EXPECT_TRUE(state.Countdown.RemovalDue);
    EXPECT_EQ(RemovePasswordFromClipboard(state), RemovalResult::GivenUp);
    EXPECT_EQ(OpenAttempts, 2 + ExitOpenAttempts);
    EXPECT_LE(ExitOpenAttempts * OpenPauseMs, 1000u); // the exit waits about a second at most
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

TEST_F(ClipboardTransferTest, ClipboardHeldForAMinuteAfterTheDeadlineIsGivenUpAndTheStatusLineSaysSo) {
    BuildWithSeconds(5);
    TransferPassword(state);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.held());
    Tick(5000);
    EXPECT_TRUE(state.Countdown.RemovalDue);
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help."); // still trying
    Tick(RemovalRetryMs - 1000);
    EXPECT_TRUE(state.Countdown.RemovalDue);
    Tick();
    EXPECT_TRUE(TimerStopped());
    EXPECT_TRUE(state.CopiedPassword.empty());
    EXPECT_EQ(Narrow(StatusText()), " The copied password could not be removed from the clipboard.");
    EXPECT_TRUE(RecordedBoxes().empty());
}

// The ticks of the minute came late and as one (a message box's own loop, a suspended machine): the minute is
// over all the same, and the status line says the password may still be there.
TEST_F(ClipboardTransferTest, RetriesThatTheClockOvertookAreGivenUpAndTheStatusLineSaysSo) {
    BuildWithSeconds(5);
    TransferPassword(state);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.held());
    Tick(5000);
    Tick(RemovalRetryMs + 5000);
    EXPECT_TRUE(TimerStopped());
    EXPECT_EQ(Narrow(StatusText()), " The copied password could not be removed from the clipboard.");

    // The deadline's own tick came more than a minute late.
    holder.Release();
    TransferPassword(state);
    ClipboardHolder again;
    ASSERT_TRUE(again.held());
    Tick(5000 + RemovalRetryMs + 1000);
    EXPECT_TRUE(TimerStopped());
    EXPECT_EQ(Narrow(StatusText()), " The copied password could not be removed from the clipboard.");
    EXPECT_TRUE(Enabled(CopyButton));
}

TEST_F(ClipboardTransferTest, ClipboardHeldAtExitIsGivenUpAndTheExitGoesOn) {
    BuildWithSeconds(60);
    TransferPassword(state);
    ClipboardHolder holder;
    ASSERT_TRUE(holder.held());
    EXPECT_EQ(RemovePasswordFromClipboard(state), RemovalResult::GivenUp);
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

TEST_F(ClipboardTransferTest, WithoutPasswordTheClipboardIsNotTouchedAndNoCountdownStarts) {
    Build();
    PutText(u"keep me");
    TransferPassword(state);
    EXPECT_EQ(Narrow(ReadClipboardText()), "keep me");
    EXPECT_EQ(FocusedControl(), NewButton);
    EXPECT_FALSE(Enabled(CopyButton));
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
    EXPECT_TRUE(TimerStopped());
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

TEST_F(ClipboardTransferTest, BusyClipboardShowsTheErrorAndStartsNoCountdown) {
    BuildWithSeconds(5);
    FocusControl(LengthSpin);
    PutText(u"keep me");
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
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help."); // nothing was copied: nothing counts down
    EXPECT_TRUE(TimerStopped());
    EXPECT_EQ(Narrow(ReadClipboardText()), "keep me");
}

// Copy P1, make P2, copy while another program holds the clipboard: P1 still leaves at its own deadline, and
// its countdown goes on in the status line as if nothing had happened.
TEST_F(ClipboardTransferTest, AFailedCopyMovesNoEarlierDeadline) {
    BuildWithSeconds(5);
    TransferPassword(state);
    const std::u16string first = state.CurrentPassword;
    Tick();
    Tick();
    HandleControlEvent(state, NewButton, TypeClick);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.held());
        TransferPassword(state);
    }
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 3 seconds");
    EXPECT_EQ(state.SecondsLeft, 3);
    Tick();
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 2 seconds");
    Tick();
    EXPECT_EQ(ReadClipboardText(), first);
    Tick(); // five seconds after the first copy
    EXPECT_TRUE(ReadClipboardText().empty());
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
    EXPECT_TRUE(TimerStopped());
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
