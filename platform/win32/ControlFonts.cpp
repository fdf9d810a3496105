// Fonts, the default control font, shared back-colour brushes, the shared tooltip and the visual-styles check.
#include "platform/system/System.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/ControlLayer.h"

#include <shlwapi.h>

#include <cstddef>
#include <map>
#include <vector>

namespace quorix {
namespace {

// NONCLIENTMETRICSW without its last member, as every Windows version since 2000 accepts it.
constexpr UINT NonClientMetricsSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);

struct SharedBrush {
    UniqueBrush brush;
    int users = 0;
};

struct FontState {
    UniqueFont ownDefault; // empty when the stock font serves as default
    HFONT defaultFont = nullptr;
    HFONT next = nullptr;
    int fontDpi = 96;
    std::map<int64_t, UniqueFont> fonts;
    std::vector<UniqueFont> replaced; // controls may still use them: kept until the layer stops
    std::map<COLORREF, SharedBrush> brushes;
    UniqueWindow tooltip;
    int visualStyles = -1; // not checked yet
};

FontState& Fonts() {
    static FontState state;
    return state;
}

int ReadFontDpi() {
    UniqueDc display(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
    return display ? GetDeviceCaps(display.get(), LOGPIXELSY) : 96;
}

HFONT Resolve(HFONT font) {
    return font == LayerDefaultFont() ? Fonts().defaultFont : font;
}

// IsAppThemed from uxtheme.dll in the system folder, looked up at run time: an imported uxtheme.dll (no known
// DLL) would be searched for beside the program first.
bool AppThemed() {
    UniqueLibrary uxtheme = LoadSystemLibrary(u"uxtheme.dll");
    auto isAppThemed =
        reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(LibraryFunction(uxtheme, u"IsAppThemed")));
    return isAppThemed && isAppThemed();
}

bool CommonControlsSix() {
    HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
    auto getVersion =
        comctl ? reinterpret_cast<DLLGETVERSIONPROC>(reinterpret_cast<void*>(GetProcAddress(comctl, "DllGetVersion")))
               : nullptr;
    DLLVERSIONINFO info{};
    info.cbSize = sizeof(info);
    return getVersion && SUCCEEDED(getVersion(&info)) && info.dwMajorVersion >= 6;
}

// The tooltip stays above every window whenever it shows.
LRESULT CALLBACK TooltipProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_PAINT) {
        SetWindowPos(h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(h, TooltipProc, 0);
    }
    return DefSubclassProc(h, message, wParam, lParam);
}

HWND Tooltip() {
    FontState& s = Fonts();
    if (!s.tooltip) {
        s.tooltip.reset(CreateWindowExW(
            WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
        if (s.tooltip) {
            SetWindowSubclass(s.tooltip.get(), TooltipProc, 0, 0);
        }
    }
    return s.tooltip.get();
}

} // namespace

namespace layer {

void StartFonts() {
    FontState& s = Fonts();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = NonClientMetricsSize;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, NonClientMetricsSize, &metrics, 0)) {
        s.ownDefault.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    s.defaultFont = s.ownDefault ? s.ownDefault.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    s.next = s.defaultFont;
    s.fontDpi = ReadFontDpi();
}

void StopFonts() {
    FontState& s = Fonts();
    s.tooltip.reset();
    s.fonts.clear();
    s.replaced.clear();
    s.brushes.clear();
    s.next = s.defaultFont = nullptr;
    s.ownDefault.reset();
    s.visualStyles = -1;
}

HFONT DefaultFont() {
    return Fonts().defaultFont;
}
HFONT NextControlFont() {
    return Fonts().next;
}
void SetNextControlFont(HFONT font) {
    Fonts().next = Resolve(font);
}

HBRUSH AcquireBrush(COLORREF colour) {
    SharedBrush& shared = Fonts().brushes[colour];
    if (!shared.brush) {
        shared.brush.reset(CreateSolidBrush(colour));
    }
    ++shared.users;
    return shared.brush.get();
}

void ReleaseBrush(COLORREF colour) {
    auto it = Fonts().brushes.find(colour);
    if (it != Fonts().brushes.end() && --it->second.users <= 0) {
        Fonts().brushes.erase(it);
    }
}

bool VisualStylesOn() {
    FontState& s = Fonts();
    if (s.visualStyles < 0) {
        s.visualStyles = CommonControlsSix() && AppThemed() ? 1 : 0;
    }
    return s.visualStyles == 1;
}

} // namespace layer

HFONT MakeFont(int64_t number, std::u16string_view face, int points, uint32_t flags) {
    FontState& s = Fonts();
    HFONT font = CreateFontW(-MulDiv(points, s.fontDpi, 72), 0, 0, 0, (flags & FontBold) ? FW_BOLD : FW_NORMAL,
                             (flags & FontItalic) != 0, (flags & FontUnderline) != 0, (flags & FontStrikeOut) != 0,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             (flags & FontHighQuality) ? PROOF_QUALITY : DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             ToWide(face).c_str());
    UniqueFont& slot = s.fonts[number];
    if (slot) {
        s.replaced.push_back(std::move(slot));
    }
    slot.reset(font);
    return font;
}

HFONT FontHandle(int64_t number) {
    auto it = Fonts().fonts.find(number);
    return it == Fonts().fonts.end() ? nullptr : it->second.get();
}

int FontDpi() {
    return Fonts().fontDpi;
}

int SetControlTooltip(int64_t number, std::u16string_view text) {
    layer::ControlState* c = layer::FindControl(number);
    HWND tip = c ? Tooltip() : nullptr;
    if (!tip) {
        return 0;
    }
    std::wstring wide = ToWide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = GetParent(c->handle);
    tool.uId = reinterpret_cast<UINT_PTR>(c->handle);
    const bool exists = SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
    tool.lpszText = wide.data();
    if (exists) {
        SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        return 1;
    }
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hinst = GetModuleHandleW(nullptr);
    return SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) ? 1 : 0;
}

} // namespace quorix
