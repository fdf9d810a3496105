#include "tests/cli/CliProcess.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorix::test {
namespace {

std::string ReadAll(int descriptor) {
    std::string bytes;
    char chunk[65536];
    ssize_t n = 0;
    lseek(descriptor, 0, SEEK_SET);
    while ((n = read(descriptor, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

int TemporaryFile() {
    FILE* file = std::tmpfile();
    return file ? dup(fileno(file)) : -1; // the FILE is left to end with the process; the copy is ours
}

// Starts quorix-cli with standard output on outDescriptor and standard error on errDescriptor.
pid_t Start(const std::vector<std::string>& args, int outDescriptor, int errDescriptor) {
    std::vector<std::string> all{QUORIX_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outDescriptor, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errDescriptor, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, QUORIX_CLI, &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The exit status; -1 when the program was ended by a signal or did not end within a minute (it is then
// killed: a program that waits for ever fails its test instead of hanging it).
int Wait(pid_t pid) {
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    for (int waited = 0; waited < 60000; waited += 5) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (ended < 0) {
            return -1;
        }
        usleep(5000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

ProcessResult RunCliProgram(const std::vector<std::string>& args) {
    ProcessResult result;
    const int out = TemporaryFile();
    const int err = TemporaryFile();
    result.Status = Wait(Start(args, out, err));
    result.Out = ReadAll(out);
    result.Err = ReadAll(err);
    close(out);
    close(err);
    return result;
}

ProcessResult RunCliReadingOneLine(const std::vector<std::string>& args) {
    ProcessResult result;
    int pipeEnds[2];
    // Close-on-exec: a read end inherited by the program would keep the pipe open after the test closes it.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return result;
    }
    const int err = TemporaryFile();
    const pid_t pid = Start(args, pipeEnds[1], err);
    close(pipeEnds[1]);
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1) {
        result.Out.push_back(c);
        if (c == '\n') {
            break;
        }
    }
    close(pipeEnds[0]);
    result.Status = Wait(pid);
    result.Err = ReadAll(err);
    close(err);
    return result;
}

} // namespace quorix::test
