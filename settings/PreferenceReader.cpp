/*
 * Parses a preference file made of group lines ("[name]"), key lines ("name = value") and comment
 * lines (";"). LoadPreferenceBytes and OpenPreferenceFile turn the file's bytes into UTF-8 text,
 * which may start as UTF-8 with or without a mark, UTF-16 in either byte order, or Latin-1. That
 * text is then split into one flat list of entries, and each key's ValueAt is the offset of its
 * value in the whole text. SelectGroup and the Examine and Next functions move two indexes into
 * that list: CurrentGroup and KeyCursor, where NoEntry stands for the part before the first group.
 * A group's keys are the entries after it, up to the next group, and names compare without regard
 * to ASCII case.
 */
#include "settings/PreferenceReader.h"

#include "platform/portable/Utf8.h"
#include "platform/system/PreferenceFile.h"

#include <array>
#include <limits>
#include <utility>

namespace quorix {
namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t";
// The length of 3 keeps the null character, which a plain literal would end at; a null byte
// therefore ends a line like "\r" or "\n".
constexpr std::string_view LineEnds = std::string_view("\r\n\0", 3);

bool IsLineEnd(char c) {
    return LineEnds.find(c) != std::string_view::npos;
}

// Only spaces and tabs count as blanks; a line of nothing but blanks gives an empty view.
std::string_view TrimStart(std::string_view text) {
    const std::size_t start = text.find_first_not_of(Blanks);
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of(Blanks);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// Only A to Z are folded; bytes of multibyte UTF-8 are left alone, so accented letters in other
// cases differ.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// "\r\n" is one line end of 2 bytes, and a lone "\r", "\n" or null is 1. At the end of the text it
// is 0. For "a\r\nb" the end at 1 has length 2, so the next line starts at 3.
std::size_t LineEndLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    return text.substr(at, 2) == "\r\n" ? 2 : 1;
}

void ParseText(std::string_view text, std::vector<PreferenceEntry>& entries) {
    for (std::string_view line : SplitPreferenceLines(text)) {
        PreferenceEntry entry;
        if (ParsePreferenceLine(line, entry)) {
            // The parser gives ValueAt within its line; adding the line's start makes it an offset
            // into the whole text, for example 4 in a line starting at 10 gives 14.
            entry.ValueAt += static_cast<std::size_t>(line.data() - text.data());
            entries.push_back(std::move(entry));
        }
    }
}

// UTF-16 bytes after their mark as text; false for an odd number of bytes or a lone surrogate.
bool DecodeUtf16(std::string_view bytes, bool bigEndian, std::u16string& text) {
    if (bytes.size() % 2 != 0) {
        return false;
    }
    text.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // Little-endian bytes 0x41 0x00 become 0x0041, and big-endian bytes 0x00 0x41 give the
        // same.
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    // A high surrogate followed by a low one is a pair and is skipped as one; any other surrogate
    // fails.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (high(text[i]) && i + 1 < text.size() && low(text[i + 1])) {
            ++i;
        } else if (high(text[i]) || low(text[i])) {
            return false;
        }
    }
    return true;
}

// Decides the encoding of the bytes and gives their text in UTF-8; false when they are no text.
bool DecodeFile(std::string_view bytes, PreferenceEncoding& encoding, std::string& text) {
    constexpr std::string_view LittleEndianMark = "\xFF\xFE";
    constexpr std::string_view BigEndianMark = "\xFE\xFF";
    // This mark begins with the UTF-16 little-endian mark, so it is tested inside that branch, and
    // such files are refused.
    constexpr std::string_view Utf32Mark = std::string_view("\xFF\xFE\0\0", 4);
    if (bytes.starts_with(ByteOrderMark)) {
        encoding = PreferenceEncoding::Utf8WithMark;
        text = bytes.substr(ByteOrderMark.size());
        return true;
    }
    if (bytes.starts_with(LittleEndianMark) || bytes.starts_with(BigEndianMark)) {
        encoding = bytes.starts_with(BigEndianMark) ? PreferenceEncoding::Utf16BigEndian
                                                    : PreferenceEncoding::Utf16LittleEndian;
        std::u16string wide;
        if (bytes.starts_with(Utf32Mark) ||
            !DecodeUtf16(bytes.substr(2), encoding == PreferenceEncoding::Utf16BigEndian, wide)) {
            return false;
        }
        text = Utf16ToUtf8(wide);
        return true;
    }
    // Bytes without a mark that are not valid UTF-8 are read one byte per character as Latin-1, so
    // from here on decoding cannot fail.
    if (FirstInvalidUtf8(bytes) == std::string_view::npos) {
        encoding = PreferenceEncoding::Utf8;
        text = bytes;
        return true;
    }
    encoding = PreferenceEncoding::Latin1;
    text = Latin1ToUtf8(bytes);
    return true;
}

