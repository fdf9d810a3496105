#pragma once
// The control layer: child controls of the window last opened, addressed by a number the caller chooses;
// fonts; the shared tooltip; the status bar. Positions and sizes are in 96-DPI units (see Window.h).
// Changes the program makes through SetControlState and SetControlText raise no events.
// An operation given a number that names no control does nothing and returns 0 (FocusedControl: -1).
#include "platform/win32/Window.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// Control kinds, as ControlKind returns them (0: no such control).
inline constexpr int KindButton = 1;
inline constexpr int KindString = 2;
inline constexpr int KindText = 3;
inline constexpr int KindCheckBox = 4;
inline constexpr int KindOption = 5;
inline constexpr int KindFrame = 7;
inline constexpr int KindDropDown = 8;
inline constexpr int KindHyperlink = 10;
inline constexpr int KindSpin = 26;

// Creation flags.
inline constexpr uint32_t TextBorder = 0x20000;   // text control with a sunken border
inline constexpr uint32_t SpinReadOnly = 1;       // spin control whose edit cannot be typed into
inline constexpr uint32_t SpinNumeric = 2;        // the arrows write the position into the edit
inline constexpr uint32_t ButtonDefault = 1;      // default push button
inline constexpr uint32_t HyperlinkUnderline = 1; // underlined link text

// MakeFont flags.
inline constexpr uint32_t FontUnderline = 0x4;
inline constexpr uint32_t FontStrikeOut = 0x8;
inline constexpr uint32_t FontHighQuality = 0x10;
inline constexpr uint32_t FontBold = 0x100;
inline constexpr uint32_t FontItalic = 0x200;

// SetControlColour: which colour, and the value that restores the system colour.
inline constexpr int ColourText = 1;
inline constexpr int ColourBack = 2;
inline constexpr int64_t SystemColour = -1;

// SetControlAttribute attributes of a spin control.
inline constexpr int AttributeMinimum = 1;
inline constexpr int AttributeMaximum = 2;

// SetControlFont: number -1 sets the default font of controls created afterwards; font LayerDefaultFont()
// stands for the layer's own default font (the system's message font).
inline constexpr int64_t ControlsCreatedNext = -1;
inline HFONT LayerDefaultFont() {
    return reinterpret_cast<HFONT>(static_cast<intptr_t>(-1));
}

// ControlWidth modes.
inline constexpr int WidthCurrent = 0;
inline constexpr int WidthForText = 1;

struct SpinRange {
    int minimum = 0;
    int maximum = 0;
};

// Creation: each returns the control's window (spin: its edit), or nullptr when it cannot be created.
HWND CreateTextControl(int64_t number, Rect rect, std::u16string_view text, uint32_t flags = 0);
HWND CreateOptionButton(int64_t number, Rect rect, std::u16string_view text);
HWND CreateCheckBox(int64_t number, Rect rect, std::u16string_view text);
HWND CreateStringField(int64_t number, Rect rect, std::u16string_view text);
HWND CreateSpinControl(int64_t number, Rect rect, SpinRange range, uint32_t flags);
HWND CreateButton(int64_t number, Rect rect, std::u16string_view text, uint32_t flags = 0);
HWND CreateFrame(int64_t number, Rect rect, std::u16string_view text);
HWND CreateHyperlink(int64_t number, Rect rect, std::u16string_view text, COLORREF hoverColour, uint32_t flags);
// A drop-down list: a field showing the chosen item, with a list that opens below it. `rect` is the closed field.
// It raises TypeChange when the user chooses another item, TypeOpen when its list opens, TypeFocus and
// TypeLostFocus. While it has the focus the window's shortcuts of Up and Down, and of Return while its list is
// open, do not act: those keys choose an item and close the list. Its state (SetControlState, GetControlState) is
// the index of the chosen item, -1 for none; its text the chosen item's text.
HWND CreateDropDown(int64_t number, Rect rect);
// Replaces the items of a drop-down list and chooses item `selected` (-1: none). An open list stays open.
int SetControlItems(int64_t number, const std::vector<std::u16string>& items, int64_t selected);
int ControlItemCount(int64_t number);

// Status bar `bar` at the bottom of `parent`; returns its window or nullptr.
HWND AttachStatusBar(int64_t bar, HWND parent);
// Appends a field to the status bar attached last: width in pixels, or KeepValue to share what the fixed
// fields leave. Returns the field index, or -1 when there is no bar or it has 256 fields already.
int AddStatusField(int width);
int SetStatusText(int64_t bar, int field, std::u16string_view text);

// Access.
int SetControlState(int64_t number, int64_t value);
int64_t GetControlState(int64_t number);
int SetControlText(int64_t number, std::u16string_view text);
std::u16string GetControlText(int64_t number);
int SetControlAttribute(int64_t number, int attribute, int64_t value);
int SetControlColour(int64_t number, int which, int64_t colour);
int SetControlTooltip(int64_t number, std::u16string_view text);
int SetControlFont(int64_t number, HFONT font);
int EnableControl(int64_t number);  // 1 done, 0 no such control; a spin control's arrows follow its edit
int DisableControl(int64_t number); // the same, greyed and out of the tab order
int FocusControl(int64_t number);   // -1: take the focus away from every control
int64_t FocusedControl();
int ControlKind(int64_t number);
int ControlWidth(int64_t number, int mode);
int ResizeControl(int64_t number, Rect rect); // KeepValue keeps a coordinate or size
HWND ControlHandle(int64_t number);           // spin: its edit
HWND SpinArrowsHandle(int64_t number);        // the up-down of a spin control, else nullptr

// Fonts: sizes in points, scaled with FontDpi. Fonts stay until the layer stops.
HFONT MakeFont(int64_t number, std::u16string_view face, int points, uint32_t flags);
HFONT FontHandle(int64_t number);
int FontDpi();

} // namespace quorix
