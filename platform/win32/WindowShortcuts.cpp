// The keyboard shortcuts of a top-level window (an accelerator table) and focus navigation with Tab.
#include "platform/win32/WindowShortcuts.h"

#include "platform/win32/WindowLayer.h"

#include <algorithm>
#include <vector>

namespace quorix::layer {
namespace {

constexpr BYTE ShortcutPlain = FVIRTKEY | FNOINVERT;
constexpr WORD FirstShortcutCommand = 0x1000; // command ids of shortcuts that are not focus navigation

// The accelerator flags of a key with its ShortcutShift, ShortcutControl and ShortcutAlt bits.
BYTE FlagsOf(uint32_t key) {
    BYTE fVirt = ShortcutPlain;
    fVirt |= (key & ShortcutShift) ? FSHIFT : 0;
    fVirt |= (key & ShortcutControl) ? FCONTROL : 0;
    fVirt |= (key & ShortcutAlt) ? FALT : 0;
    return fVirt;
}

// Shortcut ids 64001/64002 keep their own command ids; every other shortcut gets one no menu item uses
// (a command id of 0 would collide with menu separators and get lost).
WORD CommandIdOf(int64_t id, size_t index) {
    if (id == ShortcutNextControl || id == ShortcutPreviousControl) {
        return static_cast<WORD>(id);
    }
    return static_cast<WORD>(FirstShortcutCommand + index);
}

} // namespace

void RebuildAccelerators(ShortcutTable& window) {
    std::vector<ACCEL> table;
    for (const Shortcut& s : window.shortcuts) {
        table.push_back(s.accel);
    }
    window.accelerators.reset();
    window.accelerators.reset(CreateAcceleratorTableW(table.data(), static_cast<int>(table.size())));
}

void SetShortcut(ShortcutTable& window, uint32_t key, int64_t id) {
    const BYTE fVirt = FlagsOf(key);
    auto& list = window.shortcuts;
    auto it = std::find_if(list.begin(), list.end(), [&](const Shortcut& s) {
        return s.accel.key == static_cast<WORD>(key & 0xFFFF) && s.accel.fVirt == fVirt;
    });
    if (it == list.end()) {
        list.push_back(Shortcut{ACCEL{fVirt, static_cast<WORD>(key & 0xFFFF), 0}, id});
        it = list.end() - 1;
    }
    it->id = id;
    it->accel.cmd = CommandIdOf(id, static_cast<size_t>(it - list.begin()));
}

int64_t ShortcutIdOf(const ShortcutTable& window, WORD command) {
    for (const Shortcut& s : window.shortcuts) {
        if (s.accel.cmd == command) {
            return s.id;
        }
    }
    return command;
}

// Moves the focus to the next or previous enabled, visible tab stop of `window`, wrapping around.
void NavigateFocus(HWND window, bool forward) {
    std::vector<HWND> stops;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL {
            if (IsWindowEnabled(child) && IsWindowVisible(child) && (GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&stops));
    if (stops.empty()) {
        return;
    }
    HWND focus = GetFocus();
    HWND current = layer::OwningControl(focus) ? layer::OwningControl(focus) : focus;
    auto it = std::find(stops.begin(), stops.end(), current);
    size_t index = 0;
    if (forward) {
        index = (it == stops.end() || it + 1 == stops.end()) ? 0 : static_cast<size_t>(it - stops.begin()) + 1;
    } else {
        index =
            (it == stops.end() || it == stops.begin()) ? stops.size() - 1 : static_cast<size_t>(it - stops.begin()) - 1;
    }
    SetFocus(stops[index]);
}

} // namespace quorix::layer
