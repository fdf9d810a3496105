// Feeds arbitrary file contents to the preference parser and checks what every read and enumeration answers
// against properties that must hold for any input.
#include "fuzz/FuzzCheck.h"
#include "platform/portable/Utf8.h"
#include "settings/PreferenceReader.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quorix;

constexpr char16_t Sentinel[] = u"\uFFFF<not found>";
constexpr std::int64_t IntegerSentinel = 0x5A5A5A5A;

std::string Folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

const PreferenceEntry& EntryAt(const PreferenceReader& reader, std::ptrdiff_t index) {
    FUZZ_CHECK(index >= 0 && static_cast<std::size_t>(index) < reader.Entries.size());
    return reader.Entries[static_cast<std::size_t>(index)];
}

// The first key of the group whose header is at `group` (NoEntry: the top part) with a matching name.
const PreferenceEntry* FirstMatching(const PreferenceReader& reader, std::ptrdiff_t group,
                                     const std::string& foldedName) {
    for (auto i = static_cast<std::size_t>(group + 1); i < reader.Entries.size(); ++i) {
        const PreferenceEntry& entry = reader.Entries[i];
        if (entry.EntryKind == PreferenceEntry::Kind::Group) {
            break;
        }
        if (entry.EntryKind == PreferenceEntry::Kind::Key && Folded(entry.Name) == foldedName) {
            return &entry;
        }
    }
    return nullptr;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Every key the enumeration visits in the current group is found by the look-ups, unless an earlier key of the
// same name hides it; the integer read agrees with strtoll, which saturates the same way.
void CheckKeysOfCurrentGroup(PreferenceReader& reader) {
    FUZZ_CHECK(ExamineKeys(reader));
    FUZZ_CHECK(KeyName(reader).empty() && KeyValue(reader).empty());
    while (NextKey(reader)) {
        const PreferenceEntry& entry = EntryAt(reader, reader.KeyCursor);
        FUZZ_CHECK(entry.EntryKind == PreferenceEntry::Kind::Key);
        const std::u16string name = KeyName(reader);
        FUZZ_CHECK(KeyValue(reader) == Utf8ToUtf16(TrimBlanks(entry.Value)));
        const std::string folded = Folded(Utf16ToUtf8(name));
        const PreferenceEntry* expected = FirstMatching(reader, reader.CurrentGroup, folded);
        // A name that survives the trip through UTF-16 is found at the latest where the enumeration stands.
        if (Utf16ToUtf8(name) == entry.Name) {
            FUZZ_CHECK(expected != nullptr && expected <= &entry);
        }
        const std::u16string text = ReadTextValue(reader, name, Sentinel);
        const std::int64_t number = ReadIntegerValue(reader, name, IntegerSentinel);
        if (expected == nullptr) {
            FUZZ_CHECK(text == Sentinel && number == IntegerSentinel);
            continue;
        }
        FUZZ_CHECK(text == Utf8ToUtf16(TrimBlanks(expected->Value)));
        FUZZ_CHECK(number == std::strtoll(expected->Value.c_str(), nullptr, 10));
    }
    FUZZ_CHECK(!NextKey(reader));
}

// Every key name of the file, looked up in the current group, finds exactly what a plain scan of that group finds:
// keys of other groups stay hidden.
void CheckLookupsOfAllNames(const PreferenceReader& reader) {
    std::size_t checked = 0;
    for (const PreferenceEntry& entry : reader.Entries) {
        if (entry.EntryKind != PreferenceEntry::Kind::Key || ++checked > 64) {
            continue;
        }
        const std::u16string name = Utf8ToUtf16(entry.Name);
        const PreferenceEntry* expected = FirstMatching(reader, reader.CurrentGroup, Folded(Utf16ToUtf8(name)));
        const std::u16string text = ReadTextValue(reader, name, Sentinel);
        FUZZ_CHECK(expected ? text == Utf8ToUtf16(TrimBlanks(expected->Value)) : text == Sentinel);
    }
}

void CheckEntryShapes(const PreferenceReader& reader) {
    for (const PreferenceEntry& entry : reader.Entries) {
        for (const std::string* part : {&entry.Name, &entry.Value}) {
            FUZZ_CHECK(part->find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos);
        }
        if (entry.EntryKind == PreferenceEntry::Kind::Group) {
            FUZZ_CHECK(entry.Name.find(']') == std::string::npos && entry.Value.empty());
        } else if (entry.EntryKind == PreferenceEntry::Kind::Key) {
            FUZZ_CHECK(entry.Name.find('=') == std::string::npos);
            FUZZ_CHECK(entry.Name == TrimBlanks(entry.Name));
            FUZZ_CHECK(entry.Value.empty() || (entry.Value[0] != ' ' && entry.Value[0] != '\t'));
        }
    }
}

void CheckGroups(PreferenceReader& reader) {
    FUZZ_CHECK(SelectGroup(reader, u""));
    CheckKeysOfCurrentGroup(reader);
    CheckLookupsOfAllNames(reader);
    FUZZ_CHECK(ExamineGroups(reader));
    FUZZ_CHECK(GroupName(reader).empty());
    while (NextGroup(reader)) {
        const std::ptrdiff_t reached = reader.CurrentGroup;
        FUZZ_CHECK(EntryAt(reader, reached).EntryKind == PreferenceEntry::Kind::Group);
        CheckKeysOfCurrentGroup(reader);
        CheckLookupsOfAllNames(reader);
        const std::u16string name = GroupName(reader);
        const bool survives = Utf16ToUtf8(name) == EntryAt(reader, reached).Name;
        if (!name.empty() && survives) { // SelectGroup finds this group or an earlier one of the same name
            FUZZ_CHECK(SelectGroup(reader, name));
            FUZZ_CHECK(reader.CurrentGroup <= reached &&
                       Folded(Utf16ToUtf8(GroupName(reader))) == Folded(EntryAt(reader, reached).Name));
            reader.CurrentGroup = reached; // continue the walk where it was
        }
    }
    // A failed selection hides every key, including those of the group that was current before.
    const std::ptrdiff_t before = reader.CurrentGroup;
    if (!SelectGroup(reader, u"\uFFFE no such group")) {
        FUZZ_CHECK(reader.GroupMissing && reader.CurrentGroup == before);
        FUZZ_CHECK(!ExamineKeys(reader) && !NextKey(reader));
        for (const PreferenceEntry& entry : reader.Entries) {
            if (entry.EntryKind == PreferenceEntry::Kind::Key) {
                FUZZ_CHECK(ReadTextValue(reader, Utf8ToUtf16(entry.Name), Sentinel) == Sentinel);
            }
        }
    }
}

// The encoding follows from the first bytes, and the text holds every character of the file: its end lies at the
// file's end.
void CheckEncoding(std::string_view bytes, const PreferenceReader& reader) {
    const std::u16string once = Utf8ToUtf16(reader.Text);
    FUZZ_CHECK(Utf8ToUtf16(Utf16ToUtf8(once)) == once);
    FUZZ_CHECK(FileOffsetOf(reader, reader.Text.size()) == bytes.size());
    switch (reader.Encoding) {
    case PreferenceEncoding::Utf8WithMark:
        FUZZ_CHECK(bytes.starts_with("\xEF\xBB\xBF") && reader.Text == bytes.substr(3));
        break;
    case PreferenceEncoding::Utf8: // well-formed without a mark: the bytes themselves
        FUZZ_CHECK(FirstInvalidUtf8(bytes) == std::string_view::npos && reader.Text == bytes);
        break;
    case PreferenceEncoding::Latin1: // one character per byte, valid UTF-8
        FUZZ_CHECK(FirstInvalidUtf8(bytes) != std::string_view::npos && once.size() == bytes.size());
        FUZZ_CHECK(Utf16ToUtf8(once) == reader.Text);
        break;
    case PreferenceEncoding::Utf16LittleEndian:
    case PreferenceEncoding::Utf16BigEndian: // every unit of the file, none lost or replaced
        FUZZ_CHECK(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"));
        FUZZ_CHECK(2 + 2 * once.size() == bytes.size() && Utf16ToUtf8(once) == reader.Text);
        break;
    }
}

// A save of every key over the file gives a settings file that reads as exactly what was saved; a save of no key
// only adds lines.
void CheckSave(const PreferenceReader& reader) {
    Settings wanted;
    wanted.Language = u"Deutsch";
    wanted.SecondsInClipboard = 42;
    wanted.Rules.SpecialCharacters = u"\u20AC;=[]";
    wanted.Rules.Length = -17;
    const MergedSettings merged = MergeSettingsLines(reader.Text, wanted, ~NoSettingsKeys);
    std::string text = "\xEF\xBB\xBF";
    for (const std::u16string& line : merged.Lines) {
        text += Utf16ToUtf8(line) + "\r\n";
    }
    PreferenceReader again;
    FUZZ_CHECK(LoadPreferenceBytes(again, text));
    Settings read;
    FUZZ_CHECK(ReadSettingsFrom(again, read) == SettingsReadResult::Read);
    FUZZ_CHECK(read == wanted);

    const MergedSettings kept = MergeSettingsLines(reader.Text, wanted, NoSettingsKeys);
    const std::vector<std::string_view> lines = SplitPreferenceLines(reader.Text);
    std::size_t found = 0;
    for (const std::u16string& line : kept.Lines) {
        found += found < lines.size() && line == Utf8ToUtf16(lines[found]) ? 1 : 0;
    }
    FUZZ_CHECK(found == lines.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PreferenceReader reader;
    if (!LoadPreferenceBytes(reader, bytes)) { // no text: UTF-16 of an odd length or with a lone surrogate, UTF-32
        FUZZ_CHECK(reader.NotText && reader.Refused && !reader.Opened && reader.Entries.empty());
        FUZZ_CHECK(bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"));
        return 0;
    }
    CheckEncoding(bytes, reader);
    CheckEntryShapes(reader);
    CheckGroups(reader);
    CheckSave(reader);
    ClosePreferenceFile(reader);
    FUZZ_CHECK(!reader.Opened && reader.Entries.empty() && ReadTextValue(reader, u"", u"d") == u"d");
    return 0;
}
