#include "cli/SettingsSource.h"

#include "generator/PasswordRules.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/Utf8.h"
#include "settings/PreferenceReader.h"
#include "settings/SettingsFile.h"

#include <filesystem>
#include <system_error>

namespace quorix {
namespace {

namespace fs = std::filesystem;

constexpr const char16_t* PasswordGroup = PasswordGroupName;

// Why a file that was not read is refused. The file was opened once, without waiting (a pipe or a device gives
// no reason to wait), and the open file was checked; what is asked here only picks the words of the message.
std::string NotReadProblem(const std::string& path, detail::FileReading reading) {
    std::error_code error;
    const fs::path name(std::u8string(path.begin(), path.end()));
    const fs::file_status status = fs::status(name, error);
    if (reading == detail::FileReading::Refused) {
        const bool large = fs::is_regular_file(status) && fs::file_size(name, error) > MaxPreferenceFileBytes && !error;
        return large ? "is larger than 1 MiB, which no settings file is" : "is not a file (a device or a pipe)";
    }
    if (fs::is_directory(status)) {
        return "is a folder, not a file";
    }
    return fs::exists(status) ? "cannot be read" : "cannot be found";
}

// A file in UTF-16 without its byte-order mark: a first character that is visible ASCII, one byte zero and the other
// the character. (With its mark the reader reads it.)
bool LooksLikeUtf16WithoutMark(const std::string& bytes) {
    if (bytes.size() < 2) {
        return false;
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    const auto ascii = [](unsigned char byte) { return byte > 0x20 && byte < 0x7F; };
    return (first == 0 && ascii(second)) || (ascii(first) && second == 0);
}

// Decimal digits with an optional sign: what the settings reader reads as the same number. A number beyond
// 64 bits is a whole number too: the reader brings it to the nearest end, and the window's ranges then apply.
bool IsWholeNumber(std::u16string_view text) {
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && text.find_first_not_of(u"0123456789") == std::u16string_view::npos;
}

// A value from the file as a message shows it: each code point that does not show as itself (IsLeftOut: controls,
// the characters that reorder, hide or change text, lone surrogates) by its code, and at most 40 characters.
std::string Shown(std::u16string_view value) {
    constexpr std::size_t Longest = 40;
    std::string shown;
    std::size_t count = 0;
    for (std::size_t i = 0; i < value.size();) {
        if (++count > Longest) {
            return shown + "...";
        }
        const char32_t c = NextCodePoint(value, i);
        if (IsLeftOut(c)) {
            shown += CodePointName(c);
        } else {
            std::u16string one;
            AppendCodePoint(one, c);
            shown += Utf16ToUtf8(one);
        }
    }
    return shown;
}

// The value of a key (of the selected group "Password") as written in the file: from its start to the end of its line
// (a NUL ends the value for the reader, but not the line), without the blanks the reader takes off its end; none when
// the key is missing. Its offset in reader.Text goes to at.
std::optional<std::string_view> WrittenValue(const PreferenceReader& reader, std::u16string_view key, std::size_t& at) {
    const std::string name = Utf16ToUtf8(key);
    for (auto i = static_cast<std::size_t>(reader.CurrentGroup + 1); i < reader.Entries.size(); ++i) {
        const PreferenceEntry& entry = reader.Entries[i];
        if (entry.EntryKind == PreferenceEntry::Kind::Group) {
            break;
        }
        if (entry.EntryKind == PreferenceEntry::Kind::Key && SamePreferenceName(entry.Name, name)) {
            at = entry.ValueAt;
            std::string_view value = std::string_view(reader.Text).substr(at);
            value = value.substr(0, value.find_first_of("\r\n"));
            return value.substr(0, value.find_last_not_of(" \t") + 1);
        }
    }
    return std::nullopt;
}

// The window reads a value that is no number as 0 (or as the number it begins with) and goes on; for a script
// that would weaken the rules in silence, so quorix-cli refuses the file. Empty when every value is a number.
std::string NonNumberProblem(const PreferenceReader& reader) {
    // As written: a NUL in the middle ("1", NUL, "2") would silently end the number for the reader.
    for (std::u16string_view key : NumberKeysOf(PasswordGroup)) {
        std::size_t at = 0;
        const std::optional<std::string_view> written = WrittenValue(reader, key, at);
        const std::u16string value = written ? Utf8ToUtf16(*written) : u"";
        if (written && !IsWholeNumber(value)) {
            return "has '" + Utf16ToUtf8(key) + " = " + Shown(value) + "' in [Password], which is not a whole number";
        }
    }
    return "";
}

// The first character of the special set (of the selected group "Password") that no password may hold, or the first
// byte that is not UTF-8, whichever comes first; none when the set is sound.
std::optional<SpecialSetFault> FindSpecialSetFault(const PreferenceReader& reader) {
    std::size_t at = 0;
    const std::string_view written = WrittenValue(reader, SpecialCharactersKey, at).value_or("");
    const std::size_t invalid = FirstInvalidUtf8(written);
    const std::u16string set = Utf8ToUtf16(written.substr(0, invalid));
    std::size_t offset = 0; // in written, of the character at i
    for (std::size_t i = 0; i < set.size();) {
        const std::size_t start = i;
        const char32_t c = NextCodePoint(set, i);
        if (!IsPasswordCharacter(c)) {
            return SpecialSetFault{FileOffsetOf(reader, at + offset), c};
        }
        offset += Utf8Length(std::u16string_view(set).substr(start, i - start));
    }
    if (invalid != std::string_view::npos) {
        return SpecialSetFault{FileOffsetOf(reader, at + invalid), std::nullopt};
    }
    return std::nullopt;
}

} // namespace

SettingsSource ReadSettingsSource(const std::string& path) {
    SettingsSource source;
    std::shared_ptr<void> held;
    std::string bytes;
    const detail::FileReading reading = detail::OpenAndReadFile(Utf8ToUtf16(path), held, bytes);
    held.reset();
    if (reading != detail::FileReading::Read) {
        source.Problem = NotReadProblem(path, reading);
        return source;
    }
    PreferenceReader reader;
    if (!LoadPreferenceBytes(reader, bytes)) {
        source.Problem = "is not text: it begins with the byte-order mark of UTF-16 but has an odd number of bytes or "
                         "half of a surrogate pair, or it is saved as UTF-32";
        return source;
    }
    if (reader.Encoding != PreferenceEncoding::Utf16LittleEndian &&
        reader.Encoding != PreferenceEncoding::Utf16BigEndian && LooksLikeUtf16WithoutMark(bytes)) {
        source.Problem = "is saved as UTF-16 without its byte-order mark; save it as UTF-8, or as UTF-16 with its mark";
        return source;
    }
    ReadSettingsFrom(reader, source.Values);
    // Without the rules' group every rule would silently be a default: most likely the wrong file.
    if (!SelectGroup(reader, PasswordGroup)) {
        source.Problem = "has no [Password] group: it is not a Quorix settings file";
        return source;
    }
    source.Problem = NonNumberProblem(reader);
    if (source.Problem.empty()) {
        source.SpecialFault = FindSpecialSetFault(reader);
    }
    source.Read = source.Problem.empty() && !source.SpecialFault;
    return source;
}

} // namespace quorix
