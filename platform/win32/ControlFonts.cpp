// Fonts, the default control font, shared back-colour brushes, the shared tooltip and the visual-styles check.
#include "platform/portable/DpiScale.h"
#include "platform/system/System.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/ControlLayer.h"
#include "platform/win32/WindowLayer.h"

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

// A font made by MakeFont, with what it was made from, so that it can be made again for another resolution.
struct MadeFont {
    UniqueFont font;
    std::wstring face;
    int points = 0;
    uint32_t flags = 0;
};

struct FontState {
    UniqueFont ownDefault; // empty when the stock font serves as default
    HFONT defaultFont = nullptr;
    HFONT next = nullptr;
    int fontDpi = 96;
    int systemDpi = 96;     // the resolution of the system's metrics below
    LOGFONTW messageFont{}; // the system's message font: the layer's default
    LOGFONTW statusFont{};  // the system's status-bar font
    UniqueFont ownStatus;   // the status-bar font at fontDpi; empty when the system gave none
    std::map<int64_t, MadeFont> fonts;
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

HFONT CreatePointFont(const std::wstring& face, int points, uint32_t flags, int dpi) {
    return CreateFontW(FontHeightAtDpi(points, dpi), 0, 0, 0, (flags & FontBold) ? FW_BOLD : FW_NORMAL,
                       (flags & FontItalic) != 0, (flags & FontUnderline) != 0, (flags & FontStrikeOut) != 0,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       (flags & FontHighQuality) ? PROOF_QUALITY : DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       face.c_str());
}

// A font of the system's metrics (made for systemDpi) for `dpi`.
HFONT CreateSystemFont(LOGFONTW font, int systemDpi, int dpi) {
    font.lfHeight = RescaleFontHeight(font.lfHeight, systemDpi, dpi);
    return CreateFontIndirectW(&font);
}

// Replaces `slot` with `replacement` and notes the old font's successor; the old font is retired into the swap.
void Swap(UniqueFont& slot, HFONT replacement, layer::FontSwap& swap) {
    if (!replacement) {
        return; // the old font stays in use
    }
    if (slot) {
        swap.successors[slot.get()] = replacement;
        swap.retired.push_back(std::move(slot));
    }
    slot.reset(replacement);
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
    if (const layer::InboundMessage inbound; inbound.Refused(h, message, wParam, lParam)) {
        return 0;
    }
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
    s.fontDpi = s.systemDpi = ReadFontDpi();
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, NonClientMetricsSize, &metrics, 0)) {
        s.messageFont = metrics.lfMessageFont;
        s.statusFont = metrics.lfStatusFont;
        s.ownDefault.reset(CreateFontIndirectW(&metrics.lfMessageFont));
        s.ownStatus.reset(CreateFontIndirectW(&metrics.lfStatusFont));
    }
    s.defaultFont = s.ownDefault ? s.ownDefault.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    s.next = s.defaultFont;
}

void StopFonts() {
    FontState& s = Fonts();
    s.tooltip.reset();
    s.fonts.clear();
    s.replaced.clear();
    s.ownStatus.reset();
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

HFONT StatusFont() {
    return Fonts().ownStatus.get();
}

HFONT FontSwap::Successor(HFONT old) const {
    auto it = successors.find(old);
    return it == successors.end() ? nullptr : it->second;
}

FontSwap RescaleFonts(int dpi) {
    FontState& s = Fonts();
    FontSwap swap;
    s.fontDpi = dpi;
    for (auto& [number, made] : s.fonts) {
        Swap(made.font, CreatePointFont(made.face, made.points, made.flags, dpi), swap);
    }
    if (s.ownDefault) {
        Swap(s.ownDefault, CreateSystemFont(s.messageFont, s.systemDpi, dpi), swap);
        s.defaultFont = s.ownDefault.get();
    }
    if (s.ownStatus) {
        Swap(s.ownStatus, CreateSystemFont(s.statusFont, s.systemDpi, dpi), swap);
    }
    if (HFONT successor = swap.Successor(s.next)) {
        s.next = successor;
    }
    return swap;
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
    MadeFont& made = s.fonts[number];
    if (made.font) {
        s.replaced.push_back(std::move(made.font));
    }
    made.face = ToWide(face);
    made.points = points;
    made.flags = flags;
    made.font.reset(CreatePointFont(made.face, points, flags, s.fontDpi));
    return made.font.get();
}

HFONT FontHandle(int64_t number) {
    auto it = Fonts().fonts.find(number);
    return it == Fonts().fonts.end() ? nullptr : it->second.font.get();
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
