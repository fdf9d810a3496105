#pragma once
// Internals of the control layer: the control table and the per-kind parts.
#include "platform/win32/Controls.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/system/Unique.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorix::layer {

struct ControlState {
    int64_t number = 0;
    int kind = 0;
    int64_t window = 0;      // number of the top-level window the control belongs to
    HWND handle = nullptr;   // spin: its edit
    HWND second = nullptr;   // spin: its up-down
    Rect units;              // the place in 96-DPI units (spin: edit and up-down together)
    int64_t textColour = -1; // -1: the system's colour
    int64_t backColour = -1;
    HBRUSH backBrush = nullptr; // shared with every control of the same back colour
    // Hyperlink.
    HFONT font = nullptr;
    bool underline = false;
    COLORREF hoverColour = 0;
    bool hovered = false;
};

ControlState* FindControl(int64_t number);
ControlState* FindControlByHandle(HWND handle); // the control's window, or a spin control's up-down
// Takes `handle` into the table under `number`, placed at `units`, and subclasses it with `proc` (which must begin
// with an InboundMessage and pass WM_NCDESTROY on to ForgetControl). A control that had the number before is
// destroyed first.
ControlState* RegisterControl(int64_t number, int kind, HWND handle, SUBCLASSPROC proc, Rect units);
void ForgetControl(HWND handle, SUBCLASSPROC proc);
// Makes `second` (a spin control's up-down) find the control too.
void RegisterSecondHandle(ControlState& control, HWND second);
void RaiseControlEvent(const ControlState& control, int64_t type);
LRESULT CALLBACK PlainControlProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
std::wstring WindowText(HWND h); // the window's whole text

// Whether visual styles are drawn (common controls 6 and a theme); noted once.
bool VisualStylesOn();

// Fonts, brushes and the tooltip.
void StartFonts();
void StopFonts();
HFONT DefaultFont();     // the layer's own default (the system's message font)
HFONT NextControlFont(); // font given to controls created next
void SetNextControlFont(HFONT font);
HBRUSH AcquireBrush(COLORREF colour);
// The status bars' font, made from the system's status-bar font for the layer's resolution.
HFONT StatusFont();

// The layer's fonts made again for another resolution: the new font of each old one. The old fonts are deleted
// with the swap, after every control has been given its new font.
struct FontSwap {
    std::map<HFONT, HFONT> successors;
    std::vector<UniqueFont> retired;
    HFONT Successor(HFONT old) const; // nullptr for a font the layer did not make again
};
// Makes every font of the layer (MakeFont's, the default font, the status-bar font) again for `dpi`; fonts made
// afterwards are made for it too.
FontSwap RescaleFonts(int dpi);
void ReleaseBrush(COLORREF colour);

// Spin controls.
HWND CreateSpinWindows(int64_t number, Rect rect, SpinRange range, uint32_t flags);
void LayoutSpin(const ControlState& spin, RECT pixels);
// The rectangle of `units` in pixels at the layer's resolution.
RECT PixelsOf(Rect units);
bool OfferToSpin(ControlState& spin, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void SetSpinPosition(const ControlState& spin, int64_t value);

// Drop-down lists.
HWND CreateDropDownWindow(int64_t number, Rect rect);
void LayoutDropDown(const ControlState& dropDown, RECT pixels);
bool OfferToDropDown(ControlState& dropDown, UINT message, WPARAM wParam, LRESULT* result);

// Hyperlinks.
LRESULT CALLBACK HyperlinkProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// Status bars: the parent's WM_SIZE lays their fields out again.
void OnParentSized(HWND parent);
// The status bars of `parent` take the new fonts of the swap and make room for them.
void RescaleStatusBars(HWND parent, const FontSwap& swap);
void ForgetStatusBars();

// The control's rectangle in its parent's client coordinates, in pixels (spin: edit and up-down together).
RECT ControlPixels(const ControlState& control);

} // namespace quorix::layer
