#include "settings/SettingsFile.h"

#include "platform/portable/TextNumber.h"
#include "platform/portable/Utf8.h"
#include "platform/system/TextFile.h"

#include <algorithm>

namespace quorix {
namespace {

constexpr char16_t GeneralGroup[] = u"General";
constexpr const char16_t* PasswordGroup = PasswordGroupName;

// One key of the file: its group, its name and the field it holds, a text, a number or a flag (a number, 1 for
// true).
struct SettingsKey {
    const char16_t* Group;
    const char16_t* Name;
    std::u16string* (*Text)(Settings&);
    std::int64_t* (*Number)(Settings&);
    bool* (*Flag)(Settings&) = nullptr;
    // Added after 1.00: a save adds the key to a group of the file that lacks it only when the key is saved as
    // changed, so that the files of users who never use it stay as they are.
    bool Later = false;
};

// Every key, in the order of the file; the groups follow one another.
constexpr SettingsKey Keys[] = {
    {GeneralGroup, u"Language", [](Settings& s) { return &s.Language; }, nullptr},
    {GeneralGroup, u"Seconds in clipboard", nullptr, [](Settings& s) { return &s.SecondsInClipboard; }},
    {PasswordGroup, u"Option", nullptr, [](Settings& s) { return &s.Rules.Option; }},
    {PasswordGroup, u"Character classes", nullptr, [](Settings& s) { return &s.Rules.CharacterClasses; }},
    {PasswordGroup, SpecialCharactersKey, [](Settings& s) { return &s.Rules.SpecialCharacters; }, nullptr},
    {PasswordGroup, u"Length", nullptr, [](Settings& s) { return &s.Rules.Length; }},
    {PasswordGroup, u"MaxEqual", nullptr, [](Settings& s) { return &s.Rules.MaxEqual; }},
    {PasswordGroup, u"MaxSequence", nullptr, [](Settings& s) { return &s.Rules.MaxSequence; }},
    // Word mode, added after 1.00: a file without these keys reads as before, with the mode off.
    {PasswordGroup, u"Passphrase", nullptr, nullptr, [](Settings& s) { return &s.Rules.Passphrase; }, true},
    {PasswordGroup, u"Words", nullptr, [](Settings& s) { return &s.Rules.Words; }, nullptr, true},
    {PasswordGroup, u"Separator", [](Settings& s) { return &s.Rules.Separator; }, nullptr, nullptr, true},
    {PasswordGroup, u"Word list", [](Settings& s) { return &s.Rules.WordList; }, nullptr, nullptr, true},
};

bool StartsGroup(std::size_t index) {
    return index == 0 || std::u16string_view(Keys[index].Group) != Keys[index - 1].Group;
}

// Reads one key into out, with the field's value in defaults when the key is not there.
void ReadKey(const PreferenceReader& reader, const SettingsKey& key, Settings& defaults, Settings& out) {
    if (key.Text) {
        *key.Text(out) = ReadTextValue(reader, key.Name, *key.Text(defaults));
    } else if (key.Flag) {
        *key.Flag(out) = ReadIntegerValue(reader, key.Name, *key.Flag(defaults) ? 1 : 0) == 1;
    } else {
        *key.Number(out) = ReadIntegerValue(reader, key.Name, *key.Number(defaults));
    }
}

std::u16string KeyLine(const SettingsKey& key, Settings& values) {
    const std::u16string value = key.Text   ? *key.Text(values)
                                 : key.Flag ? DecimalText(*key.Flag(values) ? 1 : 0)
                                            : DecimalText(*key.Number(values));
    return std::u16string(key.Name) + u" = " + value;
}

SettingsKeys BitOf(std::size_t index) {
    return SettingsKeys{1} << index;
}

bool WriteLines(std::u16string_view path, const std::vector<std::u16string>& lines) {
    std::optional<TextFile> file = CreateTextFile(path);
    if (!file) {
        return false;
    }
    WriteByteOrderMark(*file, TextFormatUtf8);
    for (const std::u16string& line : lines) {
        WriteTextLine(*file, line);
    }
    return CloseTextFile(*file);
}

// Whether the value written after "=" reads as the value the key line would write.
bool HoldsValue(std::string_view written, const SettingsKey& key, Settings& values) {
    PreferenceEntry line;
    const std::string ours = Utf16ToUtf8(KeyLine(key, values));
    ParsePreferenceLine(ours, line);
    if (key.Text) {
        return TrimmedPreferenceValue(written) == TrimmedPreferenceValue(line.Value);
    }
    return PreferenceInteger(written) == PreferenceInteger(line.Value);
}

bool IsBlank(std::u16string_view line) {
    return line.find_first_not_of(u" \t") == std::u16string_view::npos;
}

// The file's lines as entries: Parsed[i] tells whether line i made one.
struct ParsedLines {
    std::vector<std::string_view> Lines;
    std::vector<PreferenceEntry> Entries;
    std::vector<bool> Parsed;

