#pragma once
// Buffered writer for text files in UTF-8 with CR LF line ends. Portable interface: the file itself is opened,
// written and closed by the system's implementation (TextFile_win.cpp or TextFile_posix.cpp).
//
// A file is replaced whole or not at all, and only by an explicit CloseTextFile. CreateTextFile first resolves the
// target (a symbolic link leads to the file it names, which is replaced while the link stays a link), then creates a
// temporary file of its own beside the resolved file: a new name ("<target>.<16 hex digits>.tmp") created
// exclusively, so that a leftover of an earlier run or the temporary file of another copy saving at the same time is
// never opened, emptied or taken over. CloseTextFile writes out the buffer, flushes the temporary file to the disk
// and puts it in place of the target; a read-only target is not replaced. The new file keeps the target's
// attributes and, on Windows, its access rights (DACL), but not its owner: its owner is the user who saved, and it
// is a file of its own (a hard link to the old file is parted from it and keeps the old content). While it is put in
// place, the old file is kept under a backup name of the same kind until the new one has its name, and a file held
// for a moment by another program (a virus scanner, the search indexer, a sync client) is tried again for about a
// second. When any step fails, and when a writer is dropped without CloseTextFile (an exception half-way, a move
// over it), the temporary file is removed and the target is left byte for byte as it was (or, where the system
// failed half-way and could not be undone, the old file survives under its backup name).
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
    // Puts the closed file `from` in place of `to`. The new `to` keeps the attributes (hidden, system, ...) of an
    // existing one and its access rights (on Windows its DACL; its owner only where POSIX lets the process give it);
    // false, leaving it as it is, when it is read-only or not a file. A missing `to` is simply made by moving `from`
    // there. False means the old `to` is still there (or, only where the system failed half-way and could not be
    // undone, under a backup name beside it); `from` may still exist and is removed by the caller.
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

// Creates a new file beside the target under a name TemporaryNameFor gives, trying TemporaryNameTries numbers from
// calls.NameNumber(); name is the one created. NoFileHandle when no name would do.
std::intptr_t CreateNewBeside(std::u16string_view target, const FileCalls& calls, std::u16string& name);

// ---- Putting a file in place on Windows: the decisions, kept apart from the system's calls ----

// The system's error codes that the replacement tells apart (Windows' numbers; 0 is success).
inline constexpr std::uint32_t NoFileError = 0;
inline constexpr std::uint32_t AccessDeniedError = 5;        // ERROR_ACCESS_DENIED
inline constexpr std::uint32_t SharingViolationError = 32;   // ERROR_SHARING_VIOLATION
inline constexpr std::uint32_t LockViolationError = 33;      // ERROR_LOCK_VIOLATION
inline constexpr std::uint32_t RemoveReplacedError = 1175;   // ERROR_UNABLE_TO_REMOVE_REPLACED
inline constexpr std::uint32_t MoveReplacementError = 1176;  // ERROR_UNABLE_TO_MOVE_REPLACEMENT
inline constexpr std::uint32_t MoveReplacement2Error = 1177; // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2

// True for the errors of a file that another program holds for a moment (a virus scanner, the search indexer, a
// sync client, a backup): sharing violation, lock violation and access denied. Such a call is tried again.
bool IsBusyFileError(std::uint32_t error);

// A call that meets a busy file is made BusyFileTries times in all, with a wait of BusyFileWaitMs before each try
// after the first: about a second in all.
inline constexpr int BusyFileTries = 21;
inline constexpr std::uint32_t BusyFileWaitMs = 50;

// The system's calls that put a file in place, each giving the system's error code (NoFileError on success).
// TextFile_win.cpp gives the real ones; tests hand in fakes that leave the files as each error does.
struct ReplaceCalls {
    // ReplaceFileW: puts replacement in place of the existing replaced, which it moves to backup (an existing backup
    // file is replaced by it). Keeps the replaced file's attributes and DACL.
    std::uint32_t (*Replace)(std::u16string_view replaced, std::u16string_view replacement, std::u16string_view backup);
    // MoveFileExW without MOVEFILE_REPLACE_EXISTING: renames from to a name that must be free.
    std::uint32_t (*Move)(std::u16string_view from, std::u16string_view to);
    // DeleteFileW (also of a hidden, system or read-only file).
    std::uint32_t (*Delete)(std::u16string_view path);
    bool (*Exists)(std::u16string_view path); // a file or folder of that name is there
    void (*Wait)(std::uint32_t milliseconds);
};

// What is where after Replace failed with an error, as far as the error itself tells.
enum class ReplaceFailure {
    NothingChanged,      // both files have their own names as before (a busy file, 1175, any other error)
    TargetMayBeAtBackup, // 1176, 1177: the replacement kept its name; the old file may be under the backup name
};
ReplaceFailure ReplaceFailureOf(std::uint32_t error);

// Calls call until it gives anything but a busy-file error, BusyFileTries times at most, waiting with wait between
// two tries. Gives the last error.
template <typename Call> std::uint32_t RetryWhileBusy(Call&& call, void (*wait)(std::uint32_t)) {
    std::uint32_t error = call();
    for (int tries = 1; IsBusyFileError(error) && tries < BusyFileTries; ++tries) {
        wait(BusyFileWaitMs);
        error = call();
    }
    return error;
}

// Moves the closed file from to the free name to (no existing file is ever replaced), trying a busy file again.
bool MoveIntoPlace(std::u16string_view from, std::u16string_view to, const ReplaceCalls& calls);

// Puts the closed file from in place of the existing file to (a file the caller checked may be replaced). The old
// file goes to a backup name made like a temporary file's (CreateNewBeside with files), which is removed once the new
// file has its name. After a failure the backup is removed while the target's name holds a file; when Replace
// failed half-way (ReplaceFailure::TargetMayBeAtBackup) and the name is free, the old file is moved back from the
// backup name; in every other case the backup is left as it is. True only when the new file is in place.
bool ReplaceWithBackup(std::u16string_view from, std::u16string_view to, const FileCalls& files,
                       const ReplaceCalls& calls);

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
#ifdef _WIN32
// ReplaceKeepingTarget with the given calls in place of ReplaceFileW, MoveFileExW and DeleteFileW.
bool ReplaceKeepingTarget(std::u16string_view from, std::u16string_view to, const ReplaceCalls& calls);
const ReplaceCalls& SystemReplaceCalls();
#endif
} // namespace detail

} // namespace quorix
