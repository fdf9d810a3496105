#pragma once
// Pieces of a path, worked out from its text alone, and the results of probing a path.
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

// "\" and "/" both separate the levels of a path.
inline bool IsPathSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// The path up to and including its last "\" or "/". A leading double quote is skipped and scanning stops at a
// "|". A path without a separator gives the empty text.
std::u16string PathPart(std::u16string_view path);

// The path after its last "\" or "/", ending at a double quote. A leading double quote is skipped. A path
// without a separator is its own file part.
std::u16string FilePart(std::u16string_view path);

// Whether a file name is a device name of Windows: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9, LPT0-9 and COM or
// LPT with a superscript digit 1-3, in any letter case, alone or before an extension, blanks or dots. Windows opens
// the device for such a name in every folder.
bool IsDeviceName(std::u16string_view name);

// Whether name can only name a file of a known folder (a language file of lang\, a word list of wordlists\): a bare
// file name that is not empty, holds no "\", "/", ":", control character or any of <>"|?*, is not "." or "..", and
// is no device name (IsDeviceName).
bool IsBareFileName(std::u16string_view name);

// The device of Windows that a path names rather than a file; empty when it names none (a file, a folder or
// nothing). A device name as the path's last part (see IsDeviceName; also after a drive, "C:NUL", or before a
// stream, "CON:x"), given in upper case without its extension. A path in the system's own namespaces ("\\.\" or
// "\\?\", either separator) is taken as it stands, without device names: it names a device, given whole, unless
// it is a drive, a share ("UNC") or a volume ("Volume{...}") with a path after it ("\\.\COM1",
// "\\?\pipe\x" and "\\.\C:" name devices; "\\?\C:\x.ini" and "\\?\C:\CON" name files).
std::u16string DeviceNameIn(std::u16string_view path);

// What lies at a path, as ProbePath finds it.
enum class PathKind {
    Missing, // nothing exists there
    Folder,  // a folder or an existing drive
    File,
};
struct PathProbe {
    PathKind Kind = PathKind::Missing;
    std::int64_t Size = 0; // bytes of a file; 0 for a folder or nothing
    friend bool operator==(const PathProbe&, const PathProbe&) = default;
};

} // namespace quorix
