#pragma once
// Running the built quorix-cli as a separate process, as a user's shell or script does: arguments in, the bytes
// of both streams and the exit status out. CliProcess_posix.cpp and CliProcess_win.cpp start it.
#include <string>
#include <vector>

namespace quorix::test {

struct ProcessResult {
    int Status = -1; // exit status; -1 when the program could not be started or was ended by a signal
    std::string Out; // standard output, bytes as written
    std::string Err; // standard error
};

// Runs quorix-cli with args (UTF-8) and waits for it to end; one that has not ended after a minute (two under
// Wine) is ended and gives Status -1.
ProcessResult RunCliProgram(const std::vector<std::string>& args);

// Runs quorix-cli with its standard output into a pipe, reads up to the first line feed, closes the pipe and
// waits: what a reader such as `head -1` does. Out holds the bytes read.
ProcessResult RunCliReadingOneLine(const std::vector<std::string>& args);

} // namespace quorix::test
