// Spin controls: an edit with an up-down beside it.
#include "platform/portable/DpiScale.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

#include <algorithm>

namespace quorix::layer {
namespace {

// The edit is narrow: the margins an edit takes from its font (about half a character per side, and not made
// again when it is resized) would leave room for one digit. Every font change gets margins of the resolution.
void SetSpinEditMargins(HWND edit) {
    const int margin = SpinEditMargin(ScreenDpiX());
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(margin, margin));
}

// The edit passes enabling on to its arrows, keeps its margins and forgets the control when it goes.
LRESULT CALLBACK SpinEditProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_SETFONT) {
        const LRESULT result = DefSubclassProc(h, message, wParam, lParam);
        SetSpinEditMargins(h);
        return result;
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(h, SpinEditProc);
    } else if (message == WM_ENABLE) {
        if (ControlState* c = FindControlByHandle(h); c && c->second) {
            EnableWindow(c->second, static_cast<BOOL>(wParam));
        }
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

// The arrows keep the messages of other programs to what they may ask (the control goes with its edit).
LRESULT CALLBACK SpinArrowsProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(h, SpinArrowsProc, 0);
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

void Range(const ControlState& spin, int* minimum, int* maximum) {
    *minimum = 0;
    *maximum = 0;
    SendMessageW(spin.second, UDM_GETRANGE32, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
}

int Clamped(const ControlState& spin, int64_t value) {
    int minimum = 0;
    int maximum = 0;
    Range(spin, &minimum, &maximum);
    const int64_t low = std::min(minimum, maximum);
    const int64_t high = std::max(minimum, maximum);
    return static_cast<int>(std::clamp(value, low, high));
}

// The layer moves the arrows itself so that it knows the direction: the position changes by the delta,
// clamped to the range (the edit shows it), and the up-down is told to add nothing more.
void OnDeltaPos(ControlState& spin, NMUPDOWN* change) {
    const int delta = change->iDelta;
    SendMessageW(spin.second, UDM_SETPOS32, 0, Clamped(spin, int64_t{change->iPos} + delta));
    change->iDelta = 0;
    if (delta != 0) {
        RaiseControlEvent(spin, delta > 0 ? TypeSpinUp : TypeSpinDown);
    }
}

} // namespace

HWND CreateSpinWindows(int64_t number, Rect rect, SpinRange range, uint32_t flags) {
    HWND parent = CurrentParent();
    if (!parent) {
        return nullptr;
    }
    SuppressionScope quiet; // the buddy's first text is the program's doing
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(number));
    const DWORD editStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_RIGHT | ((flags & SpinReadOnly) ? ES_READONLY : 0);
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", editStyle, ToPixelsX(rect.x), ToPixelsY(rect.y), 0, 0,
                                parent, id, instance, nullptr);
    if (!edit) {
        return nullptr;
    }
    const DWORD arrowsStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                              ((flags & SpinNumeric) ? UDS_SETBUDDYINT : 0);
    HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, nullptr, arrowsStyle, 0, 0, 0, 0, parent, id, instance, nullptr);
    if (!arrows) {
        DestroyWindow(edit);
        return nullptr;
    }
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(range.minimum), static_cast<LPARAM>(range.maximum));
    ControlState* spin = RegisterControl(number, KindSpin, edit, SpinEditProc, rect);
    RegisterSecondHandle(*spin, arrows);
    SetWindowSubclass(arrows, SpinArrowsProc, 0, 0);
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(NextControlFont()), TRUE);
    LayoutSpin(*spin, PixelsOf(rect));
    return edit;
}

void LayoutSpin(const ControlState& spin, RECT pixels) {
    const int w = pixels.right - pixels.left;
    const int h = pixels.bottom - pixels.top;
    const int arrows = SpinArrowsWidth(h, ScreenDpiX());
    const int overlap = VisualStylesOn() ? 1 : 2; // the edit runs under the arrows' border
    MoveWindow(spin.handle, pixels.left, pixels.top, w - arrows + overlap, h, TRUE);
    MoveWindow(spin.second, pixels.left + w - arrows, pixels.top, arrows, h, TRUE);
    for (HWND part : {spin.handle, spin.second}) {
        RedrawWindow(part, nullptr, nullptr, RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE);
    }
}

bool OfferToSpin(ControlState& spin, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_COMMAND:
        // Typing or a new position shown in the edit; leaving the edit. Its other notifications are swallowed.
        if (HIWORD(wParam) == EN_UPDATE) {
            RaiseControlEvent(spin, TypeChange);
        } else if (HIWORD(wParam) == EN_KILLFOCUS) {
            RaiseControlEvent(spin, TypeLostFocus);
        }
        return true;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->hwndFrom != spin.second || header->code != static_cast<UINT>(UDN_DELTAPOS)) {
            return false;
        }
        OnDeltaPos(spin, reinterpret_cast<NMUPDOWN*>(lParam));
        return true;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        return reinterpret_cast<HWND>(lParam) == spin.second;
    default:
        return false;
    }
}

void SetSpinPosition(const ControlState& spin, int64_t value) {
    SendMessageW(spin.second, UDM_SETPOS32, 0, Clamped(spin, value));
}

} // namespace quorix::layer