// A negative index or one past the end is no entry of any kind, so NoEntry never matches.
bool IsKind(const PreferenceReader& reader, std::ptrdiff_t index, PreferenceEntry::Kind kind) {
    return index >= 0 && static_cast<std::size_t>(index) < reader.Entries.size() &&
           reader.Entries[static_cast<std::size_t>(index)].EntryKind == kind;
}

// The first key of the current group with the given name, or nullptr.
const PreferenceEntry* FindKey(const PreferenceReader& reader, std::u16string_view key) {
    // After a failed SelectGroup, lookups find nothing instead of falling back to the previously
    // selected part.
    if (!reader.Opened || reader.GroupMissing) {
        return nullptr;
    }
    const std::string name = Utf16ToUtf8(key);
    // The scan stops at the next group. Comments never match, and the first key of that name wins.
    for (std::size_t i = static_cast<std::size_t>(reader.CurrentGroup + 1); i < reader.Entries.size(); ++i) {
        const PreferenceEntry& entry = reader.Entries[i];
        if (entry.EntryKind == PreferenceEntry::Kind::Group) {
            break;
        }
        if (entry.EntryKind == PreferenceEntry::Kind::Key && SameName(entry.Name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

// Signed decimal with saturation at the ends of the 64-bit range; no digit gives 0.
std::int64_t ParseDecimal(std::string_view text) {
    // Leading blanks and an optional sign are read, and then digits up to the first non-digit.
    // "12abc" gives 12, and "" or "-" gives 0.
    std::size_t i = text.find_first_not_of(" \t\v\f");
    if (i == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude up to 2^63, which is INT64_MIN's magnitude and one more than INT64_MAX.
    constexpr std::uint64_t Limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // Once the magnitude reaches Limit it stays there, since Limit exceeds (Limit - digit) /
        // 10. "9223372036854775808" yields Limit, which is INT64_MAX when positive and INT64_MIN
        // when negative.
        magnitude = magnitude > (Limit - digit) / 10 ? Limit : magnitude * 10 + digit;
    }
    if (negative) {
        // Limit cannot be negated as an int64_t, so INT64_MIN is returned directly.
        return magnitude == Limit ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    }
    return magnitude >= Limit ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

// Selects the part before the first group, with no key enumerated yet.
void SelectTopPart(PreferenceReader& reader) {
    reader.CurrentGroup = NoEntry;
    reader.KeyCursor = NoEntry;
    reader.GroupMissing = false;
}

} // namespace

// Every earlier entry and selection is dropped first. On failure the reader is left with no text,
// not opened, and marked as refused and as not text.
bool LoadPreferenceBytes(PreferenceReader& reader, std::string_view fileBytes) {
    reader.Entries.clear();
    reader.Text.clear();
    SelectTopPart(reader);
    if (!DecodeFile(fileBytes, reader.Encoding, reader.Text)) {
        reader.Text.clear();
        reader.Opened = false;
        reader.Refused = true;
        reader.NotText = true;
        return false;
    }
    reader.NotText = false;
    ParseText(reader.Text, reader.Entries);
    reader.Opened = true;
    return true;
}

// Counts the characters before the text offset by their UTF-8 lead bytes, skipping bytes of the
// form 10xxxxxx; a 4-byte lead counts 2, as a UTF-16 surrogate pair. For "é" (2 bytes) this gives
// 1 character: file offset 2 in UTF-8, 5 with the mark, 1 in Latin-1 and 2 + 2 = 4 in UTF-16.
std::size_t FileOffsetOf(const PreferenceReader& reader, std::size_t textOffset) {
    const std::string_view before = std::string_view(reader.Text).substr(0, textOffset);
    std::size_t characters = 0; // UTF-16 units for UTF-16 files
    for (const char byte : before) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value & 0xC0) != 0x80) {
            characters += value >= 0xF0 ? 2 : 1;
        }
    }
    switch (reader.Encoding) {
    case PreferenceEncoding::Utf8WithMark:
        return ByteOrderMark.size() + before.size();
    case PreferenceEncoding::Utf8:
        return before.size();
    case PreferenceEncoding::Latin1:
        return characters; // a character beyond U+FFFF cannot come from one byte
    case PreferenceEncoding::Utf16LittleEndian:
    case PreferenceEncoding::Utf16BigEndian:
        return 2 + 2 * characters;
    }
    // Reached only for a value outside the listed encodings.
    return before.size();
}

bool OpenPreferenceFile(PreferenceReader& reader, std::u16string_view path) {
    // The reader is reset first, so every failure leaves it closed.
    ClosePreferenceFile(reader);
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) {
        return false;
    }
    std::shared_ptr<void> held;
    std::string bytes;
    const detail::FileReading reading = detail::OpenAndReadFile(path, held, bytes);
    if (reading != detail::FileReading::Read) {
        // Refused is set only when reading was refused or locked; other failures leave it as
        // reset.
        reader.Refused = reading == detail::FileReading::Refused || reading == detail::FileReading::Locked;
        return false;
    }
    if (!LoadPreferenceBytes(reader, bytes)) {
        return false;
    }
    // Path and HeldFile are set only after decoding succeeds; otherwise `held` is released on
    // return.
    reader.Path = path;
    reader.HeldFile = std::move(held);
    return true;
}

