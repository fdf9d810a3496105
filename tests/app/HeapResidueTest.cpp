// Nothing of a copied password stays in the process's memory once it has been removed from the clipboard and
// two more passwords have been made: every heap of the process is walked (HeapWalk), its busy and its free blocks,
// for the UTF-16 bytes of the copied password.
#include "AppTestSupport.h"
#include "tests/common/TestNames.h"

#include "app/ClipboardTransfer.h"
#include "platform/portable/Wipe.h"
#include "platform/win32/Clipboard.h"

#include <array>
#include <cstring>
#include <sstream>
#include <string>

namespace quorix::test {
namespace {

using quorix::test::PrintTo;

// A piece of a copy: a freed block keeps the heap's own links in its first bytes, and what follows them is still
// the password. Sixteen random characters of the pool occur by chance in no other data.
constexpr std::size_t FragmentUnits = 16;

// The password searched for, kept on the stack: a copy in the heap would be found itself.
struct Needle {
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::array<char16_t, 96> units{};
    std::size_t size = 0; // in units
    std::size_t Bytes() const { return size * sizeof(char16_t); }
    // Where in the password the FragmentUnits units at `text` begin, None when they are no piece of it.
    std::size_t FragmentAt(const char16_t* text) const {
        for (std::size_t from = 0; from + FragmentUnits <= size; ++from) {
            if (units[from] == text[0] && std::memcmp(&units[from], text, FragmentUnits * sizeof(char16_t)) == 0) {
                return from;
            }
        }
        return None;
    }
};

struct Found {
    int heap = 0;
    const void* block = nullptr;
    std::size_t size = 0;
    bool busy = false;
    std::size_t offset = 0; // in the block, in bytes
    std::size_t from = 0;   // the password's unit the piece begins with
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
                entry.cbData < FragmentUnits * sizeof(char16_t)) {
                continue;
            }
            const auto* units = static_cast<const char16_t*>(entry.lpData);
            const std::size_t count = entry.cbData / sizeof(char16_t);
            for (std::size_t at = 0; at + FragmentUnits <= count; ++at) {
                const std::size_t from = needle.FragmentAt(units + at);
                if (from != Needle::None && n < capacity) {
                    found[n++] = {static_cast<int>(h),   entry.lpData,
                                  entry.cbData,          (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0,
                                  at * sizeof(char16_t), from};
                    at += FragmentUnits - 1;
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
            << " of " << found[i].size << " bytes, at offset " << found[i].offset << ": the password from its unit "
            << found[i].from << "\n";
    }
    return out.str();
}

// How the copied password leaves the clipboard, and how many of the two more passwords are made before that (the
// rest after it). Made before, they leave the removal's freeing of the clipboard's block as the last thing that
// happened to the heap.
struct RemovalRow {
    const char* name;
    void (*remove)(AppState& state);
    int passwordsBefore;
};

void RemoveAtExit(AppState& state) {
    RemovePasswordFromClipboard(state);
}

void RemoveAtTheEndOfTheCountdown(AppState& state) {
    TestNow() += 60'000;
    CountdownTick(state);
}

// A new password is copied over it: the copy empties the clipboard, which frees the earlier copy's block.
void ReplaceByTheNextCopy(AppState& state) {
    HandleControlEvent(state, NewButton, TypeClick);
    TransferPassword(state);
    RemovePasswordFromClipboard(state);
}

class HeapResidue : public ClipboardWindowTest, public testing::WithParamInterface<RemovalRow> {
protected:
    // A new password, shown and painted as the program's loop would.
    void NewPassword() {
        HandleControlEvent(state, NewButton, TypeClick);
        ::RedrawWindow(WindowHandle(MainWindowNumber), nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ASSERT_TRUE(PumpEvents(state));
    }

    Needle CurrentPassword() {
        Needle needle;
        needle.size = state.CurrentPassword.size();
        std::memcpy(needle.units.data(), state.CurrentPassword.data(), needle.Bytes());
        return needle;
    }
};

// The walk must see the password while the program holds it, or its silence afterwards proves nothing.
TEST_P(HeapResidue, CopiedPasswordIsNowhereInTheHeapsAfterItsRemovalAndTwoMorePasswords) {
    Settings settings;
    settings.Rules.Length = 40;
    Build(settings);
    NewPassword();
    ASSERT_EQ(state.CurrentPassword.size(), 40u);
    const Needle needle = CurrentPassword();
    std::array<Found, 16> found{};
    ASSERT_GE(FindInHeaps(needle, found.data(), found.size()), 1u) << "the walk does not see the password it holds";

    TransferPassword(state);
    ASSERT_EQ(::GetClipboardOwner(), WindowHandle(MainWindowNumber));
    for (int i = 0; i < GetParam().passwordsBefore; ++i) {
        NewPassword();
    }
    GetParam().remove(state);
    ASSERT_FALSE(::IsClipboardFormatAvailable(CF_UNICODETEXT));
    for (int i = GetParam().passwordsBefore; i < 2; ++i) {
        NewPassword();
    }

    const std::size_t n = FindInHeaps(needle, found.data(), found.size());
    EXPECT_EQ(n, 0u) << Describe(found.data(), n);
}

// A copy the clipboard refused (another program holds it open): the block made for it is cleared before it is freed.
// The password is then taken out of the program's hands without a new one, so that nothing is allocated over the
// freed block before the walk.
TEST_F(HeapResidue, RefusedCopyLeavesNothingBehind) {
    Settings settings;
    settings.Rules.Length = 40;
    Build(settings);
    NewPassword();
    const Needle needle = CurrentPassword();
    state.OpenClipboardOnce = [](HWND) -> BOOL { return FALSE; };
    TransferPassword(state);
    ASSERT_EQ(RecordedBoxes().size(), 1u) << "the copy was not refused";
    Wipe(state.CurrentPassword);
    ShowPassword(state);

    std::array<Found, 16> found{};
    const std::size_t n = FindInHeaps(needle, found.data(), found.size());
    EXPECT_EQ(n, 0u) << Describe(found.data(), n);
}

INSTANTIATE_TEST_SUITE_P(
    Removal, HeapResidue,
    testing::Values(RemovalRow{"AtExit", RemoveAtExit, 0}, RemovalRow{"AtExitAfterTwoMorePasswords", RemoveAtExit, 2},
                    RemovalRow{"AtTheEndOfTheCountdown", RemoveAtTheEndOfTheCountdown, 0},
                    RemovalRow{"AtTheEndOfTheCountdownAfterTwoMorePasswords", RemoveAtTheEndOfTheCountdown, 2},
                    RemovalRow{"ByTheNextCopy", ReplaceByTheNextCopy, 0},
                    RemovalRow{"ByTheNextCopyAfterAnotherPassword", ReplaceByTheNextCopy, 1}),
    RowName{});

} // namespace
} // namespace quorix::test
