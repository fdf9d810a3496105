#pragma once
// Buffered writer for text files in UTF-8 with CR LF line ends. Portable interface: the file itself is opened,
// written and closed by the system's implementation (TextFile_win.cpp or TextFile_posix.cpp).
//
// CreateTextFile creates the file or empties an existing one; an existing file that cannot be re-created (on
// Windows: a hidden or system file) is truncated in place and keeps its attributes. It gives none when both
// attempts fail. Write errors are remembered, and CloseTextFile reports them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorix {

inline constexpr int TextFormatUtf8 = 2; // the only format written
inline constexpr std::size_t TextFileBufferSize = 4096;
inline constexpr std::intptr_t NoFileHandle = -1;

struct TextFile {
    TextFile() = default;
    explicit TextFile(std::intptr_t handle) : Handle(handle) {}
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile(); // writes out the buffer and closes the file unless CloseTextFile did

    std::intptr_t Handle = NoFileHandle; // Windows HANDLE or POSIX descriptor
    std::array<char, TextFileBufferSize> Buffer{};
    std::size_t Free = TextFileBufferSize; // bytes still free in Buffer
    bool WriteFailed = false;              // a write of the system failed
};

// The new file, or none when it cannot be created.
std::optional<TextFile> CreateTextFile(std::u16string_view path);
// Format 2 (UTF-8) writes EF BB BF; any other code writes nothing.
void WriteByteOrderMark(TextFile& file, int format);
// The text in UTF-8 (unpaired surrogates become U+FFFD), then CR LF.
void WriteTextLine(TextFile& file, std::u16string_view text);
// Writes out the buffer and closes the file. True when every write and the closing succeeded.
bool CloseTextFile(TextFile& file);

namespace detail {
// The system's part: NoFileHandle on failure; false on failure.
std::intptr_t CreateFileForText(std::u16string_view path);
bool WriteFileBytes(std::intptr_t handle, const char* data, std::size_t size);
bool CloseFileHandle(std::intptr_t handle);
} // namespace detail

} // namespace quorix
