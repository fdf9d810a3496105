#pragma once
// The shell (shell32.dll) and COM (ole32.dll), loaded from the system folder when they are first needed rather than
// imported: only F1, the link and the folders of an installed copy use them, and neither has to be loaded, mapped
// and initialised before the window appears.
#include <windows.h>

namespace quorix {

// The exported function `name` of shell32.dll or ole32.dll. The library is loaded from the system folder only
// (LoadSystemLibrary) at the first call and stays loaded until the process ends, as an imported one would. nullptr
// when the library or the function is missing.
FARPROC ShellLibraryFunction(const char* name);
FARPROC ComLibraryFunction(const char* name);

// The same, cast to the function type F.
template <typename F> F ShellFunction(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(ShellLibraryFunction(name)));
}
template <typename F> F ComFunction(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(ComLibraryFunction(name)));
}

// Initialises COM on the calling thread (single-threaded apartment) unless this module already did so since the last
// StopCom. True when COM is ready on the thread.
bool StartCom();

// Ends what StartCom began; nothing when it did not start COM.
void StopCom();

// Frees memory that COM or the shell handed out (CoTaskMemFree); nothing for nullptr.
void FreeComMemory(void* block);

} // namespace quorix
