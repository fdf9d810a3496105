// Status bars: one per window, with text fields of fixed or shared width.
#include "platform/system/WinText.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

#include <map>
#include <vector>

namespace quorix {
namespace {

// Keeps the program's status bars in a table by number, each bound to its parent window and
// holding its own field list. AttachStatusBar creates a bar and makes it the last one, which is
// the bar AddStatusField adds to; SetStatusText addresses any bar by its number. LayOutFields
// turns the field widths into part edges whenever a field is added or the parent's WM_SIZE calls
// OnParentSized. The subclass drops a bar's table entry when its window goes.
constexpr UINT StatusBarId = 59000; // never a control number of the program
// A field's index must fit in the low byte that SB_SETTEXTW takes, so 256 fields at most.
constexpr size_t MaxFields = 256;
constexpr size_t FieldTableStep = 8;
constexpr int StatusMinHeight = 18; // pixels

struct StatusField {
    int width = 0; // pixels, or KeepValue for a share of what the fixed fields leave
    std::wstring text;
    int flags = 0; // drawing flags: 0 is sunken, left-aligned
};

struct StatusBar {
    HWND handle = nullptr;
    HWND parent = nullptr;
    std::vector<StatusField> fields;
};

struct StatusBars {
    std::map<int64_t, StatusBar> bars;
    // The number of the bar attached most recently, or -1 while there is none.
    int64_t last = -1;
};

StatusBars& Bars() {
    static StatusBars bars;
    return bars;
}

StatusBar* FindBar(int64_t number) {
    auto it = Bars().bars.find(number);
    return it == Bars().bars.end() ? nullptr : &it->second;
}

// Part edges are right edges. Example: client 400 by 22 in a sizable parent gives a right of 381;
// fields of 100, shared and shared leave a share of (381-100)/2 = 140, so the edges are 100, 240
// and 380.
void LayOutFields(const StatusBar& bar) {
    if (bar.fields.empty()) {
        return;
    }
    RECT rc{};
    GetClientRect(bar.handle, &rc);
    // Only a sizable parent that is not maximized shows the grip, taken as the bar's height less 3
    // pixels.
    if ((GetWindowLongW(bar.parent, GWL_STYLE) & WS_THICKFRAME) && !IsZoomed(bar.parent)) {
        rc.right -= (rc.bottom - rc.top) - 3; // the sizing grip
    }
    int fixed = 0;
    int sharing = 0;
    for (const StatusField& f : bar.fields) {
        if (f.width == KeepValue) {
            ++sharing;
        } else {
            fixed += f.width;
        }
    }
    const int share = sharing ? (rc.right - rc.left - fixed) / sharing : 0;
    std::vector<int> edges;
    int edge = rc.left;
    for (const StatusField& f : bar.fields) {
        edge += f.width == KeepValue ? share : f.width;
        edges.push_back(edge);
    }
    SendMessageW(bar.handle, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

LRESULT CALLBACK StatusBarProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR number) {
    const layer::InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(h, StatusBarProc, 0);
        // The entry is erased only while it still holds this window, so a number taken over by
        // another bar keeps its entry.
        StatusBar* bar = FindBar(static_cast<int64_t>(number));
        if (bar && bar->handle == h) {
            Bars().bars.erase(static_cast<int64_t>(number));
        }
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

// Tells the parent its size again, so that it and the bar make room for each other.
void ResizeParent(HWND parent) {
    RECT rc{};
    GetClientRect(parent, &rc);
    // The size kind follows the window's state, so the parent's handler sees what a real resize
    // would send.
    const WPARAM kind = IsZoomed(parent) ? SIZE_MAXIMIZED : IsIconic(parent) ? SIZE_MINIMIZED : SIZE_RESTORED;
    SendMessageW(parent, WM_SIZE, kind, MAKELPARAM(rc.right, rc.bottom));
}

} // namespace

namespace layer {

void OnParentSized(HWND parent) {
    for (auto& [number, bar] : Bars().bars) {
        if (bar.parent == parent) {
            // A status bar given WM_SIZE places itself along the parent's bottom edge; the fields
            // are then laid out for its new width.
            SendMessageW(bar.handle, WM_SIZE, 0, 0);
            LayOutFields(bar);
        }
    }
}

void RescaleStatusBars(HWND parent, const FontSwap& swap) {
    for (auto& [number, bar] : Bars().bars) {
        if (bar.parent != parent) {
            continue;
        }
        // Only fonts the swap made again are replaced; a bar with any other font keeps it. No
        // redraw here, since OnParentSized sizes and lays the bar out afterwards.
        const auto font = reinterpret_cast<HFONT>(SendMessageW(bar.handle, WM_GETFONT, 0, 0));
        if (HFONT successor = swap.Successor(font)) {
            SendMessageW(bar.handle, WM_SETFONT, reinterpret_cast<WPARAM>(successor), FALSE);
        }
    }
    OnParentSized(parent);
}

void ForgetStatusBars() {
    for (auto& [number, bar] : Bars().bars) {
        // Windows already destroyed need no subclass removal; the table is emptied either way.
        if (IsWindow(bar.handle)) {
            RemoveWindowSubclass(bar.handle, StatusBarProc, 0);
        }
    }
    Bars().bars.clear();
    Bars().last = -1;
}

} // namespace layer

HWND AttachStatusBar(int64_t number, HWND parent) {
    if (!parent || !IsWindow(parent)) {
        return nullptr;
    }
    layer::VisualStylesOn();
    // The new window is made first, so a failed creation leaves any old bar of the number in
    // place.
    HWND h = CreateStatusWindowW(WS_CHILD | WS_VISIBLE, L"", parent, StatusBarId);
    if (!h) {
        return nullptr;
    }
    if (StatusBar* old = FindBar(number)) {
        // Destroying the old window erases its entry through StatusBarProc before the number's new
        // entry is made.
        DestroyWindow(old->handle);
    }
    StatusBar& bar = Bars().bars[number];
    bar = StatusBar{h, parent, {}};
    bar.fields.reserve(FieldTableStep);
    // Fields added from here on go to this bar.
    Bars().last = number;
    // The number rides as the subclass data, so StatusBarProc can find the entry when the window
    // is destroyed.
    SetWindowSubclass(h, StatusBarProc, 0, static_cast<DWORD_PTR>(number));
    if (HFONT font = layer::StatusFont()) {
        // The system's status-bar font, as the bar would take it itself, but for the window's resolution.
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    SendMessageW(h, SB_SETMINHEIGHT, StatusMinHeight, 0);
    SendMessageW(h, WM_SIZE, 0, 0);
    // The parent's WM_SIZE handling calls OnParentSized, which lays out the new bar.
    ResizeParent(parent);
    return h;
}

// Returns the new field's index, or -1 when there is no last bar or it already has 256 fields.
int AddStatusField(int width) {
    StatusBar* bar = FindBar(Bars().last);
    if (!bar || bar->fields.size() >= MaxFields) {
        return -1;
    }
    // Capacity grows eight fields at a time, e.g. from 8 to 16.
    if (bar->fields.size() == bar->fields.capacity()) {
        bar->fields.reserve(bar->fields.size() + FieldTableStep);
    }
    bar->fields.push_back(StatusField{width, L"", 0});
    LayOutFields(*bar);
    return static_cast<int>(bar->fields.size()) - 1;
}

int SetStatusText(int64_t number, int field, std::u16string_view text) {
    StatusBar* bar = FindBar(number);
    if (!bar || field < 0 || static_cast<size_t>(field) >= bar->fields.size()) {
        return 0;
    }
    StatusField& f = bar->fields[static_cast<size_t>(field)];
    f.text = ToWide(text);
    // The low byte holds the part index, combined with the field's drawing flags; the text stays
    // stored in the field.
    SendMessageW(bar->handle, SB_SETTEXTW, static_cast<WPARAM>((field & 0xFF) | f.flags),
                 reinterpret_cast<LPARAM>(f.text.c_str()));
    return 1;
}

} // namespace quorix
