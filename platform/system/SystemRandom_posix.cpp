/*
 * Fills the buffer from getrandom, looping because one call may return fewer bytes than asked.
 */
#include "platform/system/SystemRandom.h"

#include <cerrno>
#include <sys/random.h>

namespace quorix {

bool SystemRandomBytes(void* buffer, std::size_t size) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            // A call interrupted by a signal is tried again; any other error fails.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        out += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace quorix
