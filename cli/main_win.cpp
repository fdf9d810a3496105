// quorix-cli.exe, a Windows console program: UTF-16 arguments, output through WriteFile (UTF-8 bytes), or
// WriteConsoleW when a stream is a console, which shows every character whatever the console's code page.
#include "cli/CliRun.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/Utf8.h"
#include "platform/portable/Wipe.h"
#include "platform/system/System.h"

#include <windows.h>

#include <algorithm>

namespace {

using quorix::WriteResult;

constexpr DWORD LargestWrite = 1u << 30;

WriteResult WriteToConsole(HANDLE console, const char* bytes, std::size_t size) {
    std::u16string text = quorix::Utf8ToUtf16(std::string_view(bytes, size));
    bool ok = true;
    for (std::size_t at = 0; ok && at < text.size();) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 8192));
        ok = ::WriteConsoleW(console, text.data() + at, chunk, &written, nullptr) && written > 0;
        at += written;
    }
    quorix::Wipe(text);
    return ok ? WriteResult::Written : WriteResult::Failed;
}

// The reading end of the pipe is closed (quorix-cli -n 1000 | more, quit early). Windows says so with one of
// three errors, depending on whether the reader closed before or during the write and on the kind of pipe; Wine
// gives ERROR_PIPE_NOT_CONNECTED for a pipe the Unix shell made (quorix-cli.exe -n 1000000 | head -1 in sh).
bool ReaderWentAway(DWORD error) {
    return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

WriteResult WriteAll(DWORD stream, const char* bytes, std::size_t size) {
    const HANDLE handle = ::GetStdHandle(stream);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return WriteResult::Failed;
    }
    DWORD mode = 0;
    if (::GetConsoleMode(handle, &mode)) {
        return WriteToConsole(handle, bytes, size);
    }
    while (size > 0) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, LargestWrite));
        if (!::WriteFile(handle, bytes, chunk, &written, nullptr)) {
            return ReaderWentAway(::GetLastError()) ? WriteResult::Closed : WriteResult::Failed;
        }
        bytes += written;
        size -= written;
    }
    return WriteResult::Written;
}

WriteResult WriteOut(const char* bytes, std::size_t size) {
    return WriteAll(STD_OUTPUT_HANDLE, bytes, size);
}

WriteResult WriteErr(const char* bytes, std::size_t size) {
    return WriteAll(STD_ERROR_HANDLE, bytes, size);
}

// An argument in UTF-8. A lone surrogate, which a Windows command line may hold, keeps its value in the three-byte
// form that UTF-8 leaves out, so that the options can refuse it by name rather than take a replacement character.
std::string ArgumentBytes(const wchar_t* argument) {
    const std::u16string_view text(reinterpret_cast<const char16_t*>(argument));
    std::string bytes;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = quorix::NextCodePoint(text, i);
        if (c >= 0xD800 && c <= 0xDFFF) {
            bytes += static_cast<char>(0xE0 | (c >> 12));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += quorix::Utf16ToUtf8(text.substr(start, i - start));
        }
    }
    return bytes;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Done already before the runtime started (see DllSearch_win.cpp); the call links that early step in.
    quorix::RestrictDllSearchToSystem();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(ArgumentBytes(argv[i]));
    }
    return quorix::RunCliProcess(args, {WriteOut, WriteErr});
}
