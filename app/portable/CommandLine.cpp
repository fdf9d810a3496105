/*
 * Splits a command line the way the C runtime does and looks for the screen-capture switch.
 * SplitCommandLine reads the program's name with its own simpler rule, then skips blanks and reads
 * each argument with ReadArgument. AllowsScreenCapture compares every argument after the name with
 * the switch.
 */
#include "app/portable/CommandLine.h"

#include <algorithm>
#include <cstddef>

namespace quorix {
namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

char16_t AsciiLower(char16_t c) {
    // Only A to Z are folded to lower case; every other unit is compared as it is.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

// The program's name: no escapes, a leading quote runs to the next quote. Returns where the arguments begin.
std::size_t ReadProgramName(std::u16string_view line, std::u16string& name) {
    std::size_t i = 0;
    const bool quoted = !line.empty() && line[0] == u'"';
    if (quoted) {
        ++i;
    }
    for (; i < line.size(); ++i) {
        if (quoted ? line[i] == u'"' : IsBlank(line[i])) {
            // The position returned is just past the closing quote or the blank. Without a closing
            // quote, the name runs to the end of the line.
            return i + 1;
        }
        name.push_back(line[i]);
    }
    return i;
}

// One argument starting at `i` (not blank); returns the position after it.
std::size_t ReadArgument(std::u16string_view line, std::size_t i, std::u16string& argument) {
    bool inQuotes = false;
    while (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
        // Backslashes are counted first, because what they mean depends on whether a quote follows
        // them.
        std::size_t backslashes = 0;
        while (i < line.size() && line[i] == u'\\') {
            ++backslashes;
            ++i;
        }
        if (i < line.size() && line[i] == u'"') {
            // Example: three backslashes and a quote give one backslash and a literal quote. Two
            // backslashes and a quote give one backslash, and the quote turns quoting on or off.
            argument.append(backslashes / 2, u'\\');
            if (backslashes % 2 == 1) {
                argument.push_back(u'"');
            } else if (inQuotes && i + 1 < line.size() && line[i + 1] == u'"') {
                argument.push_back(u'"');
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
            ++i;
        } else {
            // Backslashes that are not followed by a quote are kept as they are.
            argument.append(backslashes, u'\\');
            // A blank outside quotes is not taken here, and the loop condition then ends the
            // argument.
            if (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
                argument.push_back(line[i]);
                ++i;
            }
        }
    }
    return i;
}

} // namespace

std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine) {
    std::vector<std::u16string> arguments;
    // An empty line gives no arguments at all, not even a program name.
    if (commandLine.empty()) {
        return arguments;
    }
    arguments.emplace_back();
    std::size_t i = ReadProgramName(commandLine, arguments.back());
    for (;;) {
        while (i < commandLine.size() && IsBlank(commandLine[i])) {
            ++i;
        }
        if (i >= commandLine.size()) {
            return arguments;
        }
        arguments.emplace_back();
        i = ReadArgument(commandLine, i, arguments.back());
    }
}

bool AllowsScreenCapture(std::u16string_view commandLine) {
    const std::vector<std::u16string> arguments = SplitCommandLine(commandLine);
    // The program's name is skipped. When the list is empty, the range runs from begin to end and
    // is therefore empty.
    return std::any_of(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end(),
                       [](const std::u16string& a) { return SameIgnoringAsciiCase(a, AllowScreenCaptureSwitch); });
}

} // namespace quorix
