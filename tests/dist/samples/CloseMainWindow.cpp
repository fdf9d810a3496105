// Waits until Quorix's main window is shown (at most a minute), then closes it as the user would (WM_CLOSE). For
// scripts that start Quorix.exe themselves and need it to end once its start-up is complete. A message box of the
// program shown on the way is answered with OK. Exit code 0 when a window was closed, 1 when none appeared.
#include "tests/dist/DistDriver.h"

#include <cstdio>

int wmain() {
    using namespace quorix::dist;
    for (int waited = 0; waited < 60000; waited += 20) {
        HWND window = ::FindWindowW(kMainWindowClass, kWindowTitle);
        if (window && ::IsWindowVisible(window)) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        HWND box = ::FindWindowW(L"#32770", kWindowTitle);
        if (box && ::IsWindowVisible(box)) {
            std::printf("answered a message box: %s\n", Narrow(WindowText(::GetDlgItem(box, 0xFFFF))).c_str());
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        ::Sleep(20);
    }
    return 1;
}
