#pragma once
// Reading and writing the settings file. Portable: the files are opened through the platform layer.
//
// The file holds two groups: "General" (Language, Seconds in clipboard) and "Password" (Option, Character
// classes, Special characters, Length, MaxEqual, MaxSequence). Every value not found takes its default; values
// are read and written without any range test.
#include "settings/PreferenceReader.h"
#include "settings/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// What ReadSettings found. The values are those of the file format's documentation.
enum class SettingsReadResult : int {
    Read = 1,          // the file was read and both groups were found
    FileMissing = 0,   // no such file (or a folder in its place): every field holds its default
    GroupMissing = -1, // a group was missing: its fields hold their defaults
    FileRefused = -2,  // the file exists but was left unread (too large, not a disk file, or locked through every
                       // try): every field holds its default
};

// Fills every field of out from the file at path (or with its default) and gives one of the results above.
SettingsReadResult ReadSettings(std::u16string_view path, Settings& out);
// The same from a reader that has been loaded already (reader.Opened false: as for a missing file).
SettingsReadResult ReadSettingsFrom(PreferenceReader& reader, Settings& out);

// Writes the whole file anew: byte-order mark, then SettingsFileLines, each ending in CR LF. False when the file
// could not be created or written.
bool WriteSettings(std::u16string_view path, const Settings& settings);

// The names of the keys of group (e.g. u"Password") whose values are numbers, in the order of the file.
std::vector<std::u16string_view> NumberKeysOf(std::u16string_view group);

// The eleven lines of the file, without line ends.
std::vector<std::u16string> SettingsFileLines(const Settings& settings);

} // namespace quorix
