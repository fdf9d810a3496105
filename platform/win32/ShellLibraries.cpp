// Late loading of shell32.dll and ole32.dll from the system folder, and COM on the program's thread.
#include "platform/win32/ShellLibraries.h"

#include "platform/system/System.h"

#include <objbase.h>

#include <string_view>

namespace quorix {
namespace {

// Loaded once and never released: shell32 and COM may keep threads and windows of their own running.
HMODULE KeptLibrary(std::u16string_view fileName, HMODULE& slot) {
    if (!slot) {
        slot = LoadSystemLibrary(fileName).release();
    }
    return slot;
}

HMODULE ShellModule() {
    static HMODULE module = nullptr;
    return KeptLibrary(u"shell32.dll", module);
}

HMODULE ComModule() {
    static HMODULE module = nullptr;
    return KeptLibrary(u"ole32.dll", module);
}

FARPROC ExportOf(HMODULE module, const char* name) {
    return module && name ? ::GetProcAddress(module, name) : nullptr;
}

bool comStarted = false;

} // namespace

FARPROC ShellLibraryFunction(const char* name) {
    return ExportOf(ShellModule(), name);
}

FARPROC ComLibraryFunction(const char* name) {
    return ExportOf(ComModule(), name);
}

bool StartCom() {
    if (comStarted) {
        return true;
    }
    auto initialize = ComFunction<HRESULT(WINAPI*)(LPVOID, DWORD)>("CoInitializeEx");
    comStarted = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED));
    return comStarted;
}

void StopCom() {
    if (!comStarted) {
        return;
    }
    comStarted = false;
    if (auto uninitialize = ComFunction<void(WINAPI*)()>("CoUninitialize")) {
        uninitialize();
    }
}

void FreeComMemory(void* block) {
    if (!block) {
        return;
    }
    if (auto free = ComFunction<void(WINAPI*)(LPVOID)>("CoTaskMemFree")) {
        free(block);
    }
}

} // namespace quorix
