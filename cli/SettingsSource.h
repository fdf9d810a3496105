#pragma once
// Reading a Quorix settings file named on the command line. Portable.
#include "settings/Settings.h"

#include <cstdint>
#include <string>

namespace quorix {

struct SettingsSource {
    bool Read = false;   // false: Problem says why (not found, not a file, too large, unreadable, UTF-16, no
                         // [Password], a [Password] value that is no whole number)
    std::string Problem; // without the path
    Settings Values;
};

// Reads the settings file at path (UTF-8) as the program does: opened once, without waiting, and the open file
// checked (what is not a file on a disk and a file above MaxPreferenceFileBytes are refused unread), then parsed
// by the settings reader. Refuses also a file saved as UTF-16, a file without the group "Password", and one whose
// "Password" group holds a number key with a value that is no whole number (the window would read it as 0); a
// missing "General" does not matter here. Whole numbers are taken as the window takes them.
SettingsSource ReadSettingsSource(const std::string& path);

} // namespace quorix
