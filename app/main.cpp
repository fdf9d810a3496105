// Quorix: a single-window password generator. The command line is read for one switch only (--allow-screen-capture).
#include "app/FailureGuard.h"
#include "app/Startup.h"
#include "platform/system/System.h"

#include "QuorixVersion.h"

#include <windows.h>

#include <cstdlib>

// What ends the process when an exception escapes where nothing can catch it (RunGuarded catches the rest). The
// library's own handler would print the exception's type to a standard error that a window program does not
// have, then abort; it brings a name demangler and a printf along (about 70 KB). This one empties the clipboard
// when it still holds the program's copy of a password (FailureGuard.h), then aborts.
// The program's one replacement of a name of the standard library, described in ARCHITECTURE.md: installing a
// handler through std::set_terminate would keep the library's handler linked as the default.
// tests/dist/check_library_links.sh checks that the link takes this one and no other replacement.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    quorix::EmptyClipboardOfCopy();
    std::abort();
}
} // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // System libraries come from the system folder only. Done already before the runtime started (see
    // DllSearchAtLoad_win.cpp); the call links that early step in.
    quorix::RestrictDllSearchFromLoad();
    // If the program fails anyway, a copied password does not outlive it on the clipboard.
    quorix::InstallFailureGuards();
    // Held until the process ends (Windows closes it then): while a mutex of this name exists, the installer
    // and the uninstaller refuse to replace or remove the program's files. Global, so that copies in other
    // users' sessions count too; the same name in every version. Whether it could be created does not matter to
    // the program itself: one created by another copy (or refused to this user) exists all the same.
    ::CreateMutexW(nullptr, FALSE, L"Global\\" QUORIX_RUNNING_MUTEX_NAME);
    return quorix::RunGuarded(quorix::RunProgram);
}
