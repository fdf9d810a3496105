// The library search of the process restricted to the system folder. The early call of it, before the runtime
// starts, is DllSearchAtLoad_win.cpp: only programs that call RestrictDllSearchFromLoad have that.
#include "platform/system/System.h"

#include <windows.h>

namespace quorix {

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
