// The program's path, path pieces, special folders, probing paths and creating folders.
#include "platform/win32/Paths.h"

#include "platform/portable/LongPath.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "platform/win32/ShellLibraries.h"

#include <shlobj.h>

#include <vector>

namespace quorix {
namespace {

constexpr std::u16string_view kLongPathPrefix = u"\\\\?\\";

std::u16string WithTrailingBackslash(std::u16string path) {
    if (!path.empty() && path.back() != u'\\') {
        path += u'\\';
    }
    return path;
}

// A drive given as a letter and a colon: "C:".
bool IsDriveOnly(std::u16string_view path) {
    return path.size() == 2 && path[1] == u':';
}

bool DriveExists(const std::u16string& root) {
    return ::GetDriveTypeW(WidePtr(root)) > DRIVE_NO_ROOT_DIR;
}

// Memory the shell hands out (item lists, known-folder paths).
template <typename T> using UniqueShellMemory = Unique<T*, FreeComMemory>;

using FolderLocationFunction = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, PIDLIST_ABSOLUTE*);
using PathFromListFunction = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPWSTR);
using KnownFolderPathFunction = HRESULT(WINAPI*)(REFGUID, DWORD, HANDLE, PWSTR*);

// Folder of a CSIDL through the shell's item list; empty on failure.
std::u16string CsidlFolder(int csidl) {
    auto folderLocation = ShellFunction<FolderLocationFunction>("SHGetFolderLocation");
    auto pathFromList = ShellFunction<PathFromListFunction>("SHGetPathFromIDListW");
    PIDLIST_ABSOLUTE list = nullptr;
    if (!folderLocation || !pathFromList || FAILED(folderLocation(nullptr, csidl, nullptr, 0, &list))) {
        return {};
    }
    UniqueShellMemory<ITEMIDLIST> owner(list);
    wchar_t buffer[MAX_PATH] = {};
    if (!pathFromList(owner.get(), buffer)) {
        return {};
    }
    return WithTrailingBackslash(FromWide(buffer));
}

// The Program Files folder as Windows records it (HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion,
// ProgramFilesDir), the value the shell's Program Files folder and %ProgramFiles% are made from. Read through the
// registry, the look-up that every start needs does not load the shell. Empty when the value is missing, is no
// text or does not fit MAX_PATH.
std::u16string RecordedProgramFiles() {
    wchar_t buffer[MAX_PATH] = {};
    DWORD bytes = sizeof(buffer);
    // A REG_EXPAND_SZ value is expanded and accepted as REG_SZ.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir",
                       RRF_RT_REG_SZ, nullptr, buffer, &bytes) != ERROR_SUCCESS) {
        return {};
    }
    return WithTrailingBackslash(FromWide(buffer));
}

std::u16string ProgramFilesFolder() {
    std::u16string recorded = RecordedProgramFiles();
    return recorded.empty() ? CsidlFolder(CSIDL_PROGRAM_FILES) : recorded;
}

// {374DE290-123F-4565-9164-39C4925E467B}
constexpr GUID kDownloadsFolderId = {0x374de290, 0x123f, 0x4565, {0x91, 0x64, 0x39, 0xc4, 0x92, 0x5e, 0x46, 0x7b}};

std::u16string DownloadsFolder() {
    if (auto knownFolderPath = ShellFunction<KnownFolderPathFunction>("SHGetKnownFolderPath")) {
        PWSTR path = nullptr;
        HRESULT result = knownFolderPath(kDownloadsFolderId, 0, nullptr, &path);
        UniqueShellMemory<wchar_t> owner(path);
        if (SUCCEEDED(result) && path && *path) {
            return WithTrailingBackslash(FromWide(path));
        }
    }
    std::u16string profile = CsidlFolder(CSIDL_PROFILE);
    return profile.empty() ? profile : profile + u"Downloads\\";
}

} // namespace

std::u16string ProgramPath() {
    // Grows the buffer rather than returning a cut-off path.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return ProgramPathOf(FromWide(std::wstring_view(buffer.data(), length)));
        }
        if (buffer.size() >= 32768) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string ProgramPathOf(std::u16string_view moduleName) {
    return LongPathOf(WithoutLongPathPrefix(moduleName));
}

std::u16string LongPathOf(std::u16string_view path) {
    const std::wstring wide = ToWide(path);
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int round = 0; round < 2; ++round) {
        const DWORD length = ::GetLongPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            break;
        }
        if (length < buffer.size()) {
            return FromWide(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(length); // the length the path needs, with its terminating zero
    }
    return std::u16string(path);
}

std::u16string SpecialFolder(int kind) {
    static constexpr int kCsidls[] = {CSIDL_DESKTOP,         CSIDL_PROGRAM_FILES, -1,
                                      CSIDL_PERSONAL,        CSIDL_APPDATA,       CSIDL_COMMON_APPDATA,
                                      CSIDL_MYVIDEO,         CSIDL_MYMUSIC,       CSIDL_MYPICTURES,
                                      CSIDL_COMMON_DOCUMENTS};
    if (kind < 0 || kind >= static_cast<int>(std::size(kCsidls))) {
        return {};
    }
    if (kind == kProgramFilesFolder) {
        return ProgramFilesFolder();
    }
    return kind == kDownloadsFolder ? DownloadsFolder() : CsidlFolder(kCsidls[kind]);
}

namespace {

// A pattern character can never be part of an existing name; outside the "\\?\" prefix it would make
// FindFirstFileW match some other entry.
bool HasWildcard(std::u16string_view path) {
    if (path.starts_with(kLongPathPrefix)) {
        path.remove_prefix(kLongPathPrefix.size());
    }
    return path.find_first_of(u"*?") != std::u16string_view::npos;
}

// A network path (\\server\share) or a relative path starting with "..", which FindFirstFileW does not find
// when it names a share or a root.
PathKind ProbeShareOrRoot(const std::u16string& path) {
    DWORD attributes = ::GetFileAttributesW(WidePtr(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return DriveExists(path + u"\\") ? PathKind::Folder : PathKind::Missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::Missing;
}

} // namespace

PathProbe ProbePath(std::u16string_view path) {
    std::u16string text(path);
    while (!text.empty() && IsPathSeparator(text.back())) {
        text.pop_back();
    }
    if (text.empty() || HasWildcard(text)) {
        return {PathKind::Missing};
    }
    if (IsDriveOnly(text)) {
        return {DriveExists(text + u"\\") ? PathKind::Folder : PathKind::Missing};
    }
    WIN32_FIND_DATAW entry{};
    UniqueFind find(::FindFirstFileW(WidePtr(text), &entry));
    if (find) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            return {PathKind::Folder};
        }
        return {PathKind::File, static_cast<std::int64_t>((static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) |
                                                          entry.nFileSizeLow)};
    }
    bool doubleStart = text.size() >= 2 && text[0] == text[1] &&
                       std::u16string_view(u"\\/.").find(text[0]) != std::u16string_view::npos;
    return {doubleStart ? ProbeShareOrRoot(text) : PathKind::Missing};
}

int MakeDirectory(std::u16string_view path) {
    std::u16string text(path);
    while (!text.empty() && (text.back() == u' ' || IsPathSeparator(text.back()))) {
        text.pop_back();
    }
    if (text.empty()) {
        return 0;
    }
    return ::CreateDirectoryW(WidePtr(text), nullptr) ? 1 : 0;
}

} // namespace quorix
