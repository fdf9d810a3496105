// Opening documents and web addresses with their associated program.
#include "platform/win32/Shell.h"

#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/ShellLibraries.h"

#include <shellapi.h>

#include <string>

namespace quorix {
namespace {

// The process handle is closed at once; the shell finishes any DDE conversation before it returns; failures are
// reported through the result, never in a box of the shell's own.
constexpr ULONG kShellExecuteMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;

// The path without surrounding double quotes.
std::u16string Unquoted(std::u16string_view path) {
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"') {
        path = path.substr(1, path.size() - 2);
    }
    return std::u16string(path);
}

// The path up to but not including its last "\"; empty when there is none after the first character.
std::u16string WorkingFolder(std::u16string_view path) {
    std::size_t last = path.rfind(u'\\');
    if (last == std::u16string_view::npos || last == 0) {
        return {};
    }
    return std::u16string(path.substr(0, last));
}

using ShellExecuteFunction = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);

bool OpenAsDocument(std::u16string_view path, std::u16string_view parameters) {
    // The shell may hand the document to an extension that needs COM on this thread.
    StartCom();
    auto shellExecute = ShellFunction<ShellExecuteFunction>("ShellExecuteExW");
    if (!shellExecute) {
        return false;
    }
    std::u16string file = Unquoted(path);
    std::u16string folder = WorkingFolder(file);
    std::u16string arguments(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = kShellExecuteMask;
    info.lpVerb = nullptr;
    info.lpFile = WidePtr(file);
    info.lpParameters = WidePtr(arguments);
    info.lpDirectory = folder.empty() ? nullptr : WidePtr(folder);
    info.nShow = SW_SHOWNORMAL;
    if (!shellExecute(&info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    return true;
}

} // namespace

int OpenWithAssociatedProgram(std::u16string_view pathOrAddress, std::u16string_view parameters) {
    if (pathOrAddress.empty()) {
        return 0;
    }
    return OpenAsDocument(pathOrAddress, parameters) ? 1 : 0;
}

} // namespace quorix
