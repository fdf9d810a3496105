#pragma once
// Reading and emptying the shared clipboard, and the block primitives that put data on it.
//
// Reading opens the clipboard without an owner window; whoever empties and fills it opens it with its window as
// owner (ClipboardScope below), since SetClipboardData after EmptyClipboard is not guaranteed to
// work otherwise. Nothing is rendered on request. Another process can hold the clipboard at any moment; every
// operation here then fails softly.
#include "platform/system/Unique.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorix {

// The clipboard, opened with the given owner (none: nullptr) and closed on every path. Another program may hold
// it for a moment: with `attempts` above 1 the opening is tried that many times, `pauseMs` apart.
class ClipboardScope {
public:
    // `open` makes one attempt (::OpenClipboard; tests put a counter there).
    explicit ClipboardScope(HWND owner = nullptr, int attempts = 1, DWORD pauseMs = 0,
                            BOOL(WINAPI* open)(HWND) = ::OpenClipboard) {
        for (int attempt = 0; attempt < attempts && !open_; ++attempt) {
            if (attempt > 0) {
                ::Sleep(pauseMs);
            }
            open_ = open(owner) != 0;
        }
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    ~ClipboardScope() {
        if (open_) {
            ::CloseClipboard();
        }
    }
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

// Flags of every block handed to the clipboard.
inline constexpr UINT kClipboardBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

// The clipboard's CF_UNICODETEXT text up to its terminating zero; empty when the clipboard cannot be opened
// (another process holds it) or holds no Unicode text.
std::u16string ReadClipboardText();

// Opens the clipboard without an owner, empties it and closes it (for tests and tools; the program removes a
// copied password only when the clipboard still holds it). Non-zero when it was emptied; 0 when it could not be
// opened, in which case its content is left alone.
int WipeClipboard();

// A new clipboard block of `size` bytes (flags kClipboardBlockFlags) filled with a copy of `bytes`. An empty
// owner when the block cannot be allocated or filled, or when size is 0.
UniqueGlobal AllocateClipboardBlock(const void* bytes, std::size_t size);

// A clipboard block holding the text and its terminating zero unit (2 * length + 2 bytes).
UniqueGlobal AllocateClipboardText(std::u16string_view text);

// Offers the block for the format; the clipboard must be open (ClipboardScope). When SetClipboardData accepts
// it, the block belongs to the clipboard and `block` is released (left empty) and true returned. When it is
// refused, `block` still owns it (and frees it when it goes out of scope) and false is returned. An empty
// `block` is never offered and gives false.
bool SetClipboardBlock(UINT format, UniqueGlobal& block);

} // namespace quorix
