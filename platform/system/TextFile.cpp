// The buffering and text conversion of the text-file writer and the order of its steps; the system's part
// carries out each step.
#include "platform/system/TextFile.h"

#include "platform/portable/Utf8.h"

#include <cstring>
#include <string>
#include <utility>

namespace quorix {
namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

void WriteOut(TextFile& file, const char* data, std::size_t size) {
    if (size > 0 && !file.Calls->Write(file.Handle, data, size)) {
        file.WriteFailed = true;
    }
}

void Flush(TextFile& file) {
    WriteOut(file, file.Buffer.data(), TextFileBufferSize - file.Free);
    file.Free = TextFileBufferSize;
}

// Small pieces gather in the buffer; a piece of a whole buffer or more goes straight to the file.
void WriteBuffered(TextFile& file, std::string_view data) {
    if (file.Handle == NoFileHandle) {
        return;
    }
    if (data.size() >= file.Free) {
        Flush(file);
        if (data.size() >= TextFileBufferSize) {
            WriteOut(file, data.data(), data.size());
            return;
        }
    }
    std::memcpy(file.Buffer.data() + (TextFileBufferSize - file.Free), data.data(), data.size());
    file.Free -= data.size();
}

} // namespace

const FileCalls& SystemFileCalls() {
    static constexpr FileCalls calls{detail::ResolveTarget,        detail::TemporaryNameNumber, detail::CreateNewFile,
                                     detail::WriteBytes,           detail::FlushToDisk,         detail::CloseFile,
                                     detail::ReplaceKeepingTarget, detail::RemoveFile};
    return calls;
}

TextFile::TextFile(TextFile&& other) noexcept
    : Handle(std::exchange(other.Handle, NoFileHandle)), Target(std::move(other.Target)),
      Temporary(std::move(other.Temporary)), Calls(other.Calls), Buffer(other.Buffer),
      Free(std::exchange(other.Free, TextFileBufferSize)), WriteFailed(other.WriteFailed) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        AbandonTextFile(*this);
        Handle = std::exchange(other.Handle, NoFileHandle);
        Target = std::move(other.Target);
        Temporary = std::move(other.Temporary);
        Calls = other.Calls;
        Buffer = other.Buffer;
        Free = std::exchange(other.Free, TextFileBufferSize);
        WriteFailed = other.WriteFailed;
    }
    return *this;
}

TextFile::~TextFile() {
    AbandonTextFile(*this);
}

std::u16string TemporaryNameFor(std::u16string_view target, std::uint64_t number) {
    std::u16string name(target);
    name += u'.';
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += u"0123456789abcdef"[(number >> shift) & 0xF];
    }
    return name + TemporaryFileSuffix;
}

std::optional<TextFile> CreateTextFile(std::u16string_view path, const FileCalls& calls) {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) {
        return std::nullopt;
    }
    const std::u16string target = calls.Resolve(path);
    if (target.empty()) {
        return std::nullopt;
    }
    std::u16string temporary;
    const std::intptr_t handle = CreateNewBeside(target, calls, temporary);
    if (handle == NoFileHandle) {
        return std::nullopt;
    }
    return std::optional<TextFile>(std::in_place, handle, target, temporary, calls);
}

std::intptr_t CreateNewBeside(std::u16string_view target, const FileCalls& calls, std::u16string& name) {
    const std::uint64_t first = calls.NameNumber();
    for (int i = 0; i < TemporaryNameTries; ++i) {
        name = TemporaryNameFor(target, first + static_cast<std::uint64_t>(i));
        bool taken = false;
        const std::intptr_t handle = calls.CreateNew(name, taken);
        if (handle != NoFileHandle || !taken) {
            return handle; // created, or no name would do: the folder cannot be written
        }
    }
    return NoFileHandle;
}

bool IsBusyFileError(std::uint32_t error) {
    return error == SharingViolationError || error == LockViolationError || error == AccessDeniedError;
}

