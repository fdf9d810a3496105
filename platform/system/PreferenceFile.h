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
    NotOpened, // the file does not exist, cannot be opened (a folder, a bad name), or a read failed
    Refused,   // not a file on a disk, or larger than MaxPreferenceFileBytes: nothing was kept
    Locked,    // the file exists but stayed locked through every try: another program holds it without sharing, or
               // access to it is refused; nothing was read
};

// What one try at opening an existing file found.
enum class OpenTry {
    Opened,
    Missing, // no such file, or something that is not a file to read (a folder, a bad name): not tried again
    Locked,  // the file is there but cannot be opened now (sharing violation, access refused)
};

// A locked file is tried LockedFileTries times in all, with a wait of LockedFileWaitMs before each try after the
// first: about a second in all, long enough for a virus scanner, a backup or a sync client to let go.
inline constexpr int LockedFileTries = 21;
inline constexpr std::uint32_t LockedFileWaitMs = 50;

// Waits the given milliseconds between two tries; the system's wait in the program, a recorder in tests.
using WaitFunction = void (*)(std::uint32_t milliseconds);

// Calls tryOpen until it opens the file or finds it missing, or until it has found it locked LockedFileTries
// times, waiting with wait before every try after the first. Gives the last try's result.
template <typename TryOpen> OpenTry OpenRetryingLocked(TryOpen&& tryOpen, WaitFunction wait) {
    OpenTry found = tryOpen();
    for (int tries = 1; found == OpenTry::Locked && tries < LockedFileTries; ++tries) {
        wait(LockedFileWaitMs);
        found = tryOpen();
    }
    return found;
}

// Reads pieces with readPiece (bytes read, 0 at the end, -1 on failure) until the end. Stops with Refused as soon
// as more than MaxPreferenceFileBytes have come, so a file that grows while it is read is refused too.
using ReadPieceFunction = std::int64_t (*)(std::intptr_t file, char* buffer, std::size_t size);
FileReading ReadWholeFile(std::intptr_t file, ReadPieceFunction readPiece, std::string& bytes);

// The system's part: opens an existing file (on Windows with three access and sharing attempts in each try), tries a
// locked one again with OpenRetryingLocked (waiting with wait, or the system's own wait when it is null), refuses
// what is not a disk file or is too large by its size, and reads it with ReadWholeFile. When it is read, the file's
// owner goes to held, which keeps the file open until released.
FileReading OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes,
                            WaitFunction wait = nullptr);

} // namespace detail
} // namespace quorix
