// quorix-cli on Linux and other POSIX systems: arguments as given, output through write(2).
#include "cli/CliRun.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

using quorix::WriteResult;

WriteResult WriteAll(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno == EPIPE ? WriteResult::Closed : WriteResult::Failed;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return WriteResult::Written;
}

WriteResult WriteOut(const char* bytes, std::size_t size) {
    return WriteAll(STDOUT_FILENO, bytes, size);
}

WriteResult WriteErr(const char* bytes, std::size_t size) {
    return WriteAll(STDERR_FILENO, bytes, size);
}

} // namespace

int main(int argc, char** argv) {
    // A reader that closes the pipe early (quorix-cli -n 1000 | head -1) shows as EPIPE, and the program then
    // ends quietly with status 0 instead of being killed by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    return quorix::RunCliProcess(std::vector<std::string>(argv + 1, argv + argc), {WriteOut, WriteErr});
}
