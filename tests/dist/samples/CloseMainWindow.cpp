// Waits until Quorix's main window is shown (at most a minute), then closes it as the user would (WM_CLOSE). For
// scripts that start Quorix.exe themselves and need it to end once its start-up is complete. Exit code 0 when a
// window was closed, 1 when none appeared.
#include "tests/dist/DistDriver.h"

int wmain() {
    for (int waited = 0; waited < 60000; waited += 20) {
        HWND window = ::FindWindowW(quorix::dist::kMainWindowClass, quorix::dist::kWindowTitle);
        if (window && ::IsWindowVisible(window)) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        }
        ::Sleep(20);
    }
    return 1;
}
