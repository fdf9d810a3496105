// The POSIX part of the text-file writer (native builds).
#include "platform/portable/Utf8.h"
#include "platform/system/TextFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace quorix::detail {

std::intptr_t CreateFileForText(std::u16string_view path) {
    const std::string name = Utf16ToUtf8(path);
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    return fd < 0 ? NoFileHandle : static_cast<std::intptr_t>(fd);
}

bool WriteFileBytes(std::intptr_t handle, const char* data, std::size_t size) {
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

bool CloseFileHandle(std::intptr_t handle) {
    return ::close(static_cast<int>(handle)) == 0;
}

} // namespace quorix::detail
