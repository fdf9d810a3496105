#pragma once
// Opening a file that is read whole and kept open while it is in use (the settings and language files), with a
// limit on its size. Portable interface: PreferenceFile_win.cpp and PreferenceFile_posix.cpp open the file,
// PreferenceFile.cpp reads it for both; the preference reader of settings/ parses what they return.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorix {

// The largest preference file that is read (1 MiB); the program's own files are a few hundred bytes.
inline constexpr std::uint64_t MaxPreferenceFileBytes = 1024 * 1024;

namespace detail {

// Results of opening and reading a file whole.
enum class FileReading {
    Read,      // bytes holds the whole file
    NotOpened, // the file does not exist, cannot be opened, or a read failed
    Refused,   // not a file on a disk, or larger than MaxPreferenceFileBytes: nothing was kept
};

// Reads pieces with readPiece (bytes read, 0 at the end, -1 on failure) until the end. Stops with Refused as soon
// as more than MaxPreferenceFileBytes have come, so a file that grows while it is read is refused too.
using ReadPieceFunction = std::int64_t (*)(std::intptr_t file, char* buffer, std::size_t size);
FileReading ReadWholeFile(std::intptr_t file, ReadPieceFunction readPiece, std::string& bytes);

// The system's part: opens an existing file (on Windows with three access and sharing attempts), refuses what is
// not a disk file or is too large by its size, and reads it with ReadWholeFile. When it is read, the file's owner
// goes to held, which keeps the file open until released.
FileReading OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes);

} // namespace detail
} // namespace quorix
