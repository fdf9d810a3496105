// Opening a preference file with POSIX calls (native builds). POSIX has no sharing modes, so a single read-only
// opening stands for the Windows attempts of each try; the descriptor stays open until the file is closed.
#include "platform/system/PreferenceFile.h"

#include "platform/portable/Utf8.h"

#include <cerrno>
#include <ctime>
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

// A file that is there but closed to this user counts as locked, as on Windows; POSIX has no sharing modes.
detail::OpenTry WhyNotOpened() {
    return errno == EACCES || errno == EPERM ? detail::OpenTry::Locked : detail::OpenTry::Missing;
}

void SystemWait(std::uint32_t milliseconds) {
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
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

FileReading OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes,
                            WaitFunction wait) {
    const std::string name = Utf16ToUtf8(path);
    int fd = -1;
    const OpenTry found = OpenRetryingLocked(
        [&] {
            // Without O_NONBLOCK, opening a pipe would wait for a writer.
            fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            return fd >= 0 ? OpenTry::Opened : WhyNotOpened();
        },
        wait ? wait : SystemWait);
    if (found != OpenTry::Opened) {
        return found == OpenTry::Locked ? FileReading::Locked : FileReading::NotOpened;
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
