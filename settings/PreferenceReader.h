#pragma once
// Reader for INI-style files (the settings file and the language files). Portable: no Windows header.
//
// The file is read whole when it is opened, its encoding decided and its lines parsed into entries in file order.
// Afterwards the reader answers group selections, key look-ups with defaults and enumerations. It never writes the
// file.
//
// Encodings, by the first bytes:
//   EF BB BF        UTF-8; ill-formed sequences read as U+FFFD
//   FF FE / FE FF   UTF-16, little- / big-endian (what Notepad saves as "Unicode"); an odd number of bytes or a
//                   lone surrogate makes the file no text (below), and so does FF FE 00 00, the mark of UTF-32
//   anything else   UTF-8 when the bytes are well-formed UTF-8 (today's Notepad saves so, without a mark); otherwise
//                   ISO-8859-1, every byte the character of the same code
//
// Results:
//   OpenPreferenceFile / LoadPreferenceBytes  true when opened (an empty file opens); false: no entries, every
//                                             read gives its default, every enumeration finds nothing. A file
//                                             larger than MaxPreferenceFileBytes, or anything that is not a file on
//                                             a disk (a device, a pipe), is refused unread: false, and Refused set.
//                                             So is a file that exists but stays locked for about a second (held by
//                                             another program without sharing, or access refused), and a file
//                                             whose bytes are no text of the encodings above (NotText set too).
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
    std::string Name;        // UTF-8: group name, key name, or comment text
    std::string Value;       // UTF-8: key value as written after "=" (leading blanks skipped)
    std::size_t ValueAt = 0; // where Value begins in the reader's Text
};

// How the bytes of the file were read.
enum class PreferenceEncoding { Utf8WithMark, Utf8, Latin1, Utf16LittleEndian, Utf16BigEndian };

inline constexpr std::ptrdiff_t NoEntry = -1;

struct PreferenceReader {
    bool Opened = false;
    bool Refused = false; // the last opening found a file it left unread: too large, not a disk file, locked, or
                          // no text
    bool NotText = false; // the bytes are no text: UTF-16 of an odd length or with a lone surrogate, or UTF-32
    PreferenceEncoding Encoding = PreferenceEncoding::Utf8WithMark;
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
// The offset in the file's bytes of the character that begins at textOffset of the reader's Text.
std::size_t FileOffsetOf(const PreferenceReader& reader, std::size_t textOffset);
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

// The parts of the reader that a file edited line by line (the settings file's save) uses to see the lines as the
// reader sees them.
// The lines of a UTF-8 text: a line ends at CR LF, CR, LF or a NUL byte; blank lines are kept, as empty lines.
std::vector<std::string_view> SplitPreferenceLines(std::string_view text);
// The entry of one line (without its line end); false for a blank line, which makes none.
bool ParsePreferenceLine(std::string_view line, PreferenceEntry& entry);
// Whether two names (UTF-8) are the same, A-Z equal to a-z.
bool SamePreferenceName(std::string_view a, std::string_view b);
// A value as ReadTextValue gives it, still in UTF-8: spaces and tabs removed at both ends.
std::string_view TrimmedPreferenceValue(std::string_view value);
// A value as ReadIntegerValue reads it.
std::int64_t PreferenceInteger(std::string_view value);

} // namespace quorix
