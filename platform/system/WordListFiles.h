#pragma once
// Finding and reading the files of word lists. Portable interface: WordListFiles_win.cpp and WordListFiles_posix.cpp
// ask the system.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// A file of a folder whose name ends in ".txt" (letter case ignored).
struct FoundTextFile {
    std::u16string Name; // the file name without ".txt"
    std::u16string Path; // the folder followed by the file name
};

// The largest file of a list that is read (1 MiB, the limit of the list reader).
inline constexpr std::uint64_t MaxWordListFileBytes = 1024 * 1024;

// The files "*.txt" of folder (which ends in its separator) that are files, not folders, in the order of their names
// (code units); empty when the folder does not exist or cannot be listed. At most MaxListedTextFiles.
inline constexpr std::size_t MaxListedTextFiles = 256;
std::vector<FoundTextFile> ListTextFiles(std::u16string_view folder);

enum class WordFileReading {
    Read,      // bytes holds the whole file
    NotOpened, // missing, a folder, locked or unreadable
    TooLarge,  // above 1 MiB, or not a file on a disk: nothing was kept
};

// Reads the file at path whole, opened once and checked as a settings file is (without waiting for a locked one),
// at most 1 MiB. The file is closed when it returns.
WordFileReading ReadWordListFile(std::u16string_view path, std::string& bytes);

// The folder of the running program, ending in its separator; empty when it cannot be told.
std::u16string RunningProgramFolder();

// The shared steps of ListTextFiles: whether a file name ends in ".txt" (letter case ignored) with a name before
// it, and the order and limit of the result.
bool HasTextExtension(std::u16string_view name);
void SortAndLimit(std::vector<FoundTextFile>& files);

} // namespace quorix
