// Opening a preference file with POSIX calls (native builds). POSIX has no sharing modes, so a single read-only
// opening stands for the Windows attempts; the descriptor stays open until the file is closed.
#include "platform/Utf8.h"
#include "settings/PreferenceReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace quorix {
namespace {

// What the Windows part gives for the same thing: a folder cannot be opened there; a device or a pipe is
// refused, like a file beyond the limit.
detail::FileReading Examine(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        return detail::FileReading::NotOpened;
    }
    if (!S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > MaxPreferenceFileBytes) {
        return detail::FileReading::Refused;
    }
    return detail::FileReading::Read;
}

std::int64_t ReadPiece(std::intptr_t file, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file), buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got < 0 ? -1 : got;
        }
    }
}

} // namespace

namespace detail {

FileReading OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd = ::open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return FileReading::NotOpened;
    }
    // The descriptor is carried in the pointer value itself; the deleter closes it.
    held.reset(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)),
               [](void* value) { ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(value))); });
    FileReading reading = Examine(fd);
    if (reading == FileReading::Read) {
        reading = ReadWholeFile(fd, ReadPiece, bytes);
    }
    if (reading != FileReading::Read) {
        held.reset();
    }
    return reading;
}

} // namespace detail
} // namespace quorix
