// The POSIX part of the text-file writer (native builds).
#include "platform/portable/Utf8.h"
#include "platform/system/TextFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace quorix::detail {

std::u16string ResolveTarget(std::u16string_view path) {
    const std::string name = Utf16ToUtf8(path);
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return std::u16string(path);
    }
    char* final = ::realpath(name.c_str(), nullptr);
    if (final == nullptr) {
        return {}; // a link that leads nowhere is not replaced
    }
    std::u16string resolved = Utf8ToUtf16(final);
    std::free(final);
    return resolved;
}

std::uint64_t TemporaryNameNumber() {
    static std::atomic<std::uint32_t> calls{0};
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(::getpid()) << 32) ^ ticks ^ calls.fetch_add(1);
}

std::intptr_t CreateNewFile(std::u16string_view path, bool& taken) {
    const int fd = ::open(Utf16ToUtf8(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    taken = fd < 0 && errno == EEXIST;
    return fd < 0 ? NoFileHandle : static_cast<std::intptr_t>(fd);
}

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

// POSIX has no attributes: the target's permissions and (where this process may give it) its owner pass to the new
// file. A file that nobody may write stands for a read-only one and is not replaced, also for root.
bool ReplaceKeepingTarget(std::u16string_view from, std::u16string_view to) {
    const std::string source = Utf16ToUtf8(from);
    const std::string target = Utf16ToUtf8(to);
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return errno == ENOENT && std::rename(source.c_str(), target.c_str()) == 0;
    }
    if (!S_ISREG(info.st_mode) || (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return false;
    }
    if (::chmod(source.c_str(), info.st_mode & 07777) != 0) {
        return false;
    }
    if (::chown(source.c_str(), info.st_uid, info.st_gid) != 0 && errno != EPERM) {
        return false;
    }
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool RemoveFile(std::u16string_view path) {
    return ::unlink(Utf16ToUtf8(path).c_str()) == 0;
}

} // namespace quorix::detail