    explicit ParsedLines(std::string_view text) : Lines(SplitPreferenceLines(text)) {
        Entries.resize(Lines.size());
        Parsed.resize(Lines.size());
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            Parsed[i] = ParsePreferenceLine(Lines[i], Entries[i]);
        }
    }
    bool Is(std::size_t i, PreferenceEntry::Kind kind, std::string_view name) const {
        return Parsed[i] && Entries[i].EntryKind == kind && SamePreferenceName(Entries[i].Name, name);
    }
    bool Is(std::size_t i, PreferenceEntry::Kind kind) const { return Parsed[i] && Entries[i].EntryKind == kind; }
    // The first header of the group, as SelectGroup finds it; Lines.size() when there is none.
    std::size_t FindGroup(std::string_view name) const {
        std::size_t i = 0;
        while (i < Lines.size() && !Is(i, PreferenceEntry::Kind::Group, name)) {
            ++i;
        }
        return i;
    }
    // The first key of that name in the lines from header + 1 to end, as a look-up finds it; end when there is none.
    std::size_t FindKey(std::size_t header, std::size_t end, std::string_view name) const {
        std::size_t i = header + 1;
        while (i < end && !Is(i, PreferenceEntry::Kind::Key, name)) {
            ++i;
        }
        return i;
    }
    // The header that ends the group begun at header (or Lines.size()).
    std::size_t GroupEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < Lines.size() && !Is(i, PreferenceEntry::Kind::Group)) {
            ++i;
        }
        return i;
    }
};

} // namespace

bool IsNoSettingsFile(const PreferenceReader& reader) {
    const std::string general = Utf16ToUtf8(GeneralGroup);
    const std::string password = Utf16ToUtf8(PasswordGroup);
    bool other = false;
    for (const PreferenceEntry& entry : reader.Entries) {
        if (entry.EntryKind == PreferenceEntry::Kind::Group &&
            (SamePreferenceName(entry.Name, general) || SamePreferenceName(entry.Name, password))) {
            return false;
        }
        other = other || entry.EntryKind != PreferenceEntry::Kind::Comment;
    }
    return reader.Opened && other;
}

SettingsReadResult ReadSettingsFrom(PreferenceReader& reader, Settings& out) {
    SettingsReadResult result = reader.Opened ? SettingsReadResult::Read : SettingsReadResult::FileMissing;
    Settings defaults;
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        if (StartsGroup(i) && reader.Opened && !SelectGroup(reader, Keys[i].Group)) {
            result = SettingsReadResult::GroupMissing;
        }
        ReadKey(reader, Keys[i], defaults, out);
    }
    // Neither group: every field holds its default already.
    return reader.Refused || IsNoSettingsFile(reader) ? SettingsReadResult::FileRefused : result;
}

SettingsReadResult ReadSettings(std::u16string_view path, Settings& out) {
    PreferenceReader reader;
    OpenPreferenceFile(reader, path);
    const SettingsReadResult result = ReadSettingsFrom(reader, out);
    ClosePreferenceFile(reader);
    return result;
}

std::vector<std::u16string_view> NumberKeysOf(std::u16string_view group) {
    std::vector<std::u16string_view> names;
    for (const SettingsKey& key : Keys) {
        if ((key.Number || key.Flag) && group == key.Group) {
            names.emplace_back(key.Name);
        }
    }
    return names;
}

std::vector<std::u16string> SettingsFileLines(const Settings& settings) {
    Settings values = settings; // the key table reaches the fields through non-const accessors
    std::vector<std::u16string> lines;
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        if (StartsGroup(i)) {
            if (i != 0) {
                lines.emplace_back(); // an empty line between groups
            }
            lines.push_back(u"[" + std::u16string(Keys[i].Group) + u"]");
        }
        lines.push_back(KeyLine(Keys[i], values));
    }
    return lines;
}

bool WriteSettings(std::u16string_view path, const Settings& settings) {
    return WriteLines(path, SettingsFileLines(settings));
}

SettingsKeys SettingsKeyNamed(std::u16string_view name) {
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        if (name == Keys[i].Name) {
            return BitOf(i);
        }
    }
    return NoSettingsKeys;
}

