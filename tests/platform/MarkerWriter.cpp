// Test helper: records how it was started. Writes its command line and current folder, as UTF-16 lines, to its
// own path followed by ".ran" (written under another name first and then renamed, so a reader never sees half).
#include <windows.h>

#include <string>

int main() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    std::wstring text = std::wstring(::GetCommandLineW()) + L"\n" + folder + L"\n";
    std::wstring marker = std::wstring(self) + L".ran";
    std::wstring partial = marker + L".part";
    HANDLE file =
        ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 2;
    }
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(file);
    return ::MoveFileExW(partial.c_str(), marker.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 2;
}
