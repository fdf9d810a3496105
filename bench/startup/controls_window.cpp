// The minimal window plus what Quorix cannot do without: its manifest (common controls 6, visual styles), the
// common controls started as Quorix starts them, and one control of each library kind it shows (a themed push
// button, an edit with an up-down control, a status bar). The start-up benchmark measures it beside the minimal
// window, so that the cost of these libraries can be told apart from Quorix's own start-up work.
#include "BenchWindow.h"

#include <commctrl.h>

namespace {

void AddControls(HWND window, HINSTANCE instance) {
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    ::CreateWindowExW(0, WC_BUTTONW, L"Button", child | BS_PUSHBUTTON, 20, 20, 110, 30, window, nullptr, instance,
                      nullptr);
    HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"12", child | ES_NUMBER, 20, 70, 40, 22, window, nullptr,
                                  instance, nullptr);
    HWND spin = ::CreateWindowExW(0, UPDOWN_CLASSW, nullptr, child | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                                  0, 0, 0, 0, window, nullptr, instance, nullptr);
    ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    ::SendMessageW(spin, UDM_SETRANGE32, 4, 80);
    ::CreateStatusWindowW(WS_CHILD | WS_VISIBLE, L"Status", window, 1);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The classes Quorix's window layer asks for.
    constexpr DWORD kClasses = ICC_TAB_CLASSES | ICC_HOTKEY_CLASS | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                               ICC_INTERNET_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES;
    INITCOMMONCONTROLSEX classes{sizeof(classes), kClasses};
    ::InitCommonControlsEx(&classes);
    return bench::RunBenchWindow(instance, show, L"ControlsWindow", L"Controls window", AddControls);
}
