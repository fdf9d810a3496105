#include "cli/SettingsSource.h"

#include "platform/portable/CodePoints.h"
#include "platform/portable/Utf8.h"
#include "settings/PreferenceReader.h"
#include "settings/SettingsFile.h"

#include <filesystem>
#include <system_error>

namespace quorix {
namespace {

namespace fs = std::filesystem;

constexpr char16_t PasswordGroup[] = u"Password";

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

// The byte-order marks of UTF-16, or a first character that is visible ASCII in UTF-16 without one (one byte
// zero, the other the character).
bool LooksLikeUtf16(const std::string& bytes) {
    if (bytes.size() < 2) {
        return false;
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    const auto ascii = [](unsigned char byte) { return byte > 0x20 && byte < 0x7F; };
    return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF) || (first == 0 && ascii(second)) ||
           (ascii(first) && second == 0);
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

// The window reads a value that is no number as 0 (or as the number it begins with) and goes on; for a script
// that would weaken the rules in silence, so quorix-cli refuses the file. Empty when every value is a number.
std::string NonNumberProblem(const PreferenceReader& reader) {
    // No value holds a line end: this fallback tells a missing key, which takes its default.
    const std::u16string missing = u"\n";
    for (std::u16string_view key : NumberKeysOf(PasswordGroup)) {
        const std::u16string value = ReadTextValue(reader, key, missing);
        if (value != missing && !IsWholeNumber(value)) {
            return "has '" + Utf16ToUtf8(key) + " = " + Shown(value) + "' in [Password], which is not a whole number";
        }
    }
    return "";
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
    if (LooksLikeUtf16(bytes)) {
        source.Problem = "is saved as UTF-16 text; a Quorix settings file is UTF-8 (save it as UTF-8)";
        return source;
    }
    PreferenceReader reader;
    LoadPreferenceBytes(reader, bytes);
    ReadSettingsFrom(reader, source.Values);
    // Without the rules' group every rule would silently be a default: most likely the wrong file.
    if (!SelectGroup(reader, PasswordGroup)) {
        source.Problem = "has no [Password] group: it is not a Quorix settings file";
        return source;
    }
    source.Problem = NonNumberProblem(reader);
    source.Read = source.Problem.empty();
    return source;
}

} // namespace quorix
