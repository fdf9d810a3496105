// The control table, creation of every kind, the parent's messages, and access keys.
#include "platform/win32/Controls.h"

#include "platform/system/WinText.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace quorix {
namespace {

// Owns the state of every control. byNumber holds each ControlState, and byHandle maps each main
// window and each second handle back to its number. ForgetControl removes both sides together, so
// a handle found in byHandle normally leads to a live state.
struct ControlTable {
    std::map<int64_t, std::unique_ptr<layer::ControlState>> byNumber;
    std::unordered_map<HWND, int64_t> byHandle; // control windows and spin up-downs
    // True from the creation of an option button until any other control registers or a new parent
    // starts. It decides whether the next option button gets WS_GROUP.
    bool optionGroupOpen = false;
};

// A function-local static, built on first use and shared by every function of the layer.
ControlTable& Table() {
    static ControlTable table;
    return table;
}

// Creates a child of the current parent at the scaled rectangle. Whatever the new window reports while it is
// being set up is a change made by the program, so it raises no events.
HWND CreateChild(int64_t number, const wchar_t* cls, DWORD exStyle, DWORD style, Rect rect, std::u16string_view text) {
    // Without a current parent nothing is created, and FinishControl then registers nothing.
    HWND parent = layer::CurrentParent();
    if (!parent) {
        return nullptr;
    }
    // Held across CreateWindowExW, so the messages the new window sends during creation raise no
    // events.
    layer::SuppressionScope quiet;
    // The control number goes in as the child ID. RegisterControl writes it again into GWLP_ID.
    return CreateWindowExW(exStyle, cls, ToWide(text).c_str(), style, ToPixelsX(rect.x), ToPixelsY(rect.y),
                           ToPixelsX(rect.w), ToPixelsY(rect.h), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(number)), GetModuleHandleW(nullptr), nullptr);
}

// Registers a created window as control `number` and gives it the font for new controls.
HWND FinishControl(int64_t number, int kind, HWND handle, SUBCLASSPROC proc, Rect units) {
    // A failed creation leaves the table unchanged.
    if (!handle) {
        return nullptr;
    }
    layer::RegisterControl(number, kind, handle, proc, units);
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(layer::NextControlFont()), TRUE);
    return handle;
}

// String field: focus events, and Ctrl+A where the edit does not select everything itself.
LRESULT CALLBACK StringFieldProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Refused messages are answered with 0 and never reach the edit.
    const layer::InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    layer::ControlState* c = layer::FindControlByHandle(h);
    // On WM_NCDESTROY the control leaves the table, and the message still falls through to
    // DefSubclassProc.
    if (message == WM_NCDESTROY) {
        layer::ForgetControl(h, StringFieldProc);
    } else if (c && (message == WM_SETFOCUS || message == WM_KILLFOCUS)) {
        layer::RaiseControlEvent(*c, message == WM_SETFOCUS ? TypeFocus : TypeLostFocus);
    } else if (message == WM_KEYDOWN && wParam == 'A' && GetAsyncKeyState(VK_CONTROL) < 0 && !(lParam & (1 << 30)) &&
               !layer::VisualStylesOn()) {
        // Reached only on the first press of A with Ctrl held, since bit 30 of lParam set marks an
        // auto-repeat. It also needs visual styles to be off. The selection is posted, so it
        // applies after the edit has finished with this key.
        PostMessageW(h, EM_SETSEL, 0, -1);
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

// Starts from the brush DefWindowProcW chooses. A SystemColour text colour keeps the default text.
// The background and brush change only when a back colour is set and its brush exists.
LRESULT ColourControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const layer::ControlState& c) {
    LRESULT brush = DefWindowProcW(window, message, wParam, lParam);
    HDC dc = reinterpret_cast<HDC>(wParam);
    if (c.textColour != SystemColour) {
        SetTextColor(dc, static_cast<COLORREF>(c.textColour));
    }
    if (c.backColour != SystemColour && c.backBrush) {
        SetBkColor(dc, static_cast<COLORREF>(c.backColour));
        brush = reinterpret_cast<LRESULT>(c.backBrush);
    }
    return brush;
}

