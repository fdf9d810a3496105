#pragma once
// Buffered writer for text files in UTF-8 with CR LF line ends. Portable interface: the file itself is opened,
// written and closed by the system's implementation (TextFile_win.cpp or TextFile_posix.cpp).
//
// A file is replaced whole or not at all. CreateTextFile opens a temporary file beside the target (its path with
// ".tmp" appended); CloseTextFile writes out the buffer, flushes the temporary file to the disk, gives it the hidden
// and system attributes of the file it replaces and moves it in place of that file. When any step fails, the
// temporary file is removed, the target is left byte for byte as it was, and CloseTextFile reports the failure.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorix {

inline constexpr int TextFormatUtf8 = 2; // the only format written
inline constexpr std::size_t TextFileBufferSize = 4096;
inline constexpr std::intptr_t NoFileHandle = -1;
inline constexpr char16_t TemporaryFileSuffix[] = u".tmp";

// The system's file operations, one per step of writing a file. Tests hand in a copy with one step replaced to make
// that step fail.
struct FileCalls {
    // Creates the file or empties an existing one; NoFileHandle on failure.
    std::intptr_t (*Create)(std::u16string_view path);
    bool (*Write)(std::intptr_t file, const char* data, std::size_t size);
    bool (*Flush)(std::intptr_t file); // to the disk
    bool (*Close)(std::intptr_t file);
    // Gives `to` the hidden and system attributes of `from`; true as well when `from` does not exist.
    bool (*TakeAttributes)(std::u16string_view from, std::u16string_view to);
    // Moves `from` in place of `to`, which need not exist, writing through to the disk.
    bool (*Replace)(std::u16string_view from, std::u16string_view to);
    bool (*Remove)(std::u16string_view path);
};
const FileCalls& SystemFileCalls();

struct TextFile {
    TextFile() = default;
    TextFile(std::intptr_t handle, std::u16string_view target, const FileCalls& calls)
        : Handle(handle), Target(target), Calls(&calls) {}
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile(); // writes out the buffer and closes the file unless CloseTextFile did

    std::intptr_t Handle = NoFileHandle; // of the temporary file: Windows HANDLE or POSIX descriptor
    std::u16string Target;               // the file that is replaced when the writing is done
    const FileCalls* Calls = nullptr;
    std::array<char, TextFileBufferSize> Buffer{};
    std::size_t Free = TextFileBufferSize; // bytes still free in Buffer
    bool WriteFailed = false;              // a write of the system failed
};

// The new file, or none when its temporary file cannot be created.
std::optional<TextFile> CreateTextFile(std::u16string_view path, const FileCalls& calls = SystemFileCalls());
// Format 2 (UTF-8) writes EF BB BF; any other code writes nothing.
void WriteByteOrderMark(TextFile& file, int format);
// The text in UTF-8 (unpaired surrogates become U+FFFD), then CR LF.
void WriteTextLine(TextFile& file, std::u16string_view text);
// Writes out the buffer, closes the file and puts it in place of the target. True when every step succeeded.
bool CloseTextFile(TextFile& file);

} // namespace quorix
