#include "tests/cli/CliProcess.h"

#include "platform/portable/Utf8.h"

#include <windows.h>

namespace quorix::test {
namespace {

// A path of the build machine ("/work/...") as Wine sees it ("Z:\work\...").
std::wstring HostPath(const std::string& path) {
    std::wstring result = path.starts_with('/') ? L"Z:" : L"";
    for (char c : path) {
        result.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c)));
    }
    return result;
}

// The argument in UTF-16. The three-byte form of a surrogate (ED A0..BF 80..BF), which UTF-8 leaves out, stands for
// that lone surrogate: how a test hands the program a command line with half a pair.
std::wstring Wide(const std::string& utf8) {
    std::u16string text;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        if (lead == 0xED && second >= 0xA0 && second <= 0xBF) {
            text += Utf8ToUtf16(utf8.substr(start, i - start));
            text.push_back(static_cast<char16_t>(0xD000 | ((second & 0x3F) << 6) | (utf8[i + 2] & 0x3F)));
            start = i + 3;
            i += 2;
        }
    }
    text += Utf8ToUtf16(utf8.substr(start));
    return std::wstring(text.begin(), text.end());
}

// One argument quoted so that the program's argument splitting gives it back unchanged.
std::wstring Quoted(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) {
        return arg;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

HANDLE TemporaryFile() {
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"qcl", 0, name)) {
        return INVALID_HANDLE_VALUE;
    }
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

std::string ReadAll(HANDLE file) {
    std::string bytes;
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    char chunk[65536];
    DWORD n = 0;
    while (::ReadFile(file, chunk, sizeof chunk, &n, nullptr) && n > 0) {
        bytes.append(chunk, n);
    }
    return bytes;
}

HANDLE Start(const std::vector<std::string>& args, HANDLE out, HANDLE err) {
    const std::wstring exe = HostPath(QUORIX_CLI);
    std::wstring commandLine = Quoted(exe);
    for (const std::string& a : args) {
        commandLine += L" " + Quoted(Wide(a));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = INVALID_HANDLE_VALUE;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process)) {
        return nullptr;
    }
    ::CloseHandle(process.hThread);
    return process.hProcess;
}

int Wait(HANDLE process) {
    if (process == nullptr) {
        return -1;
    }
    DWORD code = 0;
    const bool ended = ::WaitForSingleObject(process, 120000) == WAIT_OBJECT_0 && ::GetExitCodeProcess(process, &code);
    if (!ended) {
        ::TerminateProcess(process, 1); // a program that waits for ever fails its test instead of hanging it
    }
    ::CloseHandle(process);
    return ended ? static_cast<int>(code) : -1;
}

ProcessResult RunOnce(const std::vector<std::string>& args) {
    ProcessResult result;
    HANDLE out = TemporaryFile();
    HANDLE err = TemporaryFile();
    result.Status = Wait(Start(args, out, err));
    result.Out = ReadAll(out);
    result.Err = ReadAll(err);
    ::CloseHandle(out);
    ::CloseHandle(err);
    return result;
}

} // namespace

ProcessResult RunCliProgram(const std::vector<std::string>& args) {
    // Wine, rarely, kills a new process while it is still starting (see scripts/wine-run): it then ends with a
    // status no quorix-cli run gives and has written nothing. Such a start is tried again, at most twice.
    ProcessResult result;
    for (int attempt = 0; attempt < 3; ++attempt) {
        result = RunOnce(args);
        if ((result.Status >= 0 && result.Status <= 4) || !result.Out.empty() || !result.Err.empty()) {
            break;
        }
    }
    return result;
}

ProcessResult RunCliReadingOneLine(const std::vector<std::string>& args) {
    ProcessResult result;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return result;
    }
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE err = TemporaryFile();
    HANDLE process = Start(args, writeEnd, err);
    ::CloseHandle(writeEnd);
    char c = 0;
    DWORD n = 0;
    while (::ReadFile(readEnd, &c, 1, &n, nullptr) && n == 1) {
        result.Out.push_back(c);
        if (c == '\n') {
            break;
        }
    }
    ::CloseHandle(readEnd);
    result.Status = Wait(process);
    result.Err = ReadAll(err);
    ::CloseHandle(err);
    return result;
}

} // namespace quorix::test