// The character after a single "&" of a caption, upper-cased; 0 when there is none.
wchar_t AccessKeyOf(const std::wstring& caption) {
    // Stops one short of the end, so a trailing "&" gives 0. A doubled "&&" is a literal ampersand
    // and is skipped whole. For "Save && &Quit" the pair is skipped and the result is 'Q'.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == L'&') {
            if (caption[i + 1] != L'&') {
                // CharUpperW given a character value in place of a pointer upper-cases that one
                // character and returns it in the same form.
                return static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(
                    CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(caption[i + 1])))));
            }
            ++i;
        }
    }
    return 0;
}

} // namespace

namespace layer {

ControlState* FindControl(int64_t number) {
    auto it = Table().byNumber.find(number);
    return it == Table().byNumber.end() ? nullptr : it->second.get();
}

// A second handle resolves to the same state as its control. Callers that need the main window
// compare c->handle.
ControlState* FindControlByHandle(HWND handle) {
    auto it = Table().byHandle.find(handle);
    return it == Table().byHandle.end() ? nullptr : FindControl(it->second);
}

ControlState* RegisterControl(int64_t number, int kind, HWND handle, SUBCLASSPROC proc, Rect units) {
    if (ControlState* old = FindControl(number)) {
        // Copied first because destroying the old window runs ForgetControl, which frees `old`.
        HWND second = old->second;
        DestroyWindow(old->handle); // forgets it
        if (second) {
            DestroyWindow(second);
        }
    }
    auto state = std::make_unique<ControlState>();
    state->number = number;
    state->kind = kind;
    // The owning window is the parent's number at registration time.
    state->window = CurrentParentNumber();
    state->handle = handle;
    state->units = units;
    ControlState* raw = state.get();
    Table().byNumber[number] = std::move(state);
    Table().byHandle[handle] = number;
    SetWindowLongPtrW(handle, GWLP_ID, static_cast<LONG_PTR>(number));
    // Subclass ID 0, the same ID ForgetControl removes with.
    SetWindowSubclass(handle, proc, 0, 0);
    // CreateOptionButton sets this back to true only after its own registration.
    Table().optionGroupOpen = false; // any control ends a group of option buttons
    return raw;
}

// The subclass is removed even for a handle the table does not know.
void ForgetControl(HWND handle, SUBCLASSPROC proc) {
    RemoveWindowSubclass(handle, proc, 0);
    ControlTable& t = Table();
    auto it = t.byHandle.find(handle);
    if (it == t.byHandle.end()) {
        return;
    }
    const int64_t number = it->second;
    ControlState* c = FindControl(number);
    // A handle that maps to a number whose main window is another handle, such as a second handle,
    // loses only its own entry.
    if (!c || c->handle != handle) {
        t.byHandle.erase(it);
        return;
    }
    if (c->backBrush) {
        // The brush is released by the colour it was made for.
        ReleaseBrush(static_cast<COLORREF>(c->backColour));
    }
    t.byHandle.erase(handle);
    // Read before the next line erases the number, since that frees `c`.
    t.byHandle.erase(c->second);
    t.byNumber.erase(number);
}

void RaiseControlEvent(const ControlState& control, int64_t type) {
    RaiseEvent(Event{ControlEvent, control.number, control.window, type, 0}, false);
}

LRESULT CALLBACK PlainControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(h, PlainControlProc);
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

// Makes a second window, such as a spin's up-down, resolve to the same control. ForgetControl on
// the main handle drops this entry too.
void RegisterSecondHandle(ControlState& control, HWND second) {
    control.second = second;
    Table().byHandle[second] = control.number;
}

void StartControlLayer() {
    Table().optionGroupOpen = false;
    StartFonts();
}

void StopControlLayer() {
    std::vector<HWND> left;
    // Handles are gathered first. Each DestroyWindow reaches ForgetControl, which erases from
    // byNumber while it would be iterated.
    for (auto& [number, c] : Table().byNumber) {
        left.push_back(c->handle);
    }
    for (HWND h : left) {
        DestroyWindow(h); // controls of windows that are gone already have forgotten themselves
    }
    Table().byNumber.clear();
    Table().byHandle.clear();
    ForgetStatusBars();
    StopFonts(); // the tooltip first, then fonts and brushes
}

void OnNewParent(HWND) {
    Table().optionGroupOpen = false;
}

// Returns true only when *result holds the answer; false leaves the message to the parent's own
// handling.
bool OfferToControls(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    ControlState* c = nullptr;
    switch (message) {
    case WM_COMMAND:
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Menu and accelerator commands carry lParam 0 and find no control.
        c = lParam ? FindControlByHandle(reinterpret_cast<HWND>(lParam)) : nullptr;
        break;
    case WM_NOTIFY: // from the window's own thread: notifications from elsewhere are refused before
        c = lParam ? FindControlByHandle(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom) : nullptr;
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        // Returns true only when a colour of the design was set and high contrast is off.
        // Otherwise the default colouring applies.
        c = FindControlByHandle(reinterpret_cast<HWND>(lParam));
        // Under high contrast every control keeps the theme's colours: a colour of the design may not be seen there.
        if (c && (c->textColour != SystemColour || c->backColour != SystemColour) && !layer::HighContrast()) {
            *result = ColourControl(window, message, wParam, lParam, *c);
            return true;
        }
        return false;
    case WM_SIZE:
        // Returns false after laying out, so the parent still handles WM_SIZE.
        OnParentSized(window);
        return false;
    default:
        return false;
    }
    // Only drop-downs and spins take part in these notifications; other kinds return false.
    if (c && c->kind == KindDropDown) {
        return OfferToDropDown(*c, message, wParam, result);
    }
    return c && c->kind == KindSpin && OfferToSpin(*c, message, wParam, lParam, result);
}

// Width and height are scaled separately from the position. The right edge is the scaled x plus
// the scaled width, which matches how CreateChild sizes a new control.
RECT PixelsOf(Rect units) {
    const int x = ToPixelsX(units.x);
    const int y = ToPixelsY(units.y);
    return RECT{x, y, x + ToPixelsX(units.w), y + ToPixelsY(units.h)};
}

void RescaleControls(HWND parent) {
    // Fonts are rescaled once for all controls; swap maps each old font to its successor.
    const FontSwap swap = RescaleFonts(ScreenDpiY());
    for (auto& [number, c] : Table().byNumber) {
        // Walks main handles only, and only the controls of this parent.
        if (GetParent(c->handle) != parent) {
            continue;
        }
        // From the design's units, as a start at this resolution places it: no earlier resolution leaves a trace.
        const RECT now = PixelsOf(c->units);
        if (c->kind == KindSpin) {
            LayoutSpin(*c, now);
        } else if (c->kind == KindDropDown) {
            LayoutDropDown(*c, now);
        } else {
            MoveWindow(c->handle, now.left, now.top, now.right - now.left, now.bottom - now.top, FALSE);
        }
        const auto font = reinterpret_cast<HFONT>(SendMessageW(c->handle, WM_GETFONT, 0, 0));
        // A font the swap has no successor for, such as one set from outside the layer, stays.
        if (HFONT successor = swap.Successor(font)) {
            SendMessageW(c->handle, WM_SETFONT, reinterpret_cast<WPARAM>(successor), FALSE);
        }
    }
    RescaleStatusBars(parent, swap);
}

bool HandleAccessKey(HWND window, wchar_t letter) {
    // Wrapping the letter as "&x" reuses AccessKeyOf's upper-casing. A letter '&' gives "&&" and
    // key 0, so no child is searched.
    const wchar_t key = AccessKeyOf(std::wstring{L'&', letter});
    // Direct children in z-order; the first match is clicked.
    for (HWND child = GetWindow(window, GW_CHILD); key && child; child = GetWindow(child, GW_HWNDNEXT)) {
        ControlState* c = FindControlByHandle(child);
        const bool clickable =
            c && c->handle == child && (c->kind == KindButton || c->kind == KindCheckBox || c->kind == KindOption);
        if (clickable && IsWindowEnabled(child) && IsWindowVisible(child) && AccessKeyOf(WindowText(child)) == key) {
            SetFocus(child);
            SendMessageW(child, BM_CLICK, 0, 0); // raises the click through the parent's WM_COMMAND
            return true;
        }
    }
    return false;
}

} // namespace layer

