#pragma once
// quorix-cli: the password generator of Quorix for scripts and other systems, without a window. Portable: no
// Windows header; the entry points (main_posix.cpp, main_win.cpp) hand it the arguments and the two streams.
#include "generator/RandomSource.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorix {

// Exit statuses of quorix-cli.
inline constexpr int ExitOk = 0;            // the passwords were written (or help / version; or the reader left)
inline constexpr int ExitImpossible = 1;    // the rules cannot make a password
inline constexpr int ExitBadInput = 2;      // bad arguments or settings file: nothing was written
inline constexpr int ExitRandomFailure = 3; // the system's random generator failed: no further password written
inline constexpr int ExitSystemFailure = 4; // standard output cannot be written (a full disk), or out of memory

enum class WriteResult {
    Written, // every byte was written
    Closed,  // the reader is gone (a closed pipe): stop quietly
    Failed,  // any other error
};

// Writes size bytes to a stream, all of them or fails.
using WriteFunction = WriteResult (*)(const char* bytes, std::size_t size);

struct CliStreams {
    WriteFunction Out; // standard output: passwords, help, version
    WriteFunction Err; // standard error: one line per problem
};

// Bytes collected for standard output before they are written; wiped after every write.
inline constexpr std::size_t OutputBufferSize = 256 * 1024;

// Runs quorix-cli with the arguments after the program name (UTF-8) and gives its exit status. Nothing reaches
// standard output before every argument and the settings file have been checked; passwords come only from
// random, and once it fails nothing more is written.
int RunCli(const std::vector<std::string>& args, const CliStreams& streams, RandomSource& random);

// The whole program as the entry points run it: RunCli with the process's random source; an exception (out of
// memory) becomes a message and ExitSystemFailure instead of an abnormal end.
int RunCliProcess(const std::vector<std::string>& args, const CliStreams& streams);

} // namespace quorix
