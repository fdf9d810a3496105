// Opening a preference file with POSIX calls (native builds). POSIX has no sharing modes, so a single read-only
// opening stands for the Windows attempts; the descriptor stays open until the file is closed.
#include "platform/system/PreferenceFile.h"

#include "platform/portable/Utf8.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace quorix {
namespace {

// Reads to the end of the file; false when a read fails (a folder, for example).
bool ReadAll(int fd, std::string& bytes) {
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

namespace detail {

bool OpenAndReadFile(std::u16string_view path, std::shared_ptr<void>& held, std::string& bytes) {
    const int fd = ::open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // The descriptor is carried in the pointer value itself; the deleter closes it.
    held.reset(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)),
               [](void* value) { ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(value))); });
    if (!ReadAll(fd, bytes)) {
        held.reset();
        return false;
    }
    return true;
}

} // namespace detail
} // namespace quorix
