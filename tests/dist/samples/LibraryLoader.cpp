// Loads each DLL named on its command line with the default search order, which looks in the program's own
// folder first. The control case of the DLL search test: it shows that a planted DLL is found and loaded there.
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        if (!::LoadLibraryW(argv[i])) {
            ++failures;
        }
    }
    return failures;
}
