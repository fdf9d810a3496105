// The last line of defence: what the failure guards do with the clipboard, in the test's own process.
#include "AppTestSupport.h"
#include "tests/common/TestNames.h"

#include "app/FailureGuard.h"
#include "platform/system/Unique.h"
#include "platform/win32/Clipboard.h"

#include <csignal>

namespace quorix::test {
namespace {

using quorix::test::PrintTo;

bool ClipboardHasText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
}

// Another program's copy: the clipboard opened without an owner, emptied, the text set.
void AnotherProgramCopies() {
    ClipboardScope clipboard;
    ASSERT_TRUE(clipboard);
    ::EmptyClipboard();
    UniqueGlobal block = AllocateClipboardText(u"copied by someone else");
    ASSERT_TRUE(SetClipboardBlock(CF_UNICODETEXT, block));
}

// The main window still owns the clipboard, but something was set beside the copy: the clipboard is no longer
// exactly what the copy left.
void SomethingSetBesideTheCopy() {
    ClipboardScope clipboard(WindowHandle(MainWindowNumber));
    ASSERT_TRUE(clipboard);
    const std::uint32_t zero = 0;
    UniqueGlobal block = AllocateClipboardBlock(&zero, sizeof zero);
    ASSERT_TRUE(SetClipboardBlock(::RegisterClipboardFormatW(L"QuorixTestBeside"), block));
}

void Nothing() {}

struct GuardRow {
    const char* name;
    void (*afterCopy)();
    bool emptied; // the guard empties the clipboard
};

class FailureGuardTable : public ClipboardWindowTest, public testing::WithParamInterface<GuardRow> {
protected:
    void TearDown() override {
        ForgetClipboardCopy();
        ClipboardWindowTest::TearDown();
    }
    void CopyAPassword() {
        Build();
        HandleControlEvent(state, NewButton, TypeClick);
        TransferPassword(state);
        ASSERT_EQ(ReadClipboardText(), state.CurrentPassword);
        ASSERT_EQ(::GetClipboardOwner(), WindowHandle(MainWindowNumber));
    }
};

TEST_P(FailureGuardTable, EmptiesTheClipboardOnlyWhileItIsStillTheCopy) {
    CopyAPassword();
    GetParam().afterCopy();
    EmptyClipboardOfCopy();
    EXPECT_EQ(ClipboardHasText(), !GetParam().emptied);
}

INSTANTIATE_TEST_SUITE_P(AfterTheCopy, FailureGuardTable,
                         testing::Values(GuardRow{"NothingChanged", Nothing, true},
                                         GuardRow{"AnotherProgramCopied", AnotherProgramCopies, false},
                                         GuardRow{"SomethingSetBeside", SomethingSetBesideTheCopy, false}),
                         RowName{});

TEST_F(FailureGuardTable, NothingAfterTheCopyWasRemoved) {
    CopyAPassword();
    RemovePasswordFromClipboard(state);
    // The main window owns the clipboard again, with a text of its own and the sequence number it had at the copy's
    // removal: still no copy of a password to remove.
    {
        ClipboardScope clipboard(WindowHandle(MainWindowNumber));
        ASSERT_TRUE(clipboard);
        UniqueGlobal block = AllocateClipboardText(u"kept");
        ASSERT_TRUE(SetClipboardBlock(CF_UNICODETEXT, block));
    }
    EmptyClipboardOfCopy();
    EXPECT_TRUE(ClipboardHasText());
}

// The handlers as installed: the abort signal's and the unhandled-exception filter, each reached the way the
// runtime and the system reach it.
TEST_F(FailureGuardTable, InstalledHandlersEmptyTheClipboard) {
    InstallFailureGuards();
    using SignalHandler = void (*)(int);
    SignalHandler onAbort = std::signal(SIGABRT, SIG_DFL);
    LPTOP_LEVEL_EXCEPTION_FILTER filter = ::SetUnhandledExceptionFilter(nullptr);
    ASSERT_NE(onAbort, SIG_DFL);
    ASSERT_NE(onAbort, SIG_ERR);
    ASSERT_NE(filter, nullptr);

    CopyAPassword();
    onAbort(SIGABRT);
    EXPECT_FALSE(ClipboardHasText());

    HandleControlEvent(state, NewButton, TypeClick);
    TransferPassword(state);
    ASSERT_TRUE(ClipboardHasText());
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    CONTEXT context{};
    EXCEPTION_POINTERS pointers{&record, &context};
    EXPECT_EQ(filter(&pointers), EXCEPTION_CONTINUE_SEARCH);
    EXPECT_FALSE(ClipboardHasText());
}

} // namespace
} // namespace quorix::test
