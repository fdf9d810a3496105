// The library search of the process restricted to the system folder, before any code of the program or of the
// runtime can load a library by name.
//
// The loader resolves the import table first (only DLLs that Windows always takes from the system folder are
// imported, see tests/dist/check_imports.sh), then runs the TLS callbacks of the program, then its entry point.
// The runtime's start-up code and the initialisers it runs before main come after that entry point; the stack
// protector's set-up among them asks the system's crypto provider for its guard value, which loads rsaenh.dll and
// bcrypt.dll by name. A TLS callback placed before the runtime's own (.CRT$XLB sorts before the runtime's
// .CRT$XLC) therefore runs before all of them.
#include "platform/system/System.h"

#include <windows.h>

namespace quorix {
namespace {

// Runs before the stack protector's guard value is set: no guard may be checked here, nor in what it calls
// before it returns (the guard would differ between entry and return).
__attribute__((no_stack_protector)) void NTAPI RestrictSearchAtLoad(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        RestrictDllSearchToSystem();
    }
}

} // namespace

__attribute__((no_stack_protector)) bool RestrictDllSearchToSystem() {
    using SetDefaultDirectories = BOOL(WINAPI*)(DWORD);
    // Only where SetDefaultDllDirectories exists (Windows 8, or Vista and 7 with KB2533623).
    HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    FARPROC address = kernel ? ::GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    auto setDefault = reinterpret_cast<SetDefaultDirectories>(reinterpret_cast<void*>(address));
    const bool restricted = setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    ::SetDllDirectoryW(L"");
    return restricted;
}

} // namespace quorix

// The loader calls every pointer between the runtime's .CRT$XLA and .CRT$XLZ markers, in the order of the
// section names; "used" keeps it through the linker's removal of unused sections and the whole-program link.
extern "C" __attribute__((used, section(".CRT$XLB"))) const PIMAGE_TLS_CALLBACK quorix_restrict_dll_search_at_load =
    quorix::RestrictSearchAtLoad;
