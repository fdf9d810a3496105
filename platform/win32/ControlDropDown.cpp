// Drop-down lists: a combo box whose field shows the chosen item and whose list opens below it. The place in the
// layout is the closed field; the list opens below it, as tall as a few items.
#include "platform/system/WinText.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

#include <algorithm>

namespace quorix::layer {
namespace {

constexpr int VisibleItems = 8; // how many items the open list shows before it scrolls

// The closed field exactly as high as its place. The combo box makes its field from the item height and borders
// whose size depends on the theme and the system (and does not report back the height it was given), so a height is
// set, the field measured and the height set again by the difference.
void FitFieldHeight(const ControlState& c) {
    const int wanted = ToPixelsY(c.units.h);
    auto fieldHeight = [&c] {
        RECT now{};
        GetWindowRect(c.handle, &now);
        return static_cast<int>(now.bottom - now.top);
    };
    int item = static_cast<int>(SendMessageW(c.handle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    for (int attempt = 0; attempt < 3 && fieldHeight() != wanted; ++attempt) {
        SendMessageW(c.handle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, item));
        item = std::max(1, item + wanted - fieldHeight());
    }
}

// The list that opens below the field: kept to the messages other programs may send, like every window of the layer.
LRESULT CALLBACK DropDownListProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(h, DropDownListProc, 0);
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

// The combo box keeps its field's height through every font change and forgets the control when it goes.
LRESULT CALLBACK DropDownProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_SETFONT) {
        const LRESULT result = DefSubclassProc(h, message, wParam, lParam);
        if (const ControlState* c = FindControlByHandle(h)) {
            FitFieldHeight(*c);
        }
        return result;
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(h, DropDownProc);
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

bool IsOpen(const ControlState& c) {
    return SendMessageW(c.handle, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

} // namespace

HWND CreateDropDownWindow(int64_t number, Rect rect) {
    HWND parent = CurrentParent();
    if (!parent) {
        return nullptr;
    }
    SuppressionScope quiet; // what the new window reports while it is set up is the program's doing
    const RECT pixels = PixelsOf(rect);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
    HWND h = CreateWindowExW(0, WC_COMBOBOXW, L"", style, pixels.left, pixels.top, pixels.right - pixels.left,
                             (pixels.bottom - pixels.top) * (VisibleItems + 1), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(number)), GetModuleHandleW(nullptr), nullptr);
    if (!h) {
        return nullptr;
    }
    RegisterControl(number, KindDropDown, h, DropDownProc, rect);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(h, &info) && info.hwndList) {
        SetWindowSubclass(info.hwndList, DropDownListProc, 0, 0);
    }
    SendMessageW(h, CB_SETMINVISIBLE, VisibleItems, 0);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(NextControlFont()), TRUE);
    return h;
}

void LayoutDropDown(const ControlState& c, RECT pixels) {
    const int h = pixels.bottom - pixels.top;
    MoveWindow(c.handle, pixels.left, pixels.top, pixels.right - pixels.left, h * (VisibleItems + 1), TRUE);
    FitFieldHeight(c);
}

bool OfferToDropDown(ControlState& c, UINT message, WPARAM wParam, LRESULT* result) {
    *result = 0;
    if (message != WM_COMMAND) {
        return false;
    }
    // A choice, the list opening, the focus coming and going; the combo box's other notifications are swallowed.
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE:
        RaiseControlEvent(c, TypeChange);
        break;
    case CBN_DROPDOWN:
        RaiseControlEvent(c, TypeOpen);
        break;
    case CBN_SETFOCUS:
        RaiseControlEvent(c, TypeFocus);
        break;
    case CBN_KILLFOCUS:
        RaiseControlEvent(c, TypeLostFocus);
        break;
    default:
        break;
    }
    return true;
}

bool KeyOfFocusedControl(const MSG& msg) {
    if (msg.message != WM_KEYDOWN) {
        return false;
    }
    HWND focus = GetFocus();
    const ControlState* c = FindControlByHandle(OwningControl(focus) ? OwningControl(focus) : focus);
    if (!c || c->kind != KindDropDown) {
        return false;
    }
    switch (msg.wParam) {
    case VK_UP:
    case VK_DOWN:
        return true; // they choose the item before or after, open or closed
    case VK_RETURN:
        return true; // closes an open list on the item chosen; makes no password while the list has the focus
    default:
        return false;
    }
}

} // namespace quorix::layer

namespace quorix {

HWND CreateDropDown(int64_t number, Rect rect) {
    return layer::CreateDropDownWindow(number, rect);
}

int SetControlItems(int64_t number, const std::vector<std::u16string>& items, int64_t selected) {
    layer::ControlState* c = layer::FindControl(number);
    if (!c || c->kind != KindDropDown) {
        return 0;
    }
    layer::SuppressionScope quiet;
    // An open list was sized for the items it had: it opens again around the new ones.
    const bool open = layer::IsOpen(*c);
    if (open) {
        SendMessageW(c->handle, CB_SHOWDROPDOWN, FALSE, 0);
    }
    SendMessageW(c->handle, WM_SETREDRAW, FALSE, 0);
    SendMessageW(c->handle, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : items) {
        SendMessageW(c->handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
    }
    SendMessageW(c->handle, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(c->handle, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(c->handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    if (open) {
        SendMessageW(c->handle, CB_SHOWDROPDOWN, TRUE, 0);
    }
    return 1;
}

int ControlItemCount(int64_t number) {
    layer::ControlState* c = layer::FindControl(number);
    if (!c || c->kind != KindDropDown) {
        return 0;
    }
    return static_cast<int>(std::max<LRESULT>(0, SendMessageW(c->handle, CB_GETCOUNT, 0, 0)));
}

} // namespace quorix
