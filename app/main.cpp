// Quorix: a single-window password generator. The command line is not read.
#include "app/Startup.h"
#include "platform/system/System.h"

#include <windows.h>

#include <cstdlib>

// What ends the process when an exception escapes where nothing can catch it (RunGuarded catches the rest). The
// library's own handler would print the exception's type to a standard error that a window program does not
// have, then abort; it brings a name demangler and a printf along. This one aborts at once.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // System libraries come from the system folder only. Done already before the runtime started (see
    // DllSearch_win.cpp); the call links that early step in.
    quorix::RestrictDllSearchToSystem();
    return quorix::RunGuarded(quorix::RunProgram);
}
