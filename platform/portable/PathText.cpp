#include "platform/portable/PathText.h"

namespace quorix {
namespace {

constexpr std::u16string_view kSeparators = u"\\/";

} // namespace

std::u16string PathPart(std::u16string_view path) {
    std::size_t begin = (!path.empty() && path.front() == u'"') ? 1 : 0;
    std::size_t end = begin; // one past the last separator seen
    for (std::size_t i = begin; i < path.size() && path[i] != u'|'; ++i) {
        if (IsPathSeparator(path[i])) {
            end = i + 1;
        }
    }
    return std::u16string(path.substr(begin, end - begin));
}

std::u16string FilePart(std::u16string_view path) {
    if (!path.empty() && path.front() == u'"') {
        path.remove_prefix(1);
    }
    std::size_t last = path.find_last_of(kSeparators);
    std::u16string_view name = last == std::u16string_view::npos ? path : path.substr(last + 1);
    return std::u16string(name.substr(0, name.find(u'"')));
}

} // namespace quorix
