#include "platform/portable/PathText.h"

#include <algorithm>
#include <iterator>

namespace quorix {
namespace {

constexpr std::u16string_view kSeparators = u"\\/";

char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The part of a file name that Windows compares with the device names: before the first dot, without the blanks
// at its end, in upper case (ASCII).
std::u16string DeviceStem(std::u16string_view name) {
    name = name.substr(0, name.find(u'.'));
    while (!name.empty() && name.back() == u' ') {
        name.remove_suffix(1);
    }
    std::u16string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperAscii);
    return upper;
}

} // namespace

bool IsBareFileName(std::u16string_view name) {
    constexpr std::u16string_view NotInNames = u"\\/:<>\"|?*";
    const bool badCharacter = std::any_of(name.begin(), name.end(), [&](char16_t c) {
        return c < u' ' || NotInNames.find(c) != std::u16string_view::npos;
    });
    return !name.empty() && !badCharacter && name != u"." && name != u".." && !IsDeviceName(name);
}

bool IsDeviceName(std::u16string_view name) {
    const std::u16string upper = DeviceStem(name);
    static constexpr std::u16string_view Fixed[] = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    if (std::find(std::begin(Fixed), std::end(Fixed), upper) != std::end(Fixed)) {
        return true;
    }
    constexpr std::u16string_view PortDigits = u"0123456789\u00B9\u00B2\u00B3";
    return upper.size() == 4 && (upper.starts_with(u"COM") || upper.starts_with(u"LPT")) &&
           PortDigits.find(upper[3]) != std::u16string_view::npos;
}

std::u16string DeviceNameIn(std::u16string_view path) {
    // "\\.\" and "\\?\": the rest is an object name of the system, taken as it stands. A drive, a share or a
    // volume with a path after it names a file; anything else (a port, a pipe, a disk, a bare drive) a device.
    if (path.size() >= 4 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
        (path[2] == u'.' || path[2] == u'?') && IsPathSeparator(path[3])) {
        const std::u16string_view rest = path.substr(4);
        const std::size_t end = rest.find_first_of(kSeparators);
        std::u16string first(rest.substr(0, end));
        std::transform(first.begin(), first.end(), first.begin(), UpperAscii);
        const bool drive = first.size() == 2 && first[1] == u':';
        const bool hasPath = end != std::u16string_view::npos && end + 1 < rest.size();
        const bool fileSystem = drive || first == u"UNC" || first.starts_with(u"VOLUME{");
        return fileSystem && hasPath ? u"" : std::u16string(path);
    }
    const std::size_t last = path.find_last_of(kSeparators);
    std::u16string_view name = last == std::u16string_view::npos ? path : path.substr(last + 1);
    // "C:NUL": the name after a drive; "CON:x": the name before a stream.
    if (last == std::u16string_view::npos && name.size() >= 2 && name[1] == u':') {
        name.remove_prefix(2);
    }
    name = name.substr(0, name.find(u':'));
    return IsDeviceName(name) ? DeviceStem(name) : u"";
}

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
