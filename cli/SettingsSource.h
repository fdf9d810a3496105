#pragma once
// Reading a Quorix settings file named on the command line. Portable.
#include "settings/Settings.h"

#include <cstdint>
#include <string>

namespace quorix {

struct SettingsSource {
    bool Read = false;   // false: Problem says why (not found, not a file, too large, unreadable, no [Password])
    std::string Problem; // without the path
    Settings Values;
};

// Reads the settings file at path (UTF-8) with the settings reader. Refuses what is not a regular file, a file
// above MaxPreferenceFileBytes (the limit the program applies too) and a file without the group "Password"; a missing
// "General" does not matter here.
SettingsSource ReadSettingsSource(const std::string& path);

} // namespace quorix
