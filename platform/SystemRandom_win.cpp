/*
 * Fills the buffer from the system-preferred generator. It returns false as soon as one call
 * fails, and the bytes already written stay in the buffer.
 */
#include "platform/SystemRandom.h"

#include <windows.h>

#include <bcrypt.h>

#include <climits>

namespace quorix {

bool SystemRandomBytes(void* buffer, std::size_t size) {
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // BCryptGenRandom takes a ULONG count, so a larger size_t request is served in pieces.
        ULONG chunk = size > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(size);
        if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return false;
        }
        out += chunk;
        size -= chunk;
    }
    return true;
}

} // namespace quorix
