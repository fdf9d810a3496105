#pragma once
// Paths that Windows gives with the long-path prefix "\\?\". Portable: no Windows header.
#include <string>
#include <string_view>

namespace quorix {

// The ordinary form of a path: "\\?\C:\x" becomes "C:\x" and "\\?\UNC\server\share\x" becomes
// "\\server\share\x" (the prefix's letters in any case). Any other "\\?\" path (a volume name such as
// "\\?\Volume{...}\x") has no ordinary form and stays as it is, like a path without the prefix.
std::u16string WithoutLongPathPrefix(std::u16string_view path);

} // namespace quorix
