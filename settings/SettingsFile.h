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

// Results of ReadSettings.
inline constexpr int SettingsRead = 1;          // the file was read and both groups were found
inline constexpr int SettingsFileMissing = 0;   // no such file (or a folder in its place): every field holds its
                                                // default
inline constexpr int SettingsGroupMissing = -1; // a group was missing: its fields hold their defaults
inline constexpr int SettingsFileRefused = -2;  // the file exists but was left unread (too large, not a disk file,
                                                // or locked through every try): every field holds its default
// Results of WriteSettings.
inline constexpr int SettingsWritten = 1;
inline constexpr int SettingsNotWritten = -1; // the file could not be created or written

// Fills every field of out from the file at path (or with its default) and gives one of the results above.
int ReadSettings(std::u16string_view path, Settings& out);
// The same from a reader that has been loaded already (reader.Opened false: as for a missing file).
int ReadSettingsFrom(PreferenceReader& reader, Settings& out);

// Writes the whole file anew: byte-order mark, then SettingsFileLines, each ending in CR LF.
int WriteSettings(std::u16string_view path, const Settings& settings);

// The names of the keys of group (e.g. u"Password") whose values are numbers, in the order of the file.
std::vector<std::u16string_view> NumberKeysOf(std::u16string_view group);

// The eleven lines of the file, without line ends.
std::vector<std::u16string> SettingsFileLines(const Settings& settings);

} // namespace quorix
