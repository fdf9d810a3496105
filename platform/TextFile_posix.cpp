// The POSIX part of the text-file writer (native builds).
#include "platform/TextFile.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace quorix {
namespace {

// Mode 0666 is reduced by the process umask.
std::intptr_t CreateForWriting(std::u16string_view path) {
    const std::string name = Utf16ToUtf8(path);
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        // An existing file that cannot be opened for reading is tried again for writing only,
        // without creating it.
        fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    return fd < 0 ? NoFileHandle : static_cast<std::intptr_t>(fd);
}

// A short write continues from where it stopped, and EINTR retries. A zero count counts as a
// failure so the loop cannot spin forever.
bool WriteBytes(std::intptr_t handle, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(static_cast<int>(handle), data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool FlushToDisk(std::intptr_t handle) {
    return ::fsync(static_cast<int>(handle)) == 0;
}

bool CloseFile(std::intptr_t handle) {
    return ::close(static_cast<int>(handle)) == 0;
}

// POSIX has no hidden or system attribute; the permissions of the replaced file stand in for them.
bool TakeAttributes(std::u16string_view from, std::u16string_view to) {
    struct stat info {};
    if (::stat(Utf16ToUtf8(from).c_str(), &info) != 0) {
        // A missing file to copy from counts as success; any other stat failure does not.
        return errno == ENOENT;
    }
    // 07777 keeps the permission bits together with the setuid, setgid and sticky bits, and drops
    // the file type.
    return ::chmod(Utf16ToUtf8(to).c_str(), info.st_mode & 07777) == 0;
}

bool MoveInPlace(std::u16string_view from, std::u16string_view to) {
    // rename replaces an existing target in one step when both names are on the same file system.
    return std::rename(Utf16ToUtf8(from).c_str(), Utf16ToUtf8(to).c_str()) == 0;
}

bool RemoveFile(std::u16string_view path) {
    return ::unlink(Utf16ToUtf8(path).c_str()) == 0;
}

} // namespace

const FileCalls& SystemFileCalls() {
    static constexpr FileCalls calls{CreateForWriting, WriteBytes, FlushToDisk, CloseFile,
                                     TakeAttributes,   MoveInPlace, RemoveFile};
    return calls;
}

} // namespace quorix
