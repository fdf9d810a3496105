#pragma once
// Operating-system version and safe loading of system libraries.
#include "platform/system/Unique.h"

#include <cstdint>
#include <string_view>

namespace quorix {

// Restricts the process's library search to the system folder: SetDefaultDllDirectories with
// LOAD_LIBRARY_SEARCH_SYSTEM32 (looked up at run time; older systems lack it) and SetDllDirectoryW(L""), which
// takes the current folder out of the search. True when the default directories could be restricted.
//
// A program that calls it (Quorix.exe and quorix-cli.exe, from their entry points) has it done once more, much
// earlier: DllSearch_win.cpp, which defines it, also holds a TLS callback that the loader runs as soon as the
// import table is resolved, before the runtime's start-up code and its initialisers (the stack protector's set-up
// loads the system's crypto provider by name). Calling it is what links that callback into the program.
bool RestrictDllSearchToSystem();

// The version numbers WindowsVersionCode works from.
struct WindowsVersion {
    unsigned long platformId = 0; // VER_PLATFORM_WIN32_WINDOWS (1) or VER_PLATFORM_WIN32_NT (2)
    unsigned long major = 0;
    unsigned long minor = 0;
    unsigned long build = 0;
    unsigned char productType = 0; // VER_NT_WORKSTATION (1), domain controller (2), server (3)
};

// The code of a version: 5 NT 3.x; 10, 30, 40 Windows 95, 98, Me; 20 NT 4; 50 Windows 2000; 60 XP (also the
// 5.2 workstation); 65 Server 2003; 70/75 Vista/Server 2008; 80/85 Windows 7/Server 2008 R2; 90/95 Windows
// 8/Server 2012; 100/105 Windows 8.1/Server 2012 R2; 110 Windows 10 (10.0, build below 22000); 120 Windows 11
// (10.0, build 22000 or later); 200 anything else. Later systems have higher codes.
int VersionCodeOf(const WindowsVersion& version);

// The code of the running system (RtlGetVersion from ntdll, else GetVersionExW); 200 when it cannot be read.
int WindowsVersionCode();

// Loads a library from the system folder only, never from the program's folder, the current folder or PATH.
// An empty owner when it is not there.
UniqueLibrary LoadSystemLibrary(std::u16string_view fileName);

// Address of an exported function (name converted to the ANSI code page, at most 260 bytes); nullptr when the
// library is empty or does not export it.
FARPROC LibraryFunction(const UniqueLibrary& library, std::u16string_view functionName);

// Releases the library (the owner is left empty).
void FreeSystemLibrary(UniqueLibrary& library);

} // namespace quorix
