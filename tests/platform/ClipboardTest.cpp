// Reading and emptying the real clipboard, the block primitives, and a clipboard held by another process.
#include "platform/win32/Clipboard.h"

#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace quorix {
namespace {

// Puts one block of the given format on the clipboard (after emptying it); true when it was accepted.
bool PutOnClipboard(UINT format, UniqueGlobal block) {
    ClipboardScope clipboard;
    return clipboard && ::EmptyClipboard() && SetClipboardBlock(format, block);
}

bool PutText(std::u16string_view text) {
    return PutOnClipboard(CF_UNICODETEXT, AllocateClipboardText(text));
}

int CountFormats() {
    ClipboardScope clipboard;
    return clipboard ? ::CountClipboardFormats() : -1;
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(WipeClipboard(), 0); }
    void TearDown() override { WipeClipboard(); }
};

TEST_F(ClipboardTest, ReadsTextThatWasSet) {
    const std::u16string text = u"Pa$$w0rd \u00e4\u20ac\U0001F600";
    ASSERT_TRUE(PutText(text));
    EXPECT_EQ(ReadClipboardText(), text);
}

TEST_F(ClipboardTest, EmptyClipboardReadsEmpty) {
    EXPECT_EQ(ReadClipboardText(), u"");
}

TEST_F(ClipboardTest, BitmapOnlyReadsEmpty) {
    UniqueGdiObject bitmap(::CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(bitmap);
    {
        ClipboardScope clipboard;
        ASSERT_TRUE(clipboard);
        ASSERT_TRUE(::EmptyClipboard());
        ASSERT_TRUE(::SetClipboardData(CF_BITMAP, bitmap.get()));
        bitmap.release(); // the clipboard owns it now
    }
    EXPECT_GT(CountFormats(), 0);
    EXPECT_EQ(ReadClipboardText(), u"");
}

TEST_F(ClipboardTest, TextWithoutTerminatingZeroIsReadOnlyToTheBlockEnd) {
    const char16_t units[] = {u'a', u'b'};
    ASSERT_TRUE(PutOnClipboard(CF_UNICODETEXT, AllocateClipboardBlock(units, sizeof(units))));
    // Windows hands the block back as it was set, so the text is read up to the block's end. Wine (8.0) writes
    // a terminating zero over the block's last unit when it takes text onto the clipboard, so it reads "a".
    EXPECT_EQ(ReadClipboardText(), testing::UnderWine() ? u"a" : u"ab");
}

TEST_F(ClipboardTest, WipeEmptiesIt) {
    ASSERT_TRUE(PutText(u"secret"));
    EXPECT_NE(WipeClipboard(), 0);
    EXPECT_EQ(CountFormats(), 0);
    EXPECT_EQ(ReadClipboardText(), u"");
}

TEST_F(ClipboardTest, AllocatedBlockHoldsTheBytes) {
    const std::uint32_t zero = 0;
    UniqueGlobal marker = AllocateClipboardBlock(&zero, sizeof(zero));
    ASSERT_TRUE(marker);
    EXPECT_EQ(::GlobalSize(marker.get()), sizeof(zero));
    UniqueGlobal text = AllocateClipboardText(u"xy");
    ASSERT_TRUE(text);
    ASSERT_EQ(::GlobalSize(text.get()), 6u);
    GlobalLockScope lock(text.get());
    ASSERT_TRUE(lock);
    EXPECT_EQ(std::memcmp(lock.data(), u"xy", 6), 0);
    EXPECT_FALSE(AllocateClipboardBlock(&zero, 0));
}

TEST_F(ClipboardTest, AcceptedBlockIsReleasedToTheClipboard) {
    const UINT format = ::RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    ASSERT_NE(format, 0u);
    const std::uint32_t zero = 0;
    UniqueGlobal marker = AllocateClipboardBlock(&zero, sizeof(zero));
    UniqueGlobal text = AllocateClipboardText(u"pw");
    {
        ClipboardScope clipboard;
        ASSERT_TRUE(clipboard);
        ASSERT_TRUE(::EmptyClipboard());
        EXPECT_TRUE(SetClipboardBlock(format, marker));
        EXPECT_TRUE(SetClipboardBlock(CF_UNICODETEXT, text));
    }
    EXPECT_FALSE(marker);
    EXPECT_FALSE(text);
    EXPECT_EQ(ReadClipboardText(), u"pw");
    ClipboardScope clipboard;
    ASSERT_TRUE(clipboard);
    HANDLE data = ::GetClipboardData(format);
    ASSERT_NE(data, nullptr);
    ASSERT_GE(::GlobalSize(data), sizeof(zero));
    GlobalLockScope lock(data);
    ASSERT_TRUE(lock);
    EXPECT_EQ(std::memcmp(lock.data(), &zero, sizeof(zero)), 0);
}

TEST_F(ClipboardTest, RefusedBlockStaysWithItsOwner) {
    // The clipboard is not open here, so SetClipboardData refuses the block.
    UniqueGlobal text = AllocateClipboardText(u"refused");
    HGLOBAL handle = text.get();
    EXPECT_FALSE(SetClipboardBlock(CF_UNICODETEXT, text));
    ASSERT_TRUE(text);
    EXPECT_EQ(text.get(), handle);
    EXPECT_EQ(::GlobalSize(text.get()), 16u); // still a live block of ours, freed by `text`
    EXPECT_EQ(ReadClipboardText(), u"");

    UniqueGlobal none;
    ClipboardScope clipboard;
    ASSERT_TRUE(clipboard);
    EXPECT_FALSE(SetClipboardBlock(CF_UNICODETEXT, none));
}

// Another process holds the clipboard open with a window of its own until the test lets it go.
class HeldClipboardTest : public ClipboardTest {
protected:
    void Hold() {
        std::wstring suffix = std::to_wstring(::GetCurrentProcessId());
        std::wstring readyName = L"QuorixClipboardReady" + suffix;
        std::wstring releaseName = L"QuorixClipboardRelease" + suffix;
        ready_.reset(::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str()));
        release_.reset(::CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str()));
        ASSERT_TRUE(ready_ && release_);
        holder_ = testing::StartProcess(u"\"" + testing::HelperPath(u"quorix_clipboard_holder.exe") + u"\" " +
                                        FromWide(readyName) + u" " + FromWide(releaseName));
        ASSERT_TRUE(holder_);
        HANDLE waits[] = {ready_.get(), holder_.get()};
        ASSERT_EQ(::WaitForMultipleObjects(2, waits, FALSE, 60000), WAIT_OBJECT_0) << "the holder did not start";
    }
    void Let() {
        ::SetEvent(release_.get());
        ASSERT_EQ(::WaitForSingleObject(holder_.get(), 60000), WAIT_OBJECT_0);
        DWORD code = 99;
        ::GetExitCodeProcess(holder_.get(), &code);
        EXPECT_EQ(code, 0u);
    }
    void TearDown() override {
        if (holder_) {
            ::SetEvent(release_.get());
            ::WaitForSingleObject(holder_.get(), 60000);
        }
        ClipboardTest::TearDown();
    }

    UniqueHandle ready_;
    UniqueHandle release_;
    UniqueHandle holder_;
};

TEST_F(HeldClipboardTest, ReadGivesEmptyAndWipeLeavesTheContent) {
    ASSERT_TRUE(PutText(u"kept"));
    Hold();
    EXPECT_EQ(ReadClipboardText(), u"");
    EXPECT_EQ(WipeClipboard(), 0);
    EXPECT_FALSE(PutText(u"replaced"));
    Let();
    EXPECT_EQ(ReadClipboardText(), u"kept");
}

} // namespace
} // namespace quorix
