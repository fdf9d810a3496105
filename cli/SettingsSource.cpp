#include "cli/SettingsSource.h"

#include "settings/PreferenceReader.h"
#include "settings/SettingsFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace quorix {
namespace {

namespace fs = std::filesystem;

// The file's bytes, at most MaxPreferenceFileBytes of them; false with the problem otherwise.
bool ReadBounded(const fs::path& file, std::string& bytes, std::string& problem) {
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (!fs::exists(status)) {
        problem = "cannot be found";
        return false;
    }
    // Devices, pipes and folders are refused: only a file on a disk has a size that can be checked first.
    if (!fs::is_regular_file(status)) {
        problem = "is not a file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > MaxPreferenceFileBytes) {
        problem = "is larger than 1 MiB, which no settings file is";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    // One byte more than allowed tells a file that grew since its size was taken.
    bytes.resize(MaxPreferenceFileBytes + 1);
    if (in) {
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (!in && !in.eof()) {
        problem = "cannot be read";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > MaxPreferenceFileBytes) {
        problem = "is larger than 1 MiB, which no settings file is";
        return false;
    }
    return true;
}

} // namespace

SettingsSource ReadSettingsSource(const std::string& path) {
    SettingsSource source;
    std::string bytes;
    if (!ReadBounded(fs::path(std::u8string(path.begin(), path.end())), bytes, source.Problem)) {
        return source;
    }
    PreferenceReader reader;
    LoadPreferenceBytes(reader, bytes);
    ReadSettingsFrom(reader, source.Values);
    // Without the rules' group every rule would silently be a default: most likely the wrong file.
    if (!SelectGroup(reader, u"Password")) {
        source.Problem = "has no [Password] group: it is not a Quorix settings file";
        return source;
    }
    source.Read = true;
    return source;
}

} // namespace quorix
