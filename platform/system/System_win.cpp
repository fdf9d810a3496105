// System version and loading libraries from the system folder only.
#include "platform/system/System.h"

#include "platform/system/WinText.h"

#include <string>
#include <vector>

namespace quorix {
namespace {

// Only understood where SetDefaultDllDirectories exists (Windows 8, or Vista and 7 with KB2533623).
constexpr DWORD kSearchSystem32 = LOAD_LIBRARY_SEARCH_SYSTEM32;

// Looks the function up only in a module that is already loaded, so it never loads one; a module
// that is not loaded or an export that is missing gives nullptr, cast to the requested function
// pointer type through void*.
template <typename Function> Function KernelFunction(const wchar_t* module, const char* name) {
    HMODULE handle = ::GetModuleHandleW(module);
    FARPROC address = handle ? ::GetProcAddress(handle, name) : nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

// AddDllDirectory serves as the probe: where kernel32 exports it, LoadLibraryExW accepts the
// LOAD_LIBRARY_SEARCH_* flags.
bool SearchFlagsSupported() {
    return KernelFunction<FARPROC>(L"kernel32.dll", "AddDllDirectory") != nullptr;
}

// A bare file name: no folder, no drive, nothing that would lead out of the system folder.
bool IsBareFileName(std::u16string_view name) {
    // For example, "bcrypt.dll" passes, while "sub\x.dll", "C:x.dll" and an empty name are
    // rejected.
    return !name.empty() && name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

std::wstring SystemFolder() {
    wchar_t buffer[MAX_PATH] = {};
    // GetSystemDirectoryW gives 0 on failure and the required size when the buffer is too small,
    // so both cases give an empty string.
    UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
    return (length == 0 || length >= MAX_PATH) ? std::wstring() : std::wstring(buffer, length);
}

} // namespace

namespace {

// Minor version 0, 10 and 90 give the codes of Windows 95, 98 and Me.
int WindowsNineCode(unsigned long minor) {
    switch (minor) {
    case 0:
        return 10;
    case 10:
        return 30;
    case 90:
        return 40;
    default:
        return 200;
    }
}

// Windows NT 5.2 and later: workstation and server codes differ.
int NtCodeFrom52(const WindowsVersion& v, bool workstation) {
    struct Row {
        unsigned long major, minor;
        int workstationCode, serverCode;
    };
    // For example, 6.1 gives 80 on a workstation and 85 on a server or domain controller.
    static constexpr Row kRows[] = {{5, 2, 60, 65}, {6, 0, 70, 75}, {6, 1, 80, 85}, {6, 2, 90, 95}, {6, 3, 100, 105}};
    for (const Row& row : kRows) {
        if (v.major == row.major && v.minor == row.minor) {
            return workstation ? row.workstationCode : row.serverCode;
        }
    }
    if (v.major == 10 && v.minor == 0) {
        // For example, build 19045 gives 110 and build 22631 gives 120.
        return v.build < 22000 ? 110 : 120;
    }
    return 200;
}

int NtCode(const WindowsVersion& v) {
    if (v.major == 3) {
        return 5;
    }
    if (v.major == 4) {
        return 20;
    }
    if (v.major == 5 && v.minor == 0) {
        return 50;
    }
    if (v.major == 5 && v.minor == 1) {
        return 60;
    }
    // Any product type other than workstation, including 0, takes the server code.
    return NtCodeFrom52(v, v.productType == VER_NT_WORKSTATION);
}

WindowsVersion VersionOf(const OSVERSIONINFOEXW& info) {
    return WindowsVersion{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                          info.wProductType};
}

// The true version from ntdll (GetVersionExW reports 6.2 to programs not marked for newer systems).
bool ReadNtVersion(OSVERSIONINFOEXW& info) {
    using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    auto rtlGetVersion = KernelFunction<RtlGetVersionFunction>(L"ntdll.dll", "RtlGetVersion");
    // Each call gets a freshly zeroed structure with its size set, because both functions read
    // dwOSVersionInfoSize to decide what to fill; RtlGetVersion reports success as status 0.
    info = OSVERSIONINFOEXW{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion && rtlGetVersion(&info) == 0) {
        return true;
    }
    info = OSVERSIONINFOEXW{};
    info.dwOSVersionInfoSize = sizeof(info);
    // GetVersionExW fills the extended fields when the size says the structure is
    // OSVERSIONINFOEXW.
    return ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info)) != 0;
}

} // namespace

int VersionCodeOf(const WindowsVersion& version) {
    if (version.platformId == VER_PLATFORM_WIN32_WINDOWS) {
        return WindowsNineCode(version.minor);
    }
    if (version.platformId == VER_PLATFORM_WIN32_NT) {
        return NtCode(version);
    }
    return 200;
}

int WindowsVersionCode() {
    OSVERSIONINFOW basic{};
    basic.dwOSVersionInfoSize = sizeof(basic);
    // This first call only tells the Windows 9x line from NT; 9x gives no product type, so 0 is
    // passed.
    if (!::GetVersionExW(&basic)) {
        return 200;
    }
    if (basic.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        return VersionCodeOf(
            WindowsVersion{basic.dwPlatformId, basic.dwMajorVersion, basic.dwMinorVersion, basic.dwBuildNumber, 0});
    }
    OSVERSIONINFOEXW info{};
    // When neither ntdll nor GetVersionExW gives a version, the result is the catch-all code 200.
    return ReadNtVersion(info) ? VersionCodeOf(VersionOf(info)) : 200;
}

UniqueLibrary LoadSystemLibrary(std::u16string_view fileName) {
    // A name with a folder or drive never reaches the loader.
    if (!IsBareFileName(fileName)) {
        return UniqueLibrary();
    }
    std::wstring name = ToWide(fileName);
    if (SearchFlagsSupported()) {
        // With the flag, the loader searches the system folder alone for the library and its
        // dependencies.
        return UniqueLibrary(::LoadLibraryExW(name.c_str(), nullptr, kSearchSystem32));
    }
    // Without the flags, the full path is built; LOAD_WITH_ALTERED_SEARCH_PATH makes the loader
    // search the library's own folder first for its dependencies.
    std::wstring folder = SystemFolder();
    if (folder.empty()) {
        return UniqueLibrary();
    }
    std::wstring fullPath = folder + L"\\" + name;
    return UniqueLibrary(::LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

FARPROC LibraryFunction(const UniqueLibrary& library, std::u16string_view functionName) {
    if (!library || functionName.empty()) {
        return nullptr;
    }
    std::wstring wide = ToWide(functionName);
    // The buffer starts zeroed and the conversion may write at most MAX_PATH - 1 bytes, so the
    // name always keeps its terminator; a conversion that does not fit gives 0.
    char name[MAX_PATH] = {};
    // A name that does not fit is not cut short: a shorter name could be another function.
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), name, MAX_PATH - 1,
                                      nullptr, nullptr);
    if (bytes <= 0) {
        return nullptr;
    }
    return ::GetProcAddress(library.get(), name);
}

void FreeSystemLibrary(UniqueLibrary& library) {
    library.reset();
}

} // namespace quorix
