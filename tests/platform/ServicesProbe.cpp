// Test helper for what only a process of its own can show.
//   quorix_services_probe <mode> <library>
//     Loads a library one way and tells where it came from. Modes: "plain" (LoadLibraryW), "system"
//     (LoadSystemLibrary), "restricted" (RestrictDllSearchToSystem, then LoadLibraryW). Exit code: 0 not loaded,
//     1 loaded from the system folder, 2 loaded from elsewhere, 3 bad use.
//   quorix_services_probe path <file>
//     Writes ProgramPath() as UTF-16 to the file. Exit code 0, or 3 when the file cannot be written.
#include "platform/system/System.h"
#include "platform/system/WinText.h"
#include "platform/win32/Paths.h"

#include <shellapi.h>

#include <string>

namespace {

int Origin(HMODULE module) {
    if (!module) {
        return 0;
    }
    wchar_t path[MAX_PATH] = {};
    wchar_t system[MAX_PATH] = {};
    ::GetModuleFileNameW(module, path, MAX_PATH);
    UINT length = ::GetSystemDirectoryW(system, MAX_PATH);
    std::wstring folder = std::wstring(path, std::wstring(path).rfind(L'\\') + 1);
    std::wstring expected = std::wstring(system, length) + L"\\";
    return ::CompareStringOrdinal(folder.c_str(), -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL ? 1 : 2;
}

int WriteProgramPath(const wchar_t* file) {
    std::u16string path = quorix::ProgramPath();
    quorix::UniqueFile out(
        ::CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    bool ok = out && ::WriteFile(out.get(), path.data(), static_cast<DWORD>(path.size() * 2), &written, nullptr);
    return ok ? 0 : 3;
}

} // namespace

int main() {
    int count = 0;
    LPWSTR* args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!args || count != 3) {
        return 3;
    }
    std::wstring mode = args[1];
    if (mode == L"path") {
        return WriteProgramPath(args[2]);
    }
    if (mode == L"plain") {
        return Origin(::LoadLibraryW(args[2]));
    }
    if (mode == L"system") {
        quorix::UniqueLibrary library = quorix::LoadSystemLibrary(quorix::FromWide(args[2]));
        return Origin(library.get());
    }
    if (mode == L"restricted") {
        if (!quorix::RestrictDllSearchToSystem()) {
            return 3;
        }
        return Origin(::LoadLibraryW(args[2]));
    }
    return 3;
}
