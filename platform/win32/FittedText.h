#pragma once
// A text control that shows its text whole on one line, and keeps that text out of Windows' hands.
//
// The text is drawn by the layer itself, never wrapped, in the control's own font when it fits the control's
// width, otherwise in the largest smaller size of that font in which it fits (FitFontHeight), measured with
// DrawTextW(DT_CALCRECT | DT_SINGLELINE) at each size. It is fitted again when the font, the width or the text
// changes (a change of the screen's resolution gives a new font and a new width); the one fitted font a control
// holds is deleted when it is replaced and when the control goes.
//
// The text lives in the layer's own memory, wiped when it is replaced and when the control goes. The control's
// window text stays empty, so that Windows makes no copies of it (setting a window text, and painting it, leave
// copies in freed memory of the process); WM_GETTEXT and WM_GETTEXTLENGTH are answered from the layer's copy, so
// screen readers and other programs read it as before. WM_SETTEXT is taken only from the program's own thread.
#include <windows.h>

#include <cstdint>
#include <string_view>

namespace quorix {

// Makes text control `number` a fitted text, showing `text`. 1 done, 0 no such control.
int MakeFittedText(int64_t number);
// Shows `text` in fitted text control `number`; the text shown before is wiped. 1 done, 0 not a fitted text.
int SetFittedText(int64_t number, std::u16string_view text);
// The font the text of fitted text control `number` was last drawn in: its own font or a fitted one; nullptr
// before it was first drawn, or when it is not a fitted text.
HFONT FittedTextFont(int64_t number);

} // namespace quorix
