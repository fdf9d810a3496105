#pragma once
// The command line of quorix-cli, parsed with CLI11 into the rules passwords are made with. Portable.
#include "generator/PasswordRules.h"
#include "generator/WordList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorix {

// The lowest min-entropy (bits) of rules that make passwords, unless --min-bits says otherwise.
inline constexpr std::int64_t DefaultMinBits = 40;
inline constexpr std::int64_t LargestMinBits = 1000;

struct CliRequest {
    std::int64_t Count = 1;
    bool Strength = false;                 // --strength: write the figures of the rules instead of passwords
    std::int64_t MinBits = DefaultMinBits; // --min-bits: rules whose min-entropy bound is lower make no password
    PasswordRules Rules; // the settings file's (or default) rules fitted to the window's ranges, then the options
    PreparedPool Pool;   // BuildCharacterPool of Rules
    WordList Words;      // word mode (Rules.Passphrase): the list the passphrases are drawn from
};

struct CliParse {
    int Status = 0;      // an exit status of CliRun.h; ExitOk with an empty Output: run Request
    std::string Output;  // --help, --version or --list-word-lists: the text for standard output
    std::string Message; // the one-line problem for standard error, without line end (Status other than ExitOk)
    std::string Notes;   // lines for standard error with ExitOk (--list-word-lists: the lists not offered)
    CliRequest Request;
};

// args: the arguments after the program name, UTF-8. Word lists named by --word-list, or the default list, are
// looked for in wordlistFolders (WordListFolders of the running program's folder when not given).
CliParse ParseCommandLine(const std::vector<std::string>& args);
CliParse ParseCommandLine(const std::vector<std::string>& args, const std::vector<std::u16string>& wordlistFolders);

} // namespace quorix
