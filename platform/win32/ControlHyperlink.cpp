// The self-drawn hyperlink: text in the link colour (the hover colour under the mouse; the system's colour of links
// while high contrast is on), optionally underlined.
#include "platform/portable/ScreenPlace.h"
#include "platform/system/Unique.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

namespace quorix::layer {
namespace {

// Draws a link control itself through a subclass: HyperlinkProc turns away refused messages, drops
// the control on WM_NCDESTROY and hands the messages of a registered control to OnLinkMessage,
// which paints it, tracks hover and raises a click on button release. Hover starts on the first
// mouse move, which also starts this 30 ms timer; each tick CheckHover polls the cursor and ends
// hover once it has left. The font comes from WM_SETFONT and is kept in the ControlState; painting
// selects it, or the stock GUI font while none was given.
constexpr UINT_PTR HoverTimer = 1;
constexpr UINT HoverPeriodMs = 30;
constexpr int TextBufferSize = 512;

// Loaded once on first use; where the system has no hand cursor, the arrow serves instead.
HCURSOR HandCursor() {
    static HCURSOR cursor = [] {
        HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
        return hand ? hand : LoadCursorW(nullptr, IDC_ARROW);
    }();
    return cursor;
}

// SystemColour stands for the window-text colour; the choice between text, hover and hot-light
// colours is left to LinkColour, given the high-contrast and hover flags.
COLORREF CurrentColour(const ControlState& link) {
    const COLORREF text =
        link.textColour == SystemColour ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(link.textColour);
    return LinkColour(HighContrast(), link.hovered, text, link.hoverColour, GetSysColor(COLOR_HOTLIGHT));
}

// The underline is drawn in the text's colour at y equal to the text height, e.g. text measuring
// 80 by 16 pixels gives a line from (0,16) towards (80,16).
void DrawLinkText(HDC dc, const ControlState& link, const wchar_t* text, int length) {
    const COLORREF colour = CurrentColour(link);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    TextOutW(dc, 0, 0, text, length);
    if (link.underline) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, length, &size);
        UniqueGdiObject pen(CreatePen(PS_SOLID, 1, colour));
        SelectScope selected(dc, pen.get()); // ends before the pen is deleted
        MoveToEx(dc, 0, size.cy, nullptr);
        LineTo(dc, size.cx, size.cy);
    }
}

// The parent's WM_CTLCOLORSTATIC answer lets the link take its parent's back-colour brush; without
// one, the button-face brush fills. Clipping to the client rectangle keeps the text inside the
// control.
void Paint(HWND h, const ControlState& link) {
    PaintScope painting(h);
    const HDC dc = painting.dc();
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(h), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
    FillRect(dc, &painting.paint().rcPaint, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    RECT client{};
    GetClientRect(h, &client);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    SelectScope font(dc, link.font ? link.font : GetStockObject(DEFAULT_GUI_FONT));
    wchar_t text[TextBufferSize] = {};
    // At most 511 characters are read; longer text is cut off.
    const int length = GetWindowTextW(h, text, TextBufferSize);
    if (IsWindowEnabled(h)) {
        DrawLinkText(dc, link, text, length);
    } else {
        // A disabled link is drawn in the system's greyed style, with neither the link colour nor
        // the underline.
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(length), 0, 0, 0, 0,
                   DST_TEXT | DSS_DISABLED);
    }
}

// Ends the hover state once the cursor has left the link (edges count as inside) or the window is disabled.
void CheckHover(HWND h, ControlState& link) {
    const DWORD pos = GetMessagePos();
    // The short casts keep negative screen coordinates on monitors left of or above the primary
    // one.
    POINT p{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    ScreenToClient(h, &p);
    RECT client{};
    GetClientRect(h, &client);
    const bool inside = p.x >= client.left && p.x <= client.right && p.y >= client.top && p.y <= client.bottom;
    if (inside && IsWindowEnabled(GetParent(h))) {
        return;
    }
    link.hovered = false;
    KillTimer(h, HoverTimer);
    InvalidateRect(h, nullptr, FALSE);
}

// Returns true when the message is handled here, with `*result` as its answer; false sends it on
// to the default procedure.
bool OnLinkMessage(HWND h, ControlState& link, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    switch (message) {
    case WM_PAINT:
        Paint(h, link);
        return true;
    case WM_SETCURSOR:
        SetCursor(HandCursor());
        *result = TRUE;
        return true;
    case WM_NCHITTEST:
        *result = HTCLIENT;
        return true; // mouse input over the whole link
    case WM_MOUSEMOVE:
        // Only the first move starts the timer; further moves while hovered do nothing, so only
        // the timer ends hover.
        if (!link.hovered) {
            link.hovered = true;
            SetTimer(h, HoverTimer, HoverPeriodMs, nullptr);
            InvalidateRect(h, nullptr, FALSE);
        }
        return true;
    case WM_TIMER:
        // A zero lParam means no timer procedure, so only this control's own timer is acted on.
        if (wParam == HoverTimer && lParam == 0) {
            CheckHover(h, link);
        }
        return true;
    case WM_LBUTTONUP:
        RaiseControlEvent(link, TypeClick);
        return true;
    case WM_LBUTTONDBLCLK:
    // Swallowed, so the default procedure never acts on them.
    case WM_COMMAND:
        return true;
    case WM_ENABLE:
    case WM_UPDATEUISTATE:
        // Erasing repaints the background, since the enabled and disabled looks differ.
        InvalidateRect(h, nullptr, TRUE);
        return true;
    case WM_SETFONT:
        link.font = reinterpret_cast<HFONT>(wParam);
        // LOWORD(lParam) is the redraw flag of WM_SETFONT.
        if (LOWORD(lParam)) {
            InvalidateRect(h, nullptr, TRUE);
        }
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(link.font);
        return true;
    default:
        return false;
    }
}

} // namespace

LRESULT CALLBACK HyperlinkProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const InboundMessage inbound;
    if (inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
    if (message == WM_NCDESTROY) {
        // The timer is killed while the handle is still valid; the message still goes on to the
        // default procedure afterwards.
        KillTimer(h, HoverTimer);
        ForgetControl(h, HyperlinkProc);
        return DefSubclassProc(h, message, wParam, lParam);
    }
    // Messages for a handle not in the table skip OnLinkMessage and go to the default procedure.
    ControlState* link = FindControlByHandle(h);
    LRESULT result = 0;
    if (link && OnLinkMessage(h, *link, message, wParam, lParam, &result)) {
        return result;
    }
    result = DefSubclassProc(h, message, wParam, lParam);
    // WM_SETTEXT is not handled above, so the text is stored by the default procedure first and
    // then repainted from it.
    if (message == WM_SETTEXT) {
        InvalidateRect(h, nullptr, TRUE);
    }
    return result;
}

} // namespace quorix::layer
