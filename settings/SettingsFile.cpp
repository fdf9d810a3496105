#include "settings/SettingsFile.h"

#include "platform/portable/TextNumber.h"
#include "platform/system/TextFile.h"

namespace quorix {
namespace {

constexpr char16_t GeneralGroup[] = u"General";
constexpr char16_t PasswordGroup[] = u"Password";

// One key of the file: its group, its name and the field it holds, a text or a number.
struct SettingsKey {
    const char16_t* Group;
    const char16_t* Name;
    std::u16string* (*Text)(Settings&);
    std::int64_t* (*Number)(Settings&);
};

// Every key, in the order of the file; the groups follow one another.
constexpr SettingsKey Keys[] = {
    {GeneralGroup, u"Language", [](Settings& s) { return &s.Language; }, nullptr},
    {GeneralGroup, u"Seconds in clipboard", nullptr, [](Settings& s) { return &s.SecondsInClipboard; }},
    {PasswordGroup, u"Option", nullptr, [](Settings& s) { return &s.Rules.Option; }},
    {PasswordGroup, u"Character classes", nullptr, [](Settings& s) { return &s.Rules.CharacterClasses; }},
    {PasswordGroup, u"Special characters", [](Settings& s) { return &s.Rules.SpecialCharacters; }, nullptr},
    {PasswordGroup, u"Length", nullptr, [](Settings& s) { return &s.Rules.Length; }},
    {PasswordGroup, u"MaxEqual", nullptr, [](Settings& s) { return &s.Rules.MaxEqual; }},
    {PasswordGroup, u"MaxSequence", nullptr, [](Settings& s) { return &s.Rules.MaxSequence; }},
};

bool StartsGroup(std::size_t index) {
    return index == 0 || std::u16string_view(Keys[index].Group) != Keys[index - 1].Group;
}

// Reads one key into out, with the field's value in defaults when the key is not there.
void ReadKey(const PreferenceReader& reader, const SettingsKey& key, Settings& defaults, Settings& out) {
    if (key.Text) {
        *key.Text(out) = ReadTextValue(reader, key.Name, *key.Text(defaults));
    } else {
        *key.Number(out) = ReadIntegerValue(reader, key.Name, *key.Number(defaults));
    }
}

std::u16string KeyLine(const SettingsKey& key, Settings& values) {
    return std::u16string(key.Name) + u" = " + (key.Text ? *key.Text(values) : DecimalText(*key.Number(values)));
}

} // namespace

SettingsReadResult ReadSettingsFrom(PreferenceReader& reader, Settings& out) {
    SettingsReadResult result = reader.Opened ? SettingsReadResult::Read : SettingsReadResult::FileMissing;
    Settings defaults;
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        if (StartsGroup(i) && reader.Opened && !SelectGroup(reader, Keys[i].Group)) {
            result = SettingsReadResult::GroupMissing;
        }
        ReadKey(reader, Keys[i], defaults, out);
    }
    return reader.Refused ? SettingsReadResult::FileRefused : result;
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
        if (key.Number && group == key.Group) {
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
    std::optional<TextFile> file = CreateTextFile(path);
    if (!file) {
        return false;
    }
    WriteByteOrderMark(*file, TextFormatUtf8);
    for (const std::u16string& line : SettingsFileLines(settings)) {
        WriteTextLine(*file, line);
    }
    return CloseTextFile(*file);
}

} // namespace quorix