// ReplaceFileW's documented failures, as this program reads them. ReplaceFileW first moves the replaced file out of
// the way (to the backup name), then renames the replacement to the replaced file's name, and when that rename
// fails it moves the replaced file back.
// - 1175 (unable to remove replaced): the first step failed; the documentation says both files keep their names.
// - 1176 (unable to move replacement): the rename failed and, with a backup name, the replaced file was moved back;
//   the documentation says both files keep their names (without a backup name the replaced file would be gone,
//   which is why a backup name is always given).
// - 1177 (unable to move replacement 2): the rename failed and so did the move back; the documentation says the
//   replacement keeps its name and the replaced file is under the backup name.
// Descriptions of 1176 differ on where the replaced file is, so for both of these the target's name is looked at
// rather than trusted: a file there is the old one, and otherwise the old one is at the backup name.
ReplaceFailure ReplaceFailureOf(std::uint32_t error) {
    return error == MoveReplacementError || error == MoveReplacement2Error ? ReplaceFailure::TargetMayBeAtBackup
                                                                           : ReplaceFailure::NothingChanged;
}

bool MoveIntoPlace(std::u16string_view from, std::u16string_view to, const ReplaceCalls& calls) {
    return RetryWhileBusy([&] { return calls.Move(from, to); }, calls.Wait) == NoFileError;
}

bool ReplaceWithBackup(std::u16string_view from, std::u16string_view to, const FileCalls& files,
                       const ReplaceCalls& calls) {
    // The backup's name is taken now, by a new empty file, so that no other file of that name can be replaced.
    std::u16string backup;
    const std::intptr_t reserved = CreateNewBeside(to, files, backup);
    if (reserved == NoFileHandle) {
        return false;
    }
    files.Close(reserved);
    const auto removeBackup = [&] { RetryWhileBusy([&] { return calls.Delete(backup); }, calls.Wait); };
    const std::uint32_t error = RetryWhileBusy([&] { return calls.Replace(to, from, backup); }, calls.Wait);
    if (error == NoFileError) {
        removeBackup(); // a backup that stays held is left over, but the new file is in place
        return true;
    }
    if (calls.Exists(to)) {
        removeBackup(); // the old file is under its own name: the backup name holds at most a copy
    } else if (ReplaceFailureOf(error) == ReplaceFailure::TargetMayBeAtBackup) {
        MoveIntoPlace(backup, to, calls); // when even this fails, the old file stays under the backup name
    }
    // Otherwise the target went away by other means, and the backup is left as it is: it may hold the old file.
    return false;
}

void WriteByteOrderMark(TextFile& file, int format) {
    if (format == TextFormatUtf8) {
        WriteBuffered(file, Utf8Mark);
    }
}

void WriteTextLine(TextFile& file, std::u16string_view text) {
    WriteBuffered(file, Utf16ToUtf8(text));
    WriteBuffered(file, LineEnd);
}

bool CloseTextFile(TextFile& file) {
    if (file.Handle == NoFileHandle) {
        return !file.WriteFailed;
    }
    Flush(file);
    const FileCalls& calls = *file.Calls;
    const std::intptr_t handle = std::exchange(file.Handle, NoFileHandle);
    bool done = !file.WriteFailed && calls.Flush(handle);
    done = calls.Close(handle) && done;
    if (!done || !calls.Replace(file.Temporary, file.Target)) {
        calls.Remove(file.Temporary);
        file.WriteFailed = true;
    }
    return !file.WriteFailed;
}

void AbandonTextFile(TextFile& file) noexcept {
    if (file.Handle == NoFileHandle) {
        return;
    }
    const std::intptr_t handle = std::exchange(file.Handle, NoFileHandle);
    file.WriteFailed = true;
    file.Free = TextFileBufferSize;
    try {
        file.Calls->Close(handle);
        file.Calls->Remove(file.Temporary);
    } catch (...) {
        // Out of memory while building a system path: the temporary file stays, the target is untouched anyway.
    }
}

} // namespace quorix