void ClosePreferenceFile(PreferenceReader& reader) {
    reader = PreferenceReader{};
}

bool SelectGroup(PreferenceReader& reader, std::u16string_view group) {
    if (!reader.Opened) {
        return false;
    }
    // An empty name selects the part before the first group.
    if (group.empty()) {
        SelectTopPart(reader);
        return true;
    }
    const std::string name = Utf16ToUtf8(group);
    for (std::size_t i = 0; i < reader.Entries.size(); ++i) {
        const PreferenceEntry& entry = reader.Entries[i];
        if (entry.EntryKind == PreferenceEntry::Kind::Group && SameName(entry.Name, name)) {
            reader.CurrentGroup = static_cast<std::ptrdiff_t>(i);
            // The key cursor starts on the group itself, so NextKey begins with the entry after
            // it.
            reader.KeyCursor = reader.CurrentGroup;
            reader.GroupMissing = false;
            return true;
        }
    }
    // A missing group leaves both indexes unchanged. Key lookups and enumeration fail until a
    // later selection clears GroupMissing.
    reader.GroupMissing = true;
    return false;
}

std::u16string ReadTextValue(const PreferenceReader& reader, std::u16string_view key, std::u16string_view fallback) {
    const PreferenceEntry* entry = FindKey(reader, key);
    return entry ? Utf8ToUtf16(TrimEnd(TrimStart(entry->Value))) : std::u16string(fallback);
}

std::int64_t ReadIntegerValue(const PreferenceReader& reader, std::u16string_view key, std::int64_t fallback) {
    const PreferenceEntry* entry = FindKey(reader, key);
    return entry ? ParseDecimal(entry->Value) : fallback;
}

// Enumeration order: ExamineGroups, then NextGroup until it returns false, reading GroupName after
// each step.
bool ExamineGroups(PreferenceReader& reader) {
    SelectTopPart(reader);
    return reader.Opened;
}

bool NextGroup(PreferenceReader& reader) {
    // Neither KeyCursor nor GroupMissing is touched; ExamineKeys must run before NextKey to
    // enumerate this group's keys.
    for (auto i = static_cast<std::size_t>(reader.CurrentGroup + 1); i < reader.Entries.size(); ++i) {
        if (reader.Entries[i].EntryKind == PreferenceEntry::Kind::Group) {
            reader.CurrentGroup = static_cast<std::ptrdiff_t>(i);
            return true;
        }
    }
    return false;
}

