#pragma once
// The operating system's cryptographic random generator. Portable interface; SystemRandom_win.cpp uses
// BCryptGenRandom, SystemRandom_posix.cpp uses getrandom.
#include <cstddef>

namespace quorix {

// Fills buffer with size random bytes. Returns false (buffer contents unspecified) when the system fails.
bool SystemRandomBytes(void* buffer, std::size_t size);

} // namespace quorix
