// Reading and changing controls by number.
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

#include <string>

namespace quorix {
namespace {

using layer::ControlState;
using layer::FindControl;

// Only BS_AUTORADIOBUTTON counts as an option button, so any other button style ends the forward
// walk in SelectOption.
bool IsOptionButton(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// Checks option button `h` and unchecks the others of its group (from the one with WS_GROUP on).
void SelectOption(HWND h) {
    // This walks back through the earlier siblings until it reaches one with WS_GROUP, or the
    // first sibling when none has it.
    HWND first = h;
    while (!(GetWindowLongW(first, GWL_STYLE) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (!previous) {
            break;
        }
        first = previous;
    }
    // Each option button is unchecked going forward, up to the next WS_GROUP or the first window
    // that is not an option button. h is checked afterwards, so it ends up checked even if it lay
    // outside that walk.
    for (HWND w = first; w && IsOptionButton(w); w = GetWindow(w, GW_HWNDNEXT)) {
        if (w != first && (GetWindowLongW(w, GWL_STYLE) & WS_GROUP)) {
            break; // the next group starts here
        }
        SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
}

// A caption as drawn: "&&" shows as "&", a single "&" marks the access key and is not shown.
std::wstring WithoutAccessMarks(const std::wstring& caption) {
    std::wstring shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        // For example, "Save && &Quit" is drawn as "Save & Quit". A single "&" at the very end has
        // no character after it, so it is kept as it is.
        if (caption[i] == L'&' && i + 1 < caption.size()) {
            ++i;
        }
        shown.push_back(caption[i]);
    }
    return shown;
}

int TextWidthPixels(HWND h, const std::wstring& text) {
    WindowDcScope dc(h);
    if (!dc) {
        return 0;
    }
    // The control's own font goes into the DC, so the measured width matches what the control
    // draws.
    SelectScope font(dc.dc(), reinterpret_cast<HGDIOBJ>(SendMessageW(h, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc.dc(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Pixels a control needs besides its text, with the metrics of the layer's resolution (the window's own).
int ChromeWidthPixels(int kind) {
    const int dpi = ScreenDpiX();
    switch (kind) {
    case KindButton:
        return 2 * layer::SystemMetric(SM_CXEDGE, dpi) + ToPixelsX(10);
    case KindCheckBox:
    case KindOption:
        return layer::SystemMetric(SM_CXMENUCHECK, dpi) + ToPixelsX(6);
    case KindString:
    case KindSpin:
        return 2 * layer::SystemMetric(SM_CXEDGE, dpi) + ToPixelsX(4);
    default:
        return 0;
    }
}

int NeededWidth(const ControlState& c) {
    std::wstring text = layer::WindowText(c.handle);
    if (c.kind == KindButton || c.kind == KindCheckBox || c.kind == KindOption) {
        text = WithoutAccessMarks(text);
    }
    // The text and the chrome are added together in pixels before the sum is turned into layer
    // units.
    return FromPixelsX(TextWidthPixels(c.handle, text) + ChromeWidthPixels(c.kind));
}

int Kept(int value, int current) {
    return value == KeepValue ? current : value;
}

} // namespace

namespace layer {

std::wstring WindowText(HWND h) {
    // One unit is added for the terminating zero. The string is then cut to the count that was
    // actually copied, which can be shorter than the reported length.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT ControlPixels(const ControlState& control) {
    RECT rc{};
    GetWindowRect(control.handle, &rc);
    // The second window, a spin's arrows, is joined into the rectangle, so a spin's place covers
    // its edit and its arrows.
    if (control.second) {
        RECT arrows{};
        GetWindowRect(control.second, &arrows);
        UnionRect(&rc, &rc, &arrows);
    }
    // The rectangle is mapped from screen coordinates to the parent's client coordinates as two
    // POINTs.
    MapWindowPoints(nullptr, GetParent(control.handle), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

} // namespace layer

int SetControlState(int64_t number, int64_t value) {
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    // This scope is held while the control changes, as in CreateDropDownWindow, so what the
    // control reports counts as the program's own doing.
    layer::SuppressionScope quiet;
    switch (c->kind) {
    case KindOption:
        // Any non-zero value selects the option within its group. Zero unchecks only this button,
        // which can leave the group with no option checked.
        value ? SelectOption(c->handle) : (void)SendMessageW(c->handle, BM_SETCHECK, BST_UNCHECKED, 0);
        break;
    case KindCheckBox:
        SendMessageW(c->handle, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case KindSpin:
        layer::SetSpinPosition(*c, value);
        break;
    case KindDropDown:
        SendMessageW(c->handle, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
        break;
    default:
        return 0;
    }
    return 1;
}

int64_t GetControlState(int64_t number) {
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    switch (c->kind) {
    case KindOption:
    case KindButton:
        // The & 1 maps BST_CHECKED (1) to 1 and BST_INDETERMINATE (2) to 0.
        return SendMessageW(c->handle, BM_GETCHECK, 0, 0) & 1;
    case KindCheckBox: {
        const LRESULT check = SendMessageW(c->handle, BM_GETCHECK, 0, 0);
        return check == BST_CHECKED ? 1 : check == BST_INDETERMINATE ? -1 : 0;
    }
    case KindSpin: {
        BOOL failed = FALSE; // the edit holds no valid number: the last valid position is returned
        // The position is read from the arrows window, not the edit. The failure flag is not
        // looked at.
        return static_cast<int>(SendMessageW(c->second, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    }
    case KindDropDown:
        return SendMessageW(c->handle, CB_GETCURSEL, 0, 0); // CB_ERR (-1): none chosen
    default:
        return 0;
    }
}

int SetControlText(int64_t number, std::u16string_view text) {
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    layer::SuppressionScope quiet;
    return SetWindowTextW(c->handle, ToWide(text).c_str()) ? 1 : 0;
}

std::u16string GetControlText(int64_t number) {
    ControlState* c = FindControl(number);
    return c ? FromWide(layer::WindowText(c->handle)) : std::u16string{};
}

int SetControlAttribute(int64_t number, int attribute, int64_t value) {
    ControlState* c = FindControl(number);
    if (!c || c->kind != KindSpin || (attribute != AttributeMinimum && attribute != AttributeMaximum)) {
        return 0;
    }
    int minimum = 0;
    int maximum = 0;
    // Both bounds are read, one is replaced and both are written back, so the other bound stays as
    // it was.
    SendMessageW(c->second, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
    (attribute == AttributeMinimum ? minimum : maximum) = static_cast<int>(value);
    SendMessageW(c->second, UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
    return 1;
}

int SetControlColour(int64_t number, int which, int64_t colour) {
    ControlState* c = FindControl(number);
    if (!c || (which != ColourText && which != ColourBack)) {
        return 0;
    }
    // Any negative colour stands for the system colour.
    const int64_t value = colour < 0 ? SystemColour : colour;
    if (which == ColourText) {
        c->textColour = value;
    } else {
        // The brush is released by the old colour before backColour is overwritten. Doing it after
        // would release the wrong colour's brush.
        if (c->backBrush) {
            layer::ReleaseBrush(static_cast<COLORREF>(c->backColour));
        }
        c->backColour = value;
        c->backBrush = value == SystemColour ? nullptr : layer::AcquireBrush(static_cast<COLORREF>(value));
    }
    // The frame is erased and repainted too, so the new colour shows at once.
    RedrawWindow(c->handle, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
    return 1;
}

int SetControlFont(int64_t number, HFONT font) {
    const HFONT resolved = font == LayerDefaultFont() ? layer::DefaultFont() : font;
    // ControlsCreatedNext sets the font for controls created after this call. No existing control
    // is looked up.
    if (number == ControlsCreatedNext) {
        layer::SetNextControlFont(resolved);
        return 1;
    }
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    SendMessageW(c->handle, WM_SETFONT, reinterpret_cast<WPARAM>(resolved), TRUE);
    return 1;
}

namespace {

int SetControlEnabled(int64_t number, BOOL enabled) {
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    EnableWindow(c->handle, enabled); // a spin's edit takes its arrows along
    return 1;
}

} // namespace

int EnableControl(int64_t number) {
    return SetControlEnabled(number, TRUE);
}

int DisableControl(int64_t number) {
    return SetControlEnabled(number, FALSE);
}

int FocusControl(int64_t number) {
    // -1 gives the focus to the current parent window. The result is 0 when there is no parent.
    if (number == -1) {
        HWND parent = layer::CurrentParent();
        SetFocus(parent); // the window keeps the keyboard, no control has it
        return parent ? 1 : 0;
    }
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    SetFocus(c->handle);
    return 1;
}

int64_t FocusedControl() {
    HWND focus = GetFocus();
    if (!focus) {
        return -1;
    }
    // The focus can sit in a part of a control, such as a spin's edit or a combo box's field, so
    // it is mapped back to the control that owns it.
    if (HWND owner = layer::OwningControl(focus)) {
        focus = owner;
    }
    ControlState* c = layer::FindControlByHandle(focus);
    return c ? c->number : -1;
}

int ControlKind(int64_t number) {
    ControlState* c = FindControl(number);
    return c ? c->kind : 0;
}

int ControlWidth(int64_t number, int mode) {
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    // WidthForText asks for the width the caption needs. Any other mode gives the current width,
    // including a spin's arrows, in layer units.
    if (mode == WidthForText) {
        return NeededWidth(*c);
    }
    const RECT rc = layer::ControlPixels(*c);
    return FromPixelsX(rc.right - rc.left);
}

int ResizeControl(int64_t number, Rect rect) {
    ControlState* c = FindControl(number);
    if (!c) {
        return 0;
    }
    // The old pixels are taken before the units change, because a frame must repaint the area it
    // leaves.
    const RECT old = layer::ControlPixels(*c);
    // The place is kept in 96-DPI units, so that a change of resolution lays it out again from them.
    c->units =
        Rect{Kept(rect.x, c->units.x), Kept(rect.y, c->units.y), Kept(rect.w, c->units.w), Kept(rect.h, c->units.h)};
    const RECT now = layer::PixelsOf(c->units);
    // Spins and drop-downs are placed by their own layouts, which position the arrows and size the
    // open list.
    if (c->kind == KindSpin) {
        layer::LayoutSpin(*c, now);
        return 1;
    }
    if (c->kind == KindDropDown) {
        layer::LayoutDropDown(*c, now);
        return 1;
    }
    MoveWindow(c->handle, now.left, now.top, now.right - now.left, now.bottom - now.top, TRUE);
    // The parent repaints both the old and the new areas, so no trace of the frame is left at its
    // old place.
    if (c->kind == KindFrame) {
        HWND parent = GetParent(c->handle);
        InvalidateRect(parent, &old, TRUE);
        InvalidateRect(parent, &now, TRUE);
    }
    return 1;
}

HWND ControlHandle(int64_t number) {
    ControlState* c = FindControl(number);
    return c ? c->handle : nullptr;
}

HWND SpinArrowsHandle(int64_t number) {
    ControlState* c = FindControl(number);
    return c ? c->second : nullptr;
}

} // namespace quorix