HWND CreateTextControl(int64_t number, Rect rect, std::u16string_view text, uint32_t flags) {
    const DWORD ex = (flags & TextBorder) ? WS_EX_CLIENTEDGE : 0;
    // SS_NOPREFIX shows "&" literally.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_NOPREFIX | flags;
    return FinishControl(number, KindText, CreateChild(number, L"Static", ex, style, rect, text),
                         layer::PlainControlProc, rect);
}

HWND CreateOptionButton(int64_t number, Rect rect, std::u16string_view text) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON;
    // The first option button after any other control, or after a new parent, starts a group.
    // Consecutive option buttons join it.
    if (!Table().optionGroupOpen) {
        style |= WS_GROUP;
    }
    HWND h = FinishControl(number, KindOption, CreateChild(number, L"Button", 0, style, rect, text),
                           layer::PlainControlProc, rect);
    // A failed creation leaves the group state as FinishControl left it.
    if (h) {
        Table().optionGroupOpen = true; // the next option button joins this group
    }
    return h;
}

HWND CreateCheckBox(int64_t number, Rect rect, std::u16string_view text) {
    // WS_GROUP here also closes any preceding group of option buttons for keyboard navigation.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX;
    return FinishControl(number, KindCheckBox, CreateChild(number, L"Button", 0, style, rect, text),
                         layer::PlainControlProc, rect);
}