SettingsKeys KeysThatDiffer(const Settings& a, const Settings& b) {
    Settings left = a;
    Settings right = b;
    SettingsKeys differ = NoSettingsKeys;
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        const SettingsKey& key = Keys[i];
        const bool same = key.Text   ? *key.Text(left) == *key.Text(right)
                          : key.Flag ? *key.Flag(left) == *key.Flag(right)
                                     : *key.Number(left) == *key.Number(right);
        differ |= same ? NoSettingsKeys : BitOf(i);
    }
    return differ;
}

namespace {

// A save in the making: the file's lines, the lines added after each of them and the groups added at the end.
class SettingsMerge {
public:
    SettingsMerge(std::string_view fileText, const Settings& settings, SettingsKeys keys)
        : file_(fileText), values_(settings), keys_(keys), lines_(file_.Lines.size()), added_(file_.Lines.size()) {
        std::transform(file_.Lines.begin(), file_.Lines.end(), lines_.begin(), Utf8ToUtf16);
    }

    // The keys Keys[first] to Keys[last - 1], one group.
    void MergeGroup(std::size_t first, std::size_t last) {
        const std::size_t header = file_.FindGroup(Utf16ToUtf8(Keys[first].Group));
        if (header == file_.Lines.size()) {
            AppendGroup(first, last);
            return;
        }
        const std::size_t end = file_.GroupEnd(header);
        std::size_t lastKeyLine = header;
        for (std::size_t at = header + 1; at < end; ++at) {
            lastKeyLine = file_.Is(at, PreferenceEntry::Kind::Key) ? at : lastKeyLine;
        }
        for (std::size_t i = first; i < last; ++i) {
            const std::size_t at = file_.FindKey(header, end, Utf16ToUtf8(Keys[i].Name));
            if (at == end) {
                if (!Keys[i].Later || (keys_ & BitOf(i)) != 0) {
                    added_[lastKeyLine].push_back(KeyLine(Keys[i], values_));
                    changed_ = true;
                }
            } else if ((keys_ & BitOf(i)) != 0 && !HoldsValue(file_.Entries[at].Value, Keys[i], values_)) {
                lines_[at] = KeyLine(Keys[i], values_);
                changed_ = true;
            }
        }
    }

    MergedSettings Result() {
        MergedSettings merged;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            merged.Lines.push_back(std::move(lines_[i]));
            merged.Lines.insert(merged.Lines.end(), added_[i].begin(), added_[i].end());
        }
        merged.Lines.insert(merged.Lines.end(), appended_.begin(), appended_.end());
        merged.Changed = changed_;
        return merged;
    }

private:
    // The group at the end, parted by an empty line from what comes before it (unless nothing does).
    void AppendGroup(std::size_t first, std::size_t last) {
        const std::u16string* before = !appended_.empty()      ? &appended_.back()
                                       : lines_.empty()        ? nullptr
                                       : added_.back().empty() ? &lines_.back()
                                                               : &added_.back().back();
        if (before != nullptr && !IsBlank(*before)) {
            appended_.emplace_back();
        }
        appended_.push_back(u"[" + std::u16string(Keys[first].Group) + u"]");
        for (std::size_t i = first; i < last; ++i) {
            appended_.push_back(KeyLine(Keys[i], values_));
        }
        changed_ = true;
    }

    const ParsedLines file_;
    Settings values_;
    SettingsKeys keys_;
    std::vector<std::u16string> lines_;
    std::vector<std::vector<std::u16string>> added_;
    std::vector<std::u16string> appended_;
    bool changed_ = false;
};

} // namespace

MergedSettings MergeSettingsLines(std::string_view fileText, const Settings& settings, SettingsKeys keys) {
    SettingsMerge merge(fileText, settings, keys);
    for (std::size_t first = 0, last = 0; first < std::size(Keys); first = last) {
        last = first + 1;
        while (last < std::size(Keys) && !StartsGroup(last)) {
            ++last;
        }
        merge.MergeGroup(first, last);
    }
    return merge.Result();
}

SettingsSaveResult SaveSettings(std::u16string_view path, const Settings& settings, SettingsKeys keys) {
    PreferenceReader reader;
    if (!OpenPreferenceFile(reader, path)) {
        if (reader.Refused) {
            return SettingsSaveResult::LeftAlone;
        }
        return WriteSettings(path, settings) ? SettingsSaveResult::Written : SettingsSaveResult::Failed;
    }
    if (IsNoSettingsFile(reader)) {
        return SettingsSaveResult::LeftAlone;
    }
    const MergedSettings merged = MergeSettingsLines(reader.Text, settings, keys);
    ClosePreferenceFile(reader); // the file is replaced, which its open handle would prevent
    if (!merged.Changed) {
        return SettingsSaveResult::AlreadyThere;
    }
    return WriteLines(path, merged.Lines) ? SettingsSaveResult::Written : SettingsSaveResult::Failed;
}

} // namespace quorix
