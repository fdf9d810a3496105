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
