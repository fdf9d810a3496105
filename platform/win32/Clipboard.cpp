// Reading and emptying the clipboard; blocks handed to it.
#include "platform/win32/Clipboard.h"

#include <cstring>

namespace quorix {

std::u16string ReadClipboardText() {
    ClipboardScope clipboard;
    if (!clipboard) {
        return {};
    }
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        return {};
    }
    GlobalLockScope lock(data);
    if (!lock) {
        return {};
    }
    // Another program filled the block: never read past its end, even when the terminating zero is missing.
    std::size_t units = ::GlobalSize(data) / sizeof(char16_t);
    const auto* text = static_cast<const char16_t*>(lock.data());
    std::size_t length = 0;
    while (length < units && text[length] != u'\0') {
        ++length;
    }
    return std::u16string(text, length);
}

int WipeClipboard() {
    ClipboardScope clipboard;
    if (!clipboard) {
        return 0;
    }
    return ::EmptyClipboard() ? 1 : 0;
}

namespace {

// A block of `size` bytes whose first `copied` bytes come from `bytes`; the rest stays zero (GMEM_ZEROINIT).
UniqueGlobal AllocateFilledBlock(const void* bytes, std::size_t copied, std::size_t size) {
    if (size == 0) {
        return UniqueGlobal();
    }
    UniqueGlobal block(::GlobalAlloc(kClipboardBlockFlags, size));
    if (!block) {
        return block;
    }
    GlobalLockScope lock(block.get());
    if (!lock) {
        return UniqueGlobal();
    }
    if (bytes && copied > 0) {
        std::memcpy(lock.data(), bytes, copied);
    }
    return block;
}

} // namespace

UniqueGlobal AllocateClipboardBlock(const void* bytes, std::size_t size) {
    return AllocateFilledBlock(bytes, size, size);
}

UniqueGlobal AllocateClipboardText(std::u16string_view text) {
    // Copied straight from the caller's text, so no further copy of a password is made; the zero terminator
    // comes from the zero-filled block.
    const std::size_t bytes = text.size() * sizeof(char16_t);
    return AllocateFilledBlock(text.data(), bytes, bytes + sizeof(char16_t));
}

bool SetClipboardBlock(UINT format, UniqueGlobal& block) {
    if (!block) {
        return false;
    }
    if (!::SetClipboardData(format, block.get())) {
        return false;
    }
    block.release();
    return true;
}

} // namespace quorix
