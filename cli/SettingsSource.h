#pragma once
// Reading a Quorix settings file named on the command line. Portable.
#include "settings/Settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorix {

// What is wrong with the special set of a settings file: the first character no password may hold, or the first
// byte that is not UTF-8, and where it lies in the file.
struct SpecialSetFault {
    std::size_t FileOffset = 0;        // counted in bytes from the start of the file, from 0
    std::optional<char32_t> Character; // none: the bytes there are not UTF-8
};

struct SettingsSource {
    bool Read = false;   // false: Problem or SpecialFault says why (not found, not a file, too large, unreadable, no
                         // text, UTF-16 without its mark, no [Password], a [Password] value that is no whole number,
                         // a special set that is broken)
    std::string Problem; // without the path; empty when SpecialFault says why
    std::optional<SpecialSetFault> SpecialFault;
    Settings Values;
};

// Reads the settings file at path as the program does: opened once, without waiting, and the open file checked
// (what is not a file on a disk and a file above MaxPreferenceFileBytes are refused unread), then parsed by the
// settings reader, in the encodings it reads (UTF-8 with or without its mark, UTF-16 with its mark, ISO-8859-1).
// Refuses also bytes that are no text, a file saved as UTF-16 without its mark, a file without the group
// "Password", one whose "Password" group holds a number key with a value that is no whole number (the window would
// read it as 0), and a special set that holds a character no password may hold (a NUL byte, which would end the set
// there, included) or bytes that are not UTF-8 (which would become U+FFFD); a missing "General" does not matter
// here. Whole numbers are taken as the window takes them.
SettingsSource ReadSettingsSource(const std::string& path);

} // namespace quorix
