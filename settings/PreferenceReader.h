#pragma once
// Reader for INI-style files (the settings file and the language files). Portable: no Windows header.
//
// The file is read whole when it is opened, its encoding decided (UTF-8 when it begins with the byte-order mark
// EF BB BF, ISO-8859-1 otherwise) and its lines parsed into entries in file order. Afterwards the reader answers
// group selections, key look-ups with defaults and enumerations. It never writes the file.
//
// Results:
//   OpenPreferenceFile / LoadPreferenceBytes  true when opened (an empty file opens); false: no entries, every
//                                             read gives its default, every enumeration finds nothing. A file
//                                             larger than MaxPreferenceFileBytes, or anything that is not a file on
//                                             a disk (a device, a pipe), is refused unread: false, and Refused set.
//                                             So is a file that exists but stays locked for about a second (held by
//                                             another program without sharing, or access refused).
//   SelectGroup                               true found (or the empty name: the part before the first group),
//                                             false not found; while a selection has failed every read gives its
//                                             default.
//   ExamineGroups                             true, or false when no file was opened
//   NextGroup / NextKey                       true while a further group / key exists, else false
//   ExamineKeys                               true, or false when no file was opened or the last selection failed
// Names are compared byte by byte in UTF-8 with A-Z equal to a-z.
#include "platform/system/PreferenceFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

struct PreferenceEntry {
    enum class Kind { Group, Comment, Key };
    Kind EntryKind = Kind::Key;
    std::string Name;  // UTF-8: group name, key name, or comment text
    std::string Value; // UTF-8: key value as written after "=" (leading blanks skipped)
};

inline constexpr std::ptrdiff_t NoEntry = -1;

struct PreferenceReader {
    bool Opened = false;
    bool Refused = false; // the last opening found a file it left unread: too large, not a disk file, or locked
    std::u16string Path;
    std::shared_ptr<void> HeldFile; // keeps the file open until closed; set by OpenPreferenceFile
    std::string Text;               // the parsed text, UTF-8
    std::vector<PreferenceEntry> Entries;
    std::ptrdiff_t CurrentGroup = NoEntry; // index of a group entry, or NoEntry for the top part
    std::ptrdiff_t KeyCursor = NoEntry;
    bool GroupMissing = false;
};

// Opens an existing file, keeps it open until closed and loads its bytes.
bool OpenPreferenceFile(PreferenceReader& reader, std::u16string_view path);
// Portable: loads the whole content of a file, as read from disk.
bool LoadPreferenceBytes(PreferenceReader& reader, std::string_view fileBytes);
void ClosePreferenceFile(PreferenceReader& reader);

bool SelectGroup(PreferenceReader& reader, std::u16string_view group);
std::u16string ReadTextValue(const PreferenceReader& reader, std::u16string_view key, std::u16string_view fallback);
std::int64_t ReadIntegerValue(const PreferenceReader& reader, std::u16string_view key, std::int64_t fallback);

bool ExamineGroups(PreferenceReader& reader);
bool NextGroup(PreferenceReader& reader);
std::u16string GroupName(const PreferenceReader& reader);
bool ExamineKeys(PreferenceReader& reader);
bool NextKey(PreferenceReader& reader);
std::u16string KeyName(const PreferenceReader& reader);

std::u16string KeyValue(const PreferenceReader& reader);

} // namespace quorix
