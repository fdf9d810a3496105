#pragma once
// The program's own path, path pieces, special folders, probing paths and creating folders.
// Paths are UTF-16; wherever Windows needs a fixed buffer they are limited to 260 characters (MAX_PATH).
#include <cstdint>
#include <string>
#include <string_view>

namespace quorix {

// Full path of the program's executable file in its ordinary form (WithoutLongPathPrefix). Empty when it cannot
// be read.
std::u16string ProgramPath();

// The path up to and including its last "\" or "/". A leading double quote is skipped and scanning stops at a
// "|". A path without a separator gives the empty text.
std::u16string PathPart(std::u16string_view path);

// The path after its last "\" or "/", ending at a double quote. A leading double quote is skipped. A path
// without a separator is its own file part.
std::u16string FilePart(std::u16string_view path);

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

// Results of ProbePath besides a size.
inline constexpr std::int64_t kPathMissing = -1;
inline constexpr std::int64_t kPathIsFolder = -2;

// What lies at a path: the size in bytes (0 or more) of a file, kPathIsFolder (-2) for a folder or an existing
// drive ("C:" or "C:\"), kPathMissing (-1) when nothing exists there (also for the empty path). Trailing "\" and
// "/" are ignored.
std::int64_t ProbePath(std::u16string_view path);

// Creates the last level of the path (trailing spaces, "\" and "/" are ignored); the parent must exist.
// Non-zero on success.
int MakeDirectory(std::u16string_view path);

} // namespace quorix
