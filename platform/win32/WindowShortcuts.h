#pragma once
// The keyboard shortcuts of a top-level window and focus navigation (window layer internals).
#include "platform/system/Unique.h"
#include "platform/win32/Window.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace quorix::layer {

struct Shortcut {
    ACCEL accel{};
    int64_t id = 0;
};

// A window's shortcuts and the accelerator table made of them.
struct ShortcutTable {
    std::vector<Shortcut> shortcuts;
    UniqueAccelerators accelerators;
};

// Binds the key (a virtual key with ShortcutShift, ShortcutControl and ShortcutAlt bits) to id, replacing the
// key's earlier binding. RebuildAccelerators then makes the table the window translates with.
void SetShortcut(ShortcutTable& window, uint32_t key, int64_t id);
void RebuildAccelerators(ShortcutTable& window);
// The shortcut id of an accelerator's command id.
int64_t ShortcutIdOf(const ShortcutTable& window, WORD command);
// Moves the focus to the next or previous enabled, visible tab stop of `window`, wrapping around.
void NavigateFocus(HWND window, bool forward);

} // namespace quorix::layer
