#pragma once
// Clearing memory that held secrets, with stores the compiler may not drop. Portable, header-only.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

namespace quorix {

// Sets size bytes at data to zero through volatile stores.
inline void WipeBytes(void* data, std::size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        p[i] = 0;
    }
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
