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
    const std::uint64_t first = calls.NameNumber();
    for (int i = 0; i < TemporaryNameTries; ++i) {
        const std::u16string temporary = TemporaryNameFor(target, first + static_cast<std::uint64_t>(i));
        bool taken = false;
        const std::intptr_t handle = calls.CreateNew(temporary, taken);
        if (handle != NoFileHandle) {
            return std::optional<TextFile>(std::in_place, handle, target, temporary, calls);
        }
        if (!taken) {
            return std::nullopt; // no name would do: the folder cannot be written
        }
    }
    return std::nullopt;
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