HWND CreateStringField(int64_t number, Rect rect, std::u16string_view text) {
    // ES_AUTOHSCROLL lets the text scroll past the field's width.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | ES_AUTOHSCROLL;
    return FinishControl(number, KindString, CreateChild(number, L"Edit", WS_EX_CLIENTEDGE, style, rect, text),
                         StringFieldProc, rect);
}

HWND CreateSpinControl(int64_t number, Rect rect, SpinRange range, uint32_t flags) {
    // Returns the spin's edit; its up-down becomes the control's second handle.
    return layer::CreateSpinWindows(number, rect, range, flags);
}

HWND CreateButton(int64_t number, Rect rect, std::u16string_view text, uint32_t flags) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
    // Without ButtonDefault the plain BS_PUSHBUTTON (0) style applies.
    if (flags & ButtonDefault) {
        style |= BS_DEFPUSHBUTTON;
    }
    return FinishControl(number, KindButton, CreateChild(number, L"Button", 0, style, rect, text),
                         layer::PlainControlProc, rect);
}

HWND CreateFrame(int64_t number, Rect rect, std::u16string_view text) {
    // A frame has no WS_TABSTOP, so Tab passes over it.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_GROUP | BS_GROUPBOX;
    return FinishControl(number, KindFrame, CreateChild(number, L"Button", 0, style, rect, text),
                         layer::PlainControlProc, rect);
}

HWND CreateHyperlink(int64_t number, Rect rect, std::u16string_view text, COLORREF hoverColour, uint32_t flags) {
    // Created without WS_VISIBLE and shown only after its state is filled in.
    HWND h = CreateChild(number, L"STATIC", 0, WS_CHILD, rect, text);
    if (!h) {
        return nullptr;
    }
    // Registered directly rather than through FinishControl, so it gets no WM_SETFONT; its font is
    // kept in the state.
    layer::ControlState* c = layer::RegisterControl(number, KindHyperlink, h, layer::HyperlinkProc, rect);
    // A text colour other than SystemColour sends the link through ColourControl on
    // WM_CTLCOLORSTATIC, unless high contrast is on.
    c->textColour = static_cast<int64_t>(GetSysColor(COLOR_WINDOWTEXT));
    c->hoverColour = hoverColour;
    c->underline = (flags & HyperlinkUnderline) != 0;
    c->font = layer::NextControlFont();
    ShowWindow(h, SW_SHOWNORMAL);
    return h;
}

} // namespace quorix