std::u16string GroupName(const PreferenceReader& reader) {
    if (!IsKind(reader, reader.CurrentGroup, PreferenceEntry::Kind::Group)) {
        return {};
    }
    return Utf8ToUtf16(reader.Entries[static_cast<std::size_t>(reader.CurrentGroup)].Name);
}

bool ExamineKeys(PreferenceReader& reader) {
    if (!reader.Opened || reader.GroupMissing) {
        return false;
    }
    reader.KeyCursor = reader.CurrentGroup;
    return true;
}

bool NextKey(PreferenceReader& reader) {
    if (!reader.Opened || reader.GroupMissing) {
        return false;
    }
    // Comments are skipped; any other entry, such as the next group, ends the group's keys.
    for (auto i = static_cast<std::size_t>(reader.KeyCursor + 1); i < reader.Entries.size(); ++i) {
        const PreferenceEntry::Kind kind = reader.Entries[i].EntryKind;
        if (kind == PreferenceEntry::Kind::Comment) {
            continue;
        }
        if (kind == PreferenceEntry::Kind::Key) {
            reader.KeyCursor = static_cast<std::ptrdiff_t>(i);
            return true;
        }
        break;
    }
    return false;
}

std::u16string KeyName(const PreferenceReader& reader) {
    if (!IsKind(reader, reader.KeyCursor, PreferenceEntry::Kind::Key)) {
        return {};
    }
    return Utf8ToUtf16(reader.Entries[static_cast<std::size_t>(reader.KeyCursor)].Name);
}

std::u16string KeyValue(const PreferenceReader& reader) {
    if (!IsKind(reader, reader.KeyCursor, PreferenceEntry::Kind::Key)) {
        return {};
    }
    // The parser already trimmed the start of the value, so only its end is trimmed here.
    return Utf8ToUtf16(TrimEnd(reader.Entries[static_cast<std::size_t>(reader.KeyCursor)].Value));
}

std::vector<std::string_view> SplitPreferenceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    // A final line end adds no empty line, while empty lines in between stay: "a\n\nb" gives "a",
    // "" and "b".
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !IsLineEnd(text[end])) {
            ++end;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + LineEndLength(text, end);
    }
    return lines;
}

bool ParsePreferenceLine(std::string_view line, PreferenceEntry& entry) {
    const std::string_view whole = line;
    line = TrimStart(line);
    // A blank line is no entry, and `entry` is left untouched.
    if (line.empty()) {
        return false;
    }
    entry = {};
    if (line.front() == ';') {
        line.remove_prefix(1);
        // Only one space after ';' is dropped, so the comment keeps any further indentation.
        if (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        entry.EntryKind = PreferenceEntry::Kind::Comment;
        entry.Name = line;
    } else if (line.front() == '[') {
        line.remove_prefix(1);
        entry.EntryKind = PreferenceEntry::Kind::Group;
        // The name runs to the first ']', or to the line's end without one; text after ']' is
        // ignored and blanks inside are kept.
        entry.Name = line.substr(0, line.find(']'));
    } else {
        const std::size_t equals = line.find('=');
        entry.EntryKind = PreferenceEntry::Kind::Key;
        // A line without '=' is a key named by the whole line, with an empty value.
        entry.Name = TrimEnd(line.substr(0, equals));
        const std::string_view value =
            equals == std::string_view::npos ? line.substr(line.size()) : TrimStart(line.substr(equals + 1));
        entry.Value = value;
        // The offset is within the untrimmed line; an empty value points at the line's end. For "
        // k = v" the value "v" is at 6.
        entry.ValueAt = value.empty() ? whole.size() : static_cast<std::size_t>(value.data() - whole.data());
    }
    return true;
}

bool SamePreferenceName(std::string_view a, std::string_view b) {
    return SameName(a, b);
}

std::string_view TrimmedPreferenceValue(std::string_view value) {
    return TrimEnd(TrimStart(value));
}

std::int64_t PreferenceInteger(std::string_view value) {
    return ParseDecimal(value);
}

} // namespace quorix
