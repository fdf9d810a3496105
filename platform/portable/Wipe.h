#pragma once
// Clearing memory that held secrets, with stores the compiler may not drop. Portable, header-only.
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace quorix {

// Sets size bytes at data to zero. The empty assembler statement after memset tells the compiler that the zeroed
// memory may be read, so the stores stay even when the memory is freed right after (also with link-time
// optimisation); other compilers get stores through a volatile pointer.
inline void WipeBytes(void* data, std::size_t size) {
    if (size == 0) {
        return;
    }
#if defined(__GNUC__) || defined(__clang__)
    std::memset(data, 0, size);
    __asm__ __volatile__("" : : "r"(data) : "memory");
#else
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        p[i] = 0;
    }
#endif
}

// Zeroes the whole capacity of text (not only its current length), then empties it. The capacity stays.
inline void Wipe(std::u16string& text) {
    text.resize(text.capacity());
    WipeBytes(text.data(), text.size() * sizeof(char16_t));
    text.clear();
}

// Zeroes the whole capacity of a vector of plain values, then empties it.
template <typename T> void Wipe(std::vector<T>& values) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values can be wiped bytewise");
    values.resize(values.capacity());
    WipeBytes(values.data(), values.size() * sizeof(T));
    values.clear();
}

} // namespace quorix
