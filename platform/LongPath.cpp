/*
 * Turns a "\\?\" path back into its ordinary drive or UNC form when it has one. The prefix itself
 * must match exactly, while the "UNC\" part is matched without regard to letter case.
 */
#include "platform/LongPath.h"

namespace quorix {
namespace {

constexpr std::u16string_view LongPathPrefix = u"\\\\?\\";
constexpr std::u16string_view UncPart = u"UNC\\";

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view start) {
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        char16_t a = text[i];
        char16_t b = start[i];
        // Folding with 0x20 is applied to ASCII letters only: 'U' (0x55) and 'u' (0x75) match, but
        // other characters must be equal.
        if (a != b && !(IsAsciiLetter(a) && IsAsciiLetter(b) && (a | 0x20) == (b | 0x20))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::u16string WithoutLongPathPrefix(std::u16string_view path) {
    if (!path.starts_with(LongPathPrefix)) {
        return std::u16string(path);
    }
    std::u16string_view rest = path.substr(LongPathPrefix.size());
    if (StartsWithNoCase(rest, UncPart)) {
        // "\\?\UNC\srv\x" loses "\\?\UNC\" and gets "\\" back, giving "\\srv\x".
        return u"\\\\" + std::u16string(rest.substr(UncPart.size()));
    }
    if (rest.size() >= 2 && IsAsciiLetter(rest[0]) && rest[1] == u':') {
        return std::u16string(rest);
    }
    // The original text is returned, with its prefix.
    return std::u16string(path);
}

} // namespace quorix
