#include "platform/win32/FittedText.h"

#include "platform/portable/TextFit.h"
#include "platform/portable/Wipe.h"
#include "platform/system/Unique.h"
#include "platform/win32/Controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace quorix {
namespace {

constexpr UINT_PTR FittedTextSubclass = 0x51464954; // "QFIT"
constexpr UINT LineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_VCENTER;

struct FittedState {
    std::u16string text; // wiped when replaced and when the control goes
    bool fitted = false; // `drawn` suits `fittedFor`, `fittedWidth` and the text
    HFONT fittedFor = nullptr;
    int fittedWidth = 0;
    UniqueFont smaller; // the fitted font, when the control's own is too large
    HFONT drawn = nullptr;

    ~FittedState() { Wipe(text); }
};

// The fitted texts of the process, each owned from MakeFittedText until its control's WM_NCDESTROY.
std::map<HWND, FittedState*>& FittedTexts() {
    static std::map<HWND, FittedState*> texts;
    return texts;
}

FittedState* StateOf(HWND window) {
    auto it = FittedTexts().find(window);
    return it == FittedTexts().end() ? nullptr : it->second;
}

int LineWidth(HDC dc, HFONT font, std::u16string_view text) {
    SelectScope select(dc, font);
    RECT box{0, 0, 0, 0};
    ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &box,
                LineFormat | DT_CALCRECT);
    return box.right - box.left;
}

HFONT FontOfHeight(LOGFONTW font, int height) {
    font.lfHeight = font.lfHeight < 0 ? -height : height;
    return ::CreateFontIndirectW(&font);
}

// The font the text is drawn in at `width` pixels: the control's own, or the largest smaller one it fits in.
HFONT FitFont(FittedState& state, HDC dc, HFONT own, int width) {
    if (state.fitted && state.fittedFor == own && state.fittedWidth == width) {
        return state.drawn;
    }
    LOGFONTW design{};
    int designHeight = 0;
    if (own && ::GetObjectW(own, sizeof(design), &design) == sizeof(design) && design.lfHeight != 0) {
        designHeight = std::abs(static_cast<int>(design.lfHeight));
    }
    HFONT chosen = own;
    if (designHeight > 0 && !state.text.empty()) {
        const int height = FitFontHeight(designHeight, width, [&](int h) {
            if (h == designHeight) {
                return LineWidth(dc, own, state.text);
            }
            UniqueFont trial(FontOfHeight(design, h));
            return trial ? LineWidth(dc, trial.get(), state.text) : width + 1;
        });
        if (height != designHeight) {
            UniqueFont smaller(FontOfHeight(design, height));
            if (smaller) {
                chosen = smaller.get();
                state.smaller = std::move(smaller); // the one fitted before goes now, no longer selected anywhere
            }
        }
    }
    if (chosen == own) {
        state.smaller.reset();
    }
    state.fitted = true;
    state.fittedFor = own;
    state.fittedWidth = width;
    state.drawn = chosen;
    return chosen;
}

// The background and the colours a static control of the parent gets (WM_CTLCOLORSTATIC), then the line.
void DrawLine(HWND window, FittedState& state, HDC dc) {
    RECT client{};
    ::GetClientRect(window, &client);
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        ::GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    ::FillRect(dc, &client, brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
    const auto own = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    HFONT font = FitFont(state, dc, own, client.right - client.left);
    if (state.text.empty()) {
        return;
    }
    SelectScope select(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, reinterpret_cast<const wchar_t*>(state.text.data()), static_cast<int>(state.text.size()), &client,
                LineFormat);
}

// Copies as much of the text as the buffer of `capacity` units holds, with its terminating zero, and never half
// of a surrogate pair. Returns the units copied.
LRESULT CopyText(const std::u16string& text, WPARAM capacity, LPARAM buffer) {
    auto* out = reinterpret_cast<char16_t*>(buffer);
    if (out == nullptr || capacity == 0) {
        return 0;
    }
    std::size_t count = std::min<std::size_t>(text.size(), capacity - 1);
    if (count > 0 && count < text.size() && text[count - 1] >= 0xD800 && text[count - 1] <= 0xDBFF) {
        --count;
    }
    std::copy_n(text.data(), count, out);
    out[count] = u'\0';
    return static_cast<LRESULT>(count);
}

void Replace(HWND window, FittedState& state, std::u16string_view text) {
    Wipe(state.text); // a longer text may move it: nothing of the old one stays behind in freed memory
    state.text.assign(text);
    state.fitted = false;
    ::InvalidateRect(window, nullptr, TRUE);
}

LRESULT CALLBACK FittedTextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* state = reinterpret_cast<FittedState*>(data);
    switch (message) {
    case WM_PAINT: {
        PaintScope paint(window);
        DrawLine(window, *state, paint.dc());
        return 0;
    }
    case WM_PRINTCLIENT:
        DrawLine(window, *state, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT fills the whole control
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->text.size());
    case WM_GETTEXT:
        return CopyText(state->text, wParam, lParam);
    case WM_SETTEXT:
        // Only the program itself changes what the control shows; the window text itself stays empty.
        if (::InSendMessageEx(nullptr) != ISMEX_NOSEND || lParam == 0) {
            return FALSE;
        }
        Replace(window, *state, reinterpret_cast<const char16_t*>(lParam));
        return TRUE;
    case WM_SETFONT:
        state->fitted = false;
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(window, FittedTextProc, FittedTextSubclass);
        FittedTexts().erase(window);
        delete state;
        break;
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

int MakeFittedText(int64_t number) {
    HWND window = ControlHandle(number);
    if (!window || ControlKind(number) != KindText) {
        return 0;
    }
    if (StateOf(window)) {
        return 1;
    }
    auto* state = new FittedState;
    // Whatever the window text held is taken over, and the window text emptied.
    const int length = ::GetWindowTextLengthW(window);
    state->text.resize(static_cast<std::size_t>(length) + 1);
    state->text.resize(
        static_cast<std::size_t>(::GetWindowTextW(window, reinterpret_cast<wchar_t*>(state->text.data()), length + 1)));
    ::SetWindowTextW(window, L"");
    if (!::SetWindowSubclass(window, FittedTextProc, FittedTextSubclass, reinterpret_cast<DWORD_PTR>(state))) {
        delete state;
        return 0;
    }
    FittedTexts()[window] = state;
    ::InvalidateRect(window, nullptr, TRUE);
    return 1;
}

int SetFittedText(int64_t number, std::u16string_view text) {
    HWND window = ControlHandle(number);
    FittedState* state = StateOf(window);
    if (!state) {
        return 0;
    }
    Replace(window, *state, text);
    return 1;
}

HFONT FittedTextFont(int64_t number) {
    FittedState* state = StateOf(ControlHandle(number));
    return state && state->fitted ? state->drawn : nullptr;
}

} // namespace quorix
