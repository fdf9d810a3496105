#include "settings/SettingsFile.h"

#include "platform/TextFile.h"

namespace quorix {
namespace {

constexpr char16_t GeneralGroup[] = u"General";
constexpr char16_t PasswordGroup[] = u"Password";

void ReadGeneral(const PreferenceReader& reader, Settings& out) {
    out.Language = ReadTextValue(reader, u"Language", DefaultLanguage);
    out.SecondsInClipboard = ReadIntegerValue(reader, u"Seconds in clipboard", DefaultSecondsInClipboard);
}

void ReadPassword(const PreferenceReader& reader, PasswordRules& out) {
    const PasswordRules defaults;
    out.Option = ReadIntegerValue(reader, u"Option", defaults.Option);
    out.CharacterClasses = ReadIntegerValue(reader, u"Character classes", defaults.CharacterClasses);
    out.SpecialCharacters = ReadTextValue(reader, u"Special characters", defaults.SpecialCharacters);
    out.Length = ReadIntegerValue(reader, u"Length", defaults.Length);
    out.MaxEqual = ReadIntegerValue(reader, u"MaxEqual", defaults.MaxEqual);
    out.MaxSequence = ReadIntegerValue(reader, u"MaxSequence", defaults.MaxSequence);
}

} // namespace

int ReadSettingsFrom(PreferenceReader& reader, Settings& out) {
    int result = SettingsFileMissing;
    if (reader.Opened) {
        result = SelectGroup(reader, GeneralGroup) ? SettingsRead : SettingsGroupMissing;
    }
    ReadGeneral(reader, out);
    if (reader.Opened && !SelectGroup(reader, PasswordGroup)) {
        result = SettingsGroupMissing;
    }
    ReadPassword(reader, out.Rules);
    return reader.Refused ? SettingsFileRefused : result;
}

int ReadSettings(std::u16string_view path, Settings& out) {
    PreferenceReader reader;
    OpenPreferenceFile(reader, path);
    const int result = ReadSettingsFrom(reader, out);
    ClosePreferenceFile(reader);
    return result;
}

std::u16string DecimalText(std::int64_t value) {
    // The magnitude in unsigned arithmetic, so that the smallest value has one too.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return value < 0 ? u"-" + digits : digits;
}

std::vector<std::u16string> SettingsFileLines(const Settings& settings) {
    const PasswordRules& rules = settings.Rules;
    return {
        u"[General]",
        u"Language = " + settings.Language,
        u"Seconds in clipboard = " + DecimalText(settings.SecondsInClipboard),
        u"",
        u"[Password]",
        u"Option = " + DecimalText(rules.Option),
        u"Character classes = " + DecimalText(rules.CharacterClasses),
        u"Special characters = " + rules.SpecialCharacters,
        u"Length = " + DecimalText(rules.Length),
        u"MaxEqual = " + DecimalText(rules.MaxEqual),
        u"MaxSequence = " + DecimalText(rules.MaxSequence),
    };
}

int WriteSettings(std::u16string_view path, const Settings& settings) {
    std::optional<TextFile> file = CreateTextFile(path);
    if (!file) {
        return SettingsNotWritten;
    }
    WriteByteOrderMark(*file, TextFormatUtf8);
    for (const std::u16string& line : SettingsFileLines(settings)) {
        WriteTextLine(*file, line);
    }
    return CloseTextFile(*file) ? SettingsWritten : SettingsNotWritten;
}

} // namespace quorix
