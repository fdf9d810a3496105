// Test helper library: exists only beside the test programs, never in the system folder.
#include <windows.h>

extern "C" __declspec(dllexport) int QuorixProbe() {
    return 42;
}
