#pragma once
// Buffered writer for text files in UTF-8 with CR LF line ends. Portable interface: the file itself is opened,
// written and closed by the system's implementation (TextFile_win.cpp or TextFile_posix.cpp).
//
// A file is replaced whole or not at all, and only by an explicit CloseTextFile. CreateTextFile first resolves the
// target (a symbolic link leads to the file it names, which is replaced while the link stays a link), then creates a
// temporary file of its own beside the resolved file: a new name ("<target>.<16 hex digits>.tmp") created
// exclusively, so that a leftover of an earlier run or the temporary file of another copy saving at the same time is
// never opened, emptied or taken over. CloseTextFile writes out the buffer, flushes the temporary file to the disk
// and puts it in place of the target, which keeps its attributes, owner and access rights; a read-only target is
// not replaced. When any step fails, and when a writer is dropped without CloseTextFile (an exception half-way, a
// move over it), the temporary file is removed and the target is left byte for byte as it was.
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
// Names tried for the temporary file before the writer gives up (each taken name moves on to the next number).
inline constexpr int TemporaryNameTries = 64;

// The system's file operations, one per step of writing a file. Tests hand in a copy with one step replaced to make
// that step fail or to record it.
struct FileCalls {
    // The file a save replaces: the file a symbolic link at path leads to (its final path), or path itself when it
    // is no link or does not exist. Empty when path is a link that leads nowhere: nothing is saved through it.
    std::u16string (*Resolve)(std::u16string_view path);
    // A number to build the temporary file's name from; differs between processes and calls.
    std::uint64_t (*NameNumber)();
    // Creates a new file that must not exist yet, never opening an existing one; NoFileHandle on failure, with
    // taken set when a file or folder of that name is in the way.
    std::intptr_t (*CreateNew)(std::u16string_view path, bool& taken);
    bool (*Write)(std::intptr_t file, const char* data, std::size_t size);
    bool (*Flush)(std::intptr_t file); // to the disk
    bool (*Close)(std::intptr_t file);
    // Puts the closed file `from` in place of `to`. An existing `to` keeps its attributes (hidden, system, ...), its
    // owner and its access rights; false, leaving it as it is, when it is read-only or not a file. A missing `to` is
    // simply made by moving `from` there.
    bool (*Replace)(std::u16string_view from, std::u16string_view to);
    bool (*Remove)(std::u16string_view path);
};
const FileCalls& SystemFileCalls();

struct TextFile {
    TextFile() = default;
    TextFile(std::intptr_t handle, std::u16string_view target, std::u16string_view temporary, const FileCalls& calls)
        : Handle(handle), Target(target), Temporary(temporary), Calls(&calls) {}
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept; // abandons what this writer held (AbandonTextFile)
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile(); // abandons the file unless CloseTextFile did its work: nothing is committed

    std::intptr_t Handle = NoFileHandle; // of the temporary file: Windows HANDLE or POSIX descriptor
    std::u16string Target;               // the (resolved) file that is replaced when the writing is done
    std::u16string Temporary;            // the temporary file beside it
    const FileCalls* Calls = nullptr;
    std::array<char, TextFileBufferSize> Buffer{};
    std::size_t Free = TextFileBufferSize; // bytes still free in Buffer
    bool WriteFailed = false;              // a write of the system failed, or the file was abandoned
};

// The name of the temporary file for a target: "<target>.<number as 16 hex digits>.tmp".
std::u16string TemporaryNameFor(std::u16string_view target, std::uint64_t number);

// The new file, or none when the target leads nowhere or no temporary file can be created.
std::optional<TextFile> CreateTextFile(std::u16string_view path, const FileCalls& calls = SystemFileCalls());
// Format 2 (UTF-8) writes EF BB BF; any other code writes nothing.
void WriteByteOrderMark(TextFile& file, int format);
// The text in UTF-8 (unpaired surrogates become U+FFFD), then CR LF.
void WriteTextLine(TextFile& file, std::u16string_view text);
// Writes out the buffer, closes the file and puts it in place of the target. True when every step succeeded.
bool CloseTextFile(TextFile& file);
// Closes and removes the temporary file without touching the target; the file counts as failed afterwards.
void AbandonTextFile(TextFile& file) noexcept;

namespace detail {
// The system's part (TextFile_win.cpp or TextFile_posix.cpp): the steps of SystemFileCalls, as FileCalls describes
// them.
std::u16string ResolveTarget(std::u16string_view path);
std::uint64_t TemporaryNameNumber();
std::intptr_t CreateNewFile(std::u16string_view path, bool& taken);
bool WriteBytes(std::intptr_t file, const char* data, std::size_t size);
bool FlushToDisk(std::intptr_t file);
bool CloseFile(std::intptr_t file);
bool ReplaceKeepingTarget(std::u16string_view from, std::u16string_view to);
bool RemoveFile(std::u16string_view path);
} // namespace detail

} // namespace quorix
