#pragma once
// Reading and writing the settings file. Portable: the files are opened through the platform layer.
//
// The file holds two groups: "General" (Language, Seconds in clipboard) and "Password" (Option, Character
// classes, Special characters, Length, MaxEqual, MaxSequence, and the keys of word mode added after 1.00:
// Passphrase, Words, Separator, Word list). Every value not found takes its default, so a file without the keys of
// word mode reads with the mode off; values are read and written without any range test (Passphrase is on for 1
// alone).
//
// A file is written whole only where there is none (WriteSettings). Over an existing settings file a save writes
// only the keys it is given (SaveSettings): each over the value the file holds at that moment, every other line,
// group and comment kept as it is, so that two copies of the program on one file keep each other's changes.
#include "settings/PreferenceReader.h"
#include "settings/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

inline constexpr char16_t PasswordGroupName[] = u"Password";
inline constexpr char16_t SpecialCharactersKey[] = u"Special characters";

// What ReadSettings found. The values are those of the file format's documentation.
enum class SettingsReadResult : int {
    Read = 1,          // the file was read and both groups were found
    FileMissing = 0,   // no such file (or a folder in its place): every field holds its default
    GroupMissing = -1, // a group was missing: its fields hold their defaults
    FileRefused = -2,  // the file exists but was left unread (too large, not a disk file, locked through every try,
                       // or no text: see PreferenceReader.h), or it is no settings file (IsNoSettingsFile): every
                       // field holds its default
};

// Fills every field of out from the file at path (or with its default) and gives one of the results above.
SettingsReadResult ReadSettings(std::u16string_view path, Settings& out);
// The same from a reader that has been loaded already (reader.Opened false: as for a missing file).
SettingsReadResult ReadSettingsFrom(PreferenceReader& reader, Settings& out);

// Writes the whole file anew: byte-order mark, then SettingsFileLines, each ending in CR LF. False when the file
// could not be created or written.
bool WriteSettings(std::u16string_view path, const Settings& settings);

// A file that was read is no settings file when it holds neither the group "General" nor "Password" and holds
// something besides blank lines and comments: another program's file, a note. It is never written.
bool IsNoSettingsFile(const PreferenceReader& reader);

// The keys of the file, one bit each in the order of the file: Language, Seconds in clipboard, Option, Character
// classes (the four classes are one key), Special characters, Length, MaxEqual, MaxSequence, Passphrase, Words,
// Separator, Word list.
using SettingsKeys = std::uint32_t;
inline constexpr SettingsKeys NoSettingsKeys = 0;
// The bit of the key with that name (as the file writes it), 0 for any other name.
SettingsKeys SettingsKeyNamed(std::u16string_view name);
// The keys whose values differ between a and b (texts compared exactly).
SettingsKeys KeysThatDiffer(const Settings& a, const Settings& b);

struct MergedSettings {
    std::vector<std::u16string> Lines; // the file's lines after the save, without line ends
    bool Changed = false;              // false: the file already holds what the save would write
};

// The lines of a settings file after a save of keys, with their values from settings, over fileText (the file's
// text in UTF-8 as the reader decoded it). Each of these keys replaces the line the reader would read it from (the
// first such key in the first group of its name) unless that line already holds the same value as the reader reads
// it. A key of the file's groups that the text lacks is added with its value from settings, after the last key of
// its group (a key of word mode, added after 1.00, only when it is among keys); a missing group is added at the end,
// after an empty line. Every other line stays as it is (line ends become CR LF when written).
MergedSettings MergeSettingsLines(std::string_view fileText, const Settings& settings, SettingsKeys keys);

// What SaveSettings did.
enum class SettingsSaveResult {
    Written,      // the file was written (created whole where there was none)
    AlreadyThere, // the file already held those values: it was not touched
    LeftAlone,    // the file was not written: locked, too large, not a disk file, no text, or no settings file
    Failed,       // the file could not be written
};

// Saves keys over the settings file at path as it is now, read by the reader's rules (MergeSettingsLines); a file
// that does not exist is written whole (WriteSettings), with every value from settings.
SettingsSaveResult SaveSettings(std::u16string_view path, const Settings& settings, SettingsKeys keys);

// The names of the keys of group (e.g. u"Password") whose values are numbers, in the order of the file.
std::vector<std::u16string_view> NumberKeysOf(std::u16string_view group);

// The fifteen lines of the file, without line ends.
std::vector<std::u16string> SettingsFileLines(const Settings& settings);

} // namespace quorix
