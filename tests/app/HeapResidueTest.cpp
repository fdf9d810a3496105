// Nothing of a copied password stays in the process's memory once it has been removed from the clipboard and
// two more passwords have been made: every heap of the process is walked (HeapWalk), its busy and its free blocks,
// for the UTF-16 bytes of the copied password.
#include "AppTestSupport.h"

#include "app/ClipboardTransfer.h"
#include "platform/win32/Clipboard.h"

#include <array>
#include <cstring>
#include <sstream>
#include <string>

namespace quorix::test {
namespace {

// The password searched for, kept on the stack: a copy in the heap would be found itself.
struct Needle {
    std::array<char16_t, 96> units{};
    std::size_t size = 0; // in units
    std::size_t Bytes() const { return size * sizeof(char16_t); }
};

struct Found {
    int heap = 0;
    const void* block = nullptr;
    std::size_t size = 0;
    bool busy = false;
    std::size_t offset = 0;
};

// Every place in the process's heaps that holds the needle's bytes, at most `capacity` of them (the list is kept
// on the stack too, so that the walk allocates nothing it then walks over).
std::size_t FindInHeaps(const Needle& needle, Found* found, std::size_t capacity) {
    std::array<HANDLE, 64> heaps{};
    const DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    std::size_t n = 0;
    for (DWORD h = 0; h < count && h < heaps.size(); ++h) {
        if (!::HeapLock(heaps[h])) {
            continue;
        }
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[h], &entry)) {
            if ((entry.wFlags & (PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE)) != 0 ||
                entry.cbData < needle.Bytes()) {
                continue;
            }
            const auto* bytes = static_cast<const unsigned char*>(entry.lpData);
            for (std::size_t at = 0; at + needle.Bytes() <= entry.cbData; at += sizeof(char16_t)) {
                if (std::memcmp(bytes + at, needle.units.data(), needle.Bytes()) == 0 && n < capacity) {
                    found[n++] = {static_cast<int>(h), entry.lpData, entry.cbData,
                                  (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0, at};
                }
            }
        }
        ::HeapUnlock(heaps[h]);
    }
    return n;
}

std::string Describe(const Found* found, std::size_t n) {
    std::ostringstream out;
    for (std::size_t i = 0; i < n; ++i) {
        out << "heap " << found[i].heap << (found[i].busy ? ", busy" : ", free") << " block " << found[i].block
            << " of " << found[i].size << " bytes, at offset " << found[i].offset << "\n";
    }
    return out.str();
}

class HeapResidueTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        WipeClipboard();
    }
    void TearDown() override {
        WipeClipboard();
        MainWindowTest::TearDown();
    }

    void NewPassword() {
        HandleControlEvent(state, NewButton, TypeClick);
        ::UpdateWindow(WindowHandle(MainWindowNumber));
        ASSERT_TRUE(PumpEvents(state));
    }

    Needle CopiedPassword() {
        Needle needle;
        needle.size = state.CurrentPassword.size();
        std::memcpy(needle.units.data(), state.CurrentPassword.data(), needle.Bytes());
        return needle;
    }
};

TEST_F(HeapResidueTest, CopiedPasswordIsNowhereInTheHeapsAfterItsRemovalAndTwoMorePasswords) {
    Settings settings;
    settings.Rules.Length = 40;
    Build(settings);
    NewPassword();
    ASSERT_EQ(state.CurrentPassword.size(), 40u);
    const Needle needle = CopiedPassword();
    std::array<Found, 16> found{};
    ASSERT_GE(FindInHeaps(needle, found.data(), found.size()), 1u) << "the walk does not see the shown password";

    TransferPassword(state);
    ASSERT_EQ(::GetClipboardOwner(), WindowHandle(MainWindowNumber));
    RemovePasswordFromClipboard(state);
    ASSERT_FALSE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
    NewPassword();
    NewPassword();

    const std::size_t n = FindInHeaps(needle, found.data(), found.size());
    EXPECT_EQ(n, 0u) << Describe(found.data(), n);
}

} // namespace
} // namespace quorix::test
