#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "generator/Generator.h"
#include "generator/Passphrase.h"
#include "generator/Strength.h"
#include "platform/portable/Utf8.h"
#include "platform/portable/Wipe.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace quorix {
namespace {

// Passwords collected for standard output. The buffer never grows past its first allocation, so no copy of a
// password is left behind in freed memory, and it is wiped after every write and at the end.
struct OutputBuffer {
    std::vector<char> Bytes;

    OutputBuffer() { Bytes.reserve(OutputBufferSize); }
    ~OutputBuffer() { Wipe(Bytes); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    bool Fits(std::size_t size) const { return Bytes.size() + size <= Bytes.capacity(); }
    // The password in UTF-8 and a line feed, converted in place; Fits(3 * password.size() + 1) must hold, so
    // the buffer does not move and no other copy of the password is made.
    void AppendLine(std::u16string_view password) {
        const std::size_t start = Bytes.size();
        Bytes.resize(start + Utf8Length(password));
        WriteUtf8(password, Bytes.data() + start);
        Bytes.push_back('\n');
    }
    WriteResult WriteTo(WriteFunction write) {
        const WriteResult result = Bytes.empty() ? WriteResult::Written : write(Bytes.data(), Bytes.size());
        WipeBytes(Bytes.data(), Bytes.size());
        Bytes.clear();
        return result;
    }
};

int Report(const CliStreams& streams, int status, const std::string& message) {
    const std::string line = "quorix-cli: " + message + "\n";
    streams.Err(line.data(), line.size());
    return status;
}

int WriteFailure(const CliStreams& streams) {
    return Report(streams, ExitSystemFailure, "standard output cannot be written");
}

int Failed(const CliStreams& streams, GenerationStatus status, bool passphrase = false) {
    if (status == GenerationStatus::RandomFailure) {
        return Report(streams, ExitRandomFailure,
                      "the system's random generator failed; no further password was written");
    }
    if (passphrase) {
        return Report(streams, ExitImpossible,
                      "these rules cannot make a passphrase: the word list's words cannot take a capital letter, or "
                      "every special character is in the separator (try other --classes, --special or --separator)");
    }
    return Report(streams, ExitImpossible,
                  "these rules cannot make a password: too few characters to choose from, or runs of consecutive "
                  "characters that cannot be avoided (try more --classes, a higher --max-equal or --max-sequence)");
}

int WritePasswords(const CliRequest& request, const CliStreams& streams, RandomSource& random) {
    OutputBuffer buffer;
    // The shape of the passphrases is made once: it looks at every word of the list.
    const PassphraseShape shape =
        request.Rules.Passphrase ? PassphraseShapeOf(request.Rules, request.Words) : PassphraseShape{};
    for (std::int64_t i = 0; i < request.Count; ++i) {
        GeneratedPassword password = request.Rules.Passphrase
                                         ? GeneratePassphrase(shape, request.Words, random)
                                         : GeneratePassword(request.Rules.Option, request.Rules, request.Pool, random);
        if (password.Status != GenerationStatus::Generated) {
            // what is still in the buffer is wiped, not written
            return Failed(streams, password.Status, request.Rules.Passphrase);
        }
        const std::size_t needed = 3 * password.Text.size() + 1;
        WriteResult result = buffer.Fits(needed) ? WriteResult::Written : buffer.WriteTo(streams.Out);
        if (result == WriteResult::Written) {
            buffer.AppendLine(password.Text);
        }
        Wipe(password.Text);
        if (result == WriteResult::Closed) {
            return ExitOk;
        }
        if (result == WriteResult::Failed) {
            return WriteFailure(streams);
        }
    }
    const WriteResult result = buffer.WriteTo(streams.Out);
    return result == WriteResult::Failed ? WriteFailure(streams) : ExitOk;
}

// A figure in bits with two decimals: a lower bound rounded down, an upper bound rounded up.
std::string Bits(double bits, bool roundUp) {
    const double hundredths = roundUp ? std::ceil(bits * 100) : std::floor(bits * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", hundredths / 100);
    return text;
}

int WriteStrength(const StrengthFigure& figure, const CliStreams& streams) {
    std::string text = "min-entropy: at least " + Bits(figure.MinEntropyBits, false) + " bits\n";
    text += "Shannon entropy: " + Bits(figure.ShannonLowBits, false);
    if (!figure.ShannonExact) {
        text += " to " + Bits(figure.ShannonHighBits, true);
    }
    text += " bits\nnaive: " + Bits(figure.NaiveBits, false) + " bits\n";
    if (figure.Kind == StrengthKind::Rough) {
        text += "rough: the special set repeats or overlaps characters\n";
    }
    return streams.Out(text.data(), text.size()) == WriteResult::Failed ? WriteFailure(streams) : ExitOk;
}

// --strength writes the figures; otherwise rules whose min-entropy bound is below --min-bits make no password.
// Rules that cannot make any password go on to the generator, which says so. -1: go on and make the passwords.
int CheckStrength(const CliRequest& request, const CliStreams& streams) {
    if (!request.Strength && request.MinBits == 0) {
        return -1;
    }
    const StrengthFigure figure =
        request.Rules.Passphrase ? ComputeStrength(request.Rules, request.Words) : ComputeStrength(request.Rules);
    if (figure.Kind == StrengthKind::NoPassword) {
        return request.Strength ? Failed(streams, GenerationStatus::Impossible, request.Rules.Passphrase) : -1;
    }
    if (request.Strength) {
        return WriteStrength(figure, streams);
    }
    if (figure.MinEntropyBits < static_cast<double>(request.MinBits)) {
        return Report(streams, ExitImpossible,
                      "these rules give a min-entropy of at least " + Bits(figure.MinEntropyBits, false) +
                          " bits, below --min-bits " + std::to_string(request.MinBits) +
                          " (--min-bits lowers the floor; 0 allows any rules)");
    }
    return -1;
}

} // namespace

int RunCli(const std::vector<std::string>& args, const CliStreams& streams, RandomSource& random) {
    const CliParse parse = ParseCommandLine(args);
    if (parse.Status != ExitOk) {
        const std::string line = parse.Message + "\n";
        streams.Err(line.data(), line.size());
        return parse.Status;
    }
    if (!parse.Notes.empty()) {
        streams.Err(parse.Notes.data(), parse.Notes.size());
    }
    if (!parse.Output.empty() || !parse.Notes.empty()) {
        if (parse.Output.empty()) {
            return ExitOk;
        }
        return streams.Out(parse.Output.data(), parse.Output.size()) == WriteResult::Failed ? WriteFailure(streams)
                                                                                            : ExitOk;
    }
    // One block of random bytes serves the passwords of the run; what is left of it would be the next passwords of
    // this process, so it is wiped when the run ends, whichever way it ends.
    struct WipeBlockAtEnd {
        RandomSource& Random;
        ~WipeBlockAtEnd() { Random.WipeBlock(); }
    } wipeBlock{random};
    if (const int status = CheckStrength(parse.Request, streams); status >= 0) {
        return status;
    }
    return WritePasswords(parse.Request, streams, random);
}

int RunCliProcess(const std::vector<std::string>& args, const CliStreams& streams) {
    try {
        return RunCli(args, streams, ProcessRandomSource());
    } catch (const std::exception& e) {
        return Report(streams, ExitSystemFailure, e.what());
    }
}

} // namespace quorix
