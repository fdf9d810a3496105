#include "platform/system/SystemRandom.h"

#include "platform/system/System.h"

#include <windows.h>

#include <bcrypt.h>

#include <climits>

namespace quorix {
namespace {

using GenRandomFunction = NTSTATUS(WINAPI*)(BCRYPT_ALG_HANDLE, PUCHAR, ULONG, ULONG);

// BCryptGenRandom, from bcrypt.dll in the system folder. The library is looked up at run time rather than
// imported: an imported bcrypt.dll would be searched for in the program's folder first (it is no known DLL), so a
// copy planted beside the program in a Downloads folder would be loaded. It stays loaded until the process ends.
GenRandomFunction GenRandom() {
    static const GenRandomFunction function = [] {
        UniqueLibrary library = LoadSystemLibrary(u"bcrypt.dll");
        auto found =
            reinterpret_cast<GenRandomFunction>(reinterpret_cast<void*>(LibraryFunction(library, u"BCryptGenRandom")));
        if (found) {
            library.release();
        }
        return found;
    }();
    return function;
}

} // namespace

bool SystemRandomBytes(void* buffer, std::size_t size) {
    const GenRandomFunction genRandom = GenRandom();
    if (!genRandom) {
        return false;
    }
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        ULONG chunk = size > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(size);
        if (!BCRYPT_SUCCESS(genRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
            return false;
        }
        out += chunk;
        size -= chunk;
    }
    return true;
}

} // namespace quorix
