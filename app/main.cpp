// Quorix: a single-window password generator. The command line is not read.
#include "app/Startup.h"
#include "platform/System.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a library: system libraries come from the system folder only.
    quorix::RestrictDllSearchToSystem();
    return quorix::RunGuarded(quorix::RunProgram);
}
