// The smallest useful Win32 program: one window with a caption, shown at start, closed with WM_CLOSE. The
// start-up benchmark measures Quorix.exe against it; it is built with the same compiler and linker options.
#include "BenchWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    return bench::RunBenchWindow(instance, show, L"MinimalWindow", L"Minimal window", nullptr);
}
