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

// Results of ProbePath besides a size.
inline constexpr std::int64_t kPathMissing = -1;
inline constexpr std::int64_t kPathIsFolder = -2;

} // namespace quorix
