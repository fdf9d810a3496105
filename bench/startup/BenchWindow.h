#pragma once
// The window program both reference programs of the start-up benchmark are made of: one window with a caption,
// shown at start, closed with WM_CLOSE. Header only, so that each program stays one small file of its own.
#include <windows.h>

namespace bench {

inline LRESULT CALLBACK BenchWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Registers the class, opens the window (710 x 475, as Quorix's), lets `fill` add children before it is shown,
// and runs the message loop until the window is closed.
inline int RunBenchWindow(HINSTANCE instance, int show, const wchar_t* className, const wchar_t* title,
                          void (*fill)(HWND window, HINSTANCE instance)) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = BenchWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    if (!::RegisterClassW(&windowClass)) {
        return 0;
    }
    HWND window = ::CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 710, 475,
                                    nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 0;
    }
    if (fill) {
        fill(window, instance);
    }
    ::ShowWindow(window, show);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

} // namespace bench
