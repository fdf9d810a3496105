#pragma once
// The program's own path, path pieces, special folders, probing paths and creating folders.
// Paths are UTF-16; wherever Windows needs a fixed buffer they are limited to 260 characters (MAX_PATH).
#include "platform/portable/PathText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

// Full path of the program's executable file in its ordinary, long form (WithoutLongPathPrefix, LongPathOf): also a
// program started by a short name (C:\PROGRA~1\...) gets the names the folders have. Empty when it cannot be read.
std::u16string ProgramPath();
// The form ProgramPath gives to the module name the system reports (GetModuleFileNameW), which is the name the program
// was started by on Windows; Wine 8 reports the long name even then.
std::u16string ProgramPathOf(std::u16string_view moduleName);

// The path with every short (8.3) name in it replaced by its long one, as GetLongPathNameW gives it; the path as it
// is when it does not exist or the system cannot tell.
std::u16string LongPathOf(std::u16string_view path);

// Kinds of SpecialFolder.
enum SpecialFolderKind : int {
    kDesktopFolder = 0,
    kProgramFilesFolder = 1,
    kDownloadsFolder = 2,
    kDocumentsFolder = 3,
    kRoamingAppDataFolder = 4,
    kCommonAppDataFolder = 5,
    kVideosFolder = 6,
    kMusicFolder = 7,
    kPicturesFolder = 8,
    kPublicDocumentsFolder = 9,
};

// The folder of the given kind (0 to 9, see SpecialFolderKind), ending in "\"; empty when it cannot be resolved
// or the kind is unknown.
std::u16string SpecialFolder(int kind);

// What lies at a path: a file with its size in bytes, a folder (also an existing drive, "C:" or "C:\"), or nothing
// (also for the empty path). Trailing "\" and "/" are ignored.
PathProbe ProbePath(std::u16string_view path);

// Creates the last level of the path (trailing spaces, "\" and "/" are ignored); the parent must exist.
// Non-zero on success.
int MakeDirectory(std::u16string_view path);

} // namespace quorix
