// The buffering and text conversion of the text-file writer and the order of its steps; the system's part
// carries out each step.
#include "platform/TextFile.h"

#include "platform/Utf8.h"

#include <cstring>
#include <string>
#include <utility>

namespace quorix {
namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

// A failed write sets WriteFailed, and the flag stays set. Later writes are still attempted, but
// CloseTextFile will then discard the file.
void WriteOut(TextFile& file, const char* data, std::size_t size) {
    if (size > 0 && !file.Calls->Write(file.Handle, data, size)) {
        file.WriteFailed = true;
    }
}

void Flush(TextFile& file) {
    // TextFileBufferSize - Free is the count of bytes held; with none held, WriteOut writes
    // nothing.
    WriteOut(file, file.Buffer.data(), TextFileBufferSize - file.Free);
    file.Free = TextFileBufferSize;
}

// Small pieces gather in the buffer; a piece of a whole buffer or more goes straight to the file.
void WriteBuffered(TextFile& file, std::string_view data) {
    // A moved-from or closed file drops its writes silently.
    if (file.Handle == NoFileHandle) {
        return;
    }
    // With Free = 100, a 100-byte piece flushes first and is then copied, leaving Free = 3996. A
    // 5000-byte piece flushes and then goes straight to the file.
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

// The written temporary file takes the target's place; false when a step fails.
bool Commit(const FileCalls& calls, std::u16string_view temporary, std::u16string_view target) {
    // Attributes go onto the temporary file before the move, so the target never exists without
    // them.
    return calls.TakeAttributes(target, temporary) && calls.Replace(temporary, target);
}

} // namespace

// The source is left with no handle, so its destructor neither writes nor commits.
TextFile::TextFile(TextFile&& other) noexcept
    : Handle(std::exchange(other.Handle, NoFileHandle)), Target(std::move(other.Target)), Calls(other.Calls),
      Buffer(other.Buffer), Free(std::exchange(other.Free, TextFileBufferSize)), WriteFailed(other.WriteFailed) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        // This object's own file is committed or discarded before it takes over the other one.
        CloseTextFile(*this);
        Handle = std::exchange(other.Handle, NoFileHandle);
        Target = std::move(other.Target);
        Calls = other.Calls;
        Buffer = other.Buffer;
        Free = std::exchange(other.Free, TextFileBufferSize);
        WriteFailed = other.WriteFailed;
    }
    return *this;
}

TextFile::~TextFile() {
    CloseTextFile(*this);
}

std::optional<TextFile> CreateTextFile(std::u16string_view path, const FileCalls& calls) {
    // An embedded NUL would cut the path short at the system call, so it is refused.
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) {
        return std::nullopt;
    }
    const std::intptr_t handle = calls.Create(std::u16string(path) + TemporaryFileSuffix);
    if (handle == NoFileHandle) {
        return std::nullopt;
    }
    return std::optional<TextFile>(std::in_place, handle, path, calls);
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
    // Clearing the handle first makes a second close, or the destructor, only report the earlier
    // outcome.
    const std::intptr_t handle = std::exchange(file.Handle, NoFileHandle);
    // Flush is skipped after a failed write. Close is on the left of && in the next line so that
    // it runs even when done is already false.
    bool done = !file.WriteFailed && calls.Flush(handle);
    done = calls.Close(handle) && done;
    const std::u16string temporary = file.Target + TemporaryFileSuffix;
    if (!done || !Commit(calls, temporary, file.Target)) {
        // The result of Remove is ignored; the failure is already recorded.
        calls.Remove(temporary);
        file.WriteFailed = true;
    }
    return !file.WriteFailed;
}

} // namespace quorix
