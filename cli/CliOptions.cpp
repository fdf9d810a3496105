#include "cli/CliOptions.h"

#include "app/About.h"
#include "cli/CliRun.h"
#include "cli/SettingsSource.h"
#include "generator/RuleRanges.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/PathText.h"
#include "platform/portable/Utf8.h"
#include "settings/SettingsFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>

namespace quorix {
namespace {

constexpr char ProgramName[] = "quorix-cli";
constexpr std::int64_t LargestCount = std::numeric_limits<std::int64_t>::max();

// What each option takes, as the help and the error messages say it.
const std::string CountTakes = "a whole number, 1 or more";
const std::string LengthTakes = "a whole number from " + std::to_string(MinLength) + " to the rules' limit (at most " +
                                std::to_string(MaxLength) + ")";
const std::string ClassesTakes =
    "the letters d (digits), u (capital letters), l (lowercase letters) and s (special characters), e.g. dul";
// What a password character is, and what is left out (IsPasswordCharacter): the help says it, and so does the message
// that refuses a character of the special set, in --special and in a settings file.
const std::string LeftOut =
    "a password character shows as itself; left out (Unicode 15.0) are controls (line breaks, tabs, escape), format "
    "characters (bidirectional controls, zero-width characters), line and paragraph separators, lone surrogates, "
    "characters that show nothing (variation selectors, Hangul fillers, Mongolian selectors, the combining grapheme "
    "joiner), characters that join or change their neighbour (combining marks, emoji skin-tone modifiers, regional "
    "indicators, the zero-width joiner, prepended and spacing marks, conjoining Hangul jamo; whole Hangul syllables "
    "stay), every space but U+0020 (no-break and typographic spaces) and unassigned code points";
const std::string SpecialTakes = "at least one character (UTF-8); " + LeftOut;
const std::string MaxEqualTakes =
    std::to_string(MaxEqualRange.Min) + " to " + std::to_string(MaxEqualRange.Max) + ", or -1 for no limit";
const std::string MaxEqualCounts =
    "uses of one position of the pool at most (default " + std::to_string(PasswordRules().MaxEqual) +
    "; every character of the classes and of --special is one position, so a character listed twice, in --special "
    "or in --special and a class, may appear twice as often)";
const std::string MaxSequenceTakes =
    std::to_string(MaxSequenceRange.Min) + " to " + std::to_string(MaxSequenceRange.Max) + ", or -1 for no limit";
const std::string MinBitsTakes = "a whole number from 0 to " + std::to_string(LargestMinBits);

// The option values as given; empty when the option is absent.
struct OptionTexts {
    std::string Count;
    std::string Length;
    std::string Classes;
    std::string Special;
    std::string MaxEqual;
    std::string MaxSequence;
    std::string SettingsFile;
    std::string MinBits;
    bool Strength = false;
    bool Required = false;
    bool Allowed = false;
};

// Decimal digits with an optional "-", nothing else, within 64 bits. outOfRange tells a number too large for them.
std::optional<std::int64_t> WholeNumber(const std::string& text, bool* outOfRange = nullptr) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (outOfRange) {
        *outOfRange = !text.empty() && at == end && error == std::errc::result_out_of_range;
    }
    if (text.empty() || at != end || error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> ClassBits(const std::string& letters) {
    std::int64_t bits = 0;
    for (char letter : letters) {
        const std::size_t at = std::string_view("duls").find(letter);
        if (at == std::string_view::npos) {
            return std::nullopt;
        }
        const std::int64_t classOfLetter[] = {ClassDigits, ClassUpper, ClassLower, ClassSpecial};
        bits |= classOfLetter[at];
    }
    return letters.empty() ? std::nullopt : std::optional(bits);
}

bool ValidUtf8(const std::string& text) {
    return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

// CLI11 reports a failed check as "<option>: <the text returned here>".
CLI::Validator NumberCheck(std::int64_t low, std::int64_t high, bool noLimit, const std::string& takes) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            bool outOfRange = false;
            const std::optional<std::int64_t> value = WholeNumber(text, &outOfRange);
            if (!value && !outOfRange) {
                return "'" + text + "' is not a whole number; it takes " + takes;
            }
            if (outOfRange || ((*value < low || *value > high) && !(noLimit && *value == NoLimit))) {
                return text + " is out of range; it takes " + takes;
            }
            return "";
        },
        "", "number");
}

std::string RefusedCharacterProblem(char32_t refused) {
    return "holds " + CodePointName(refused) + ", which no password may hold: " + LeftOut;
}

// The problem with a special set that holds a character no password may hold, naming it by its code; empty when it
// holds none.
std::string RefusedCharacterProblem(std::u16string_view special) {
    const std::optional<char32_t> refused = FirstRefusedCharacter(special);
    return refused ? RefusedCharacterProblem(*refused) : "";
}

// A broken special set of a settings file, with its key and where it lies in the file.
std::string SpecialSetFaultProblem(const SpecialSetFault& fault) {
    const std::string where = "'" + Utf16ToUtf8(SpecialCharactersKey) + "' in [Password], at byte offset " +
                              std::to_string(fault.FileOffset) + " of the file, ";
    if (!fault.Character) {
        return where + "is not UTF-8; it takes " + SpecialTakes;
    }
    return where + RefusedCharacterProblem(*fault.Character);
}

// The first lone surrogate of an argument, as the Windows entry point passes one on: its value in the three-byte
// form (ED A0..BF 80..BF) that UTF-8 leaves out. A POSIX shell can pass the same bytes.
std::optional<char32_t> EncodedSurrogate(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const auto third = static_cast<unsigned char>(text[i + 2]);
        if (lead == 0xED && second >= 0xA0 && second <= 0xBF && (third & 0xC0) == 0x80) {
            return 0xD000 | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        }
    }
    return std::nullopt;
}

CLI::Validator SpecialCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (const std::optional<char32_t> half = EncodedSurrogate(text)) {
                return RefusedCharacterProblem(*half);
            }
            if (text.empty() || !ValidUtf8(text)) {
                return "'" + text + "' is not accepted; it takes " + SpecialTakes;
            }
            return RefusedCharacterProblem(Utf8ToUtf16(text));
        },
        "", "text");
}

CLI::Validator TextCheck(bool (*valid)(const std::string&), const std::string& takes) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            return valid(text) ? "" : "'" + text + "' is not accepted; it takes " + takes;
        },
        "", "text");
}

std::string Described(const std::string& what, const std::string& takes) {
    return what + ": " + takes;
}

void AddOptions(CLI::App& app, OptionTexts& texts) {
    const PasswordRules defaults;
    app.add_option("-n,--count", texts.Count, Described("how many passwords, one per line (default 1)", CountTakes))
        ->type_name("N")
        ->check(NumberCheck(1, LargestCount, false, CountTakes));
    app.add_option("-l,--length", texts.Length,
                   Described("characters per password (default " + std::to_string(defaults.Length) + ")", LengthTakes))
        ->type_name("N")
        ->check(NumberCheck(MinLength, MaxLength, false, LengthTakes));
    // The two exclude each other; ParseCommandLine says so itself, and the help has no "Excludes:" on their lines.
    app.add_flag("--required", texts.Required, "every selected class occurs at least once (the default)");
    app.add_flag("--allowed", texts.Allowed, "characters are only drawn from the classes");
    app.add_option("--classes", texts.Classes, Described("the classes taking part (default dusl)", ClassesTakes))
        ->type_name("LETTERS")
        ->check(TextCheck([](const std::string& s) { return ClassBits(s).has_value(); }, ClassesTakes));
    app.add_option(
           "--special", texts.Special,
           Described("the special characters (default " + Utf16ToUtf8(defaults.SpecialCharacters) + ")", SpecialTakes))
        ->type_name("TEXT")
        ->check(SpecialCheck());
    app.add_option("--max-equal", texts.MaxEqual, Described(MaxEqualCounts, MaxEqualTakes))
        ->type_name("N")
        ->check(NumberCheck(MaxEqualRange.Min, MaxEqualRange.Max, true, MaxEqualTakes));
    app.add_option("--max-sequence", texts.MaxSequence,
                   Described("consecutive steps (as in abcd or 4321) in one run at most (default " +
                                 std::to_string(defaults.MaxSequence) + ")",
                             MaxSequenceTakes))
        ->type_name("N")
        ->check(NumberCheck(MaxSequenceRange.Min, MaxSequenceRange.Max, true, MaxSequenceTakes));
    app.add_option(
           "--settings", texts.SettingsFile,
           "a Quorix settings file (Quorix.ini; UTF-8, UTF-16 with its byte-order mark, or ISO-8859-1, as Quorix "
           "reads it) whose rules are used as they are; options override single values")
        ->type_name("FILE")
        ->check(TextCheck([](const std::string& s) { return !s.empty(); }, "the path of a file"));
    app.add_flag("--strength", texts.Strength,
                 "write no password but the strength of the final rules: a proven lower bound on the min-entropy "
                 "(each guess of someone who knows the rules succeeds with a chance of at most 2^-bits), the Shannon "
                 "entropy (exact, or a range) and the naive figure (length x log2 of the characters to choose from); "
                 "lower bounds rounded down, upper bounds up. Exit status 1 when the rules cannot make a password");
    app.add_option("--min-bits", texts.MinBits,
                   Described("rules whose min-entropy bound is below this make no password (exit status 1); 0 allows "
                             "any rules (default " +
                                 std::to_string(DefaultMinBits) + "; --strength ignores it)",
                             MinBitsTakes))
        ->type_name("N")
        ->check(NumberCheck(0, LargestMinBits, false, MinBitsTakes));
    app.set_version_flag("--version", std::string(ProgramName) + " " QUORIX_VERSION_TEXT);
    // A value given twice is not taken last or first: ParseCommandLine refuses it and says so. Arguments that are
    // no option are collected too, so that the message lists them in the order given.
    for (CLI::Option* option : app.get_options()) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    app.allow_extras();
    app.footer(
        "Exit status: 0 passwords written, 1 the rules cannot make a password, 2 bad arguments or settings "
        "file,\n3 the system's random generator failed, 4 standard output cannot be written (or out of memory).");
}

CliParse Problem(int status, const std::string& message) {
    CliParse parse;
    parse.Status = status;
    parse.Message = std::string(ProgramName) + ": " + message;
    return parse;
}

std::string SeeHelp() {
    return std::string(" (see ") + ProgramName + " --help)";
}

// What the command line holds that the options do not allow: arguments that are no option (in the order given),
// an option given more than once, or both modes. Empty when there is none.
std::string CommandLineProblem(const CLI::App& app, const OptionTexts& texts) {
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        std::string listed;
        for (const std::string& extra : extras) {
            listed += (listed.empty() ? "" : " ") + extra;
        }
        return (extras.size() == 1 ? "this argument is not expected: " : "these arguments are not expected: ") + listed;
    }
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 1) {
            return option->get_name() + " is given " + std::to_string(option->count()) + " times; give it once";
        }
    }
    if (texts.Required && texts.Allowed) {
        return "--required and --allowed exclude each other; give one of them";
    }
    return "";
}

// The rules of the settings file (or the defaults) as the window would show them, with the options applied.
void ApplyOptions(const OptionTexts& texts, PasswordRules& rules) {
    FitRulesToWindowRanges(rules);
    if (texts.Required || texts.Allowed) {
        rules.Option = texts.Required ? OptionRequired : OptionAllowed;
    }
    if (!texts.Classes.empty()) {
        rules.CharacterClasses = *ClassBits(texts.Classes);
    }
    if (!texts.Special.empty()) {
        rules.SpecialCharacters = Utf8ToUtf16(texts.Special);
    }
    if (!texts.MaxEqual.empty()) {
        rules.MaxEqual = *WholeNumber(texts.MaxEqual);
    }
    if (!texts.MaxSequence.empty()) {
        rules.MaxSequence = *WholeNumber(texts.MaxSequence);
    }
}

// The length within the limit of the rules: a given --length must fit; a length from the file or the default is
// lowered to the limit, as the window lowers it.
CliParse SettleLength(const OptionTexts& texts, CliParse parse) {
    PasswordRules& rules = parse.Request.Rules;
    const std::int64_t limit = ComputeLengthLimit(parse.Request.Pool.size(), rules.MaxEqual);
    std::string why = "these rules allow at most " + std::to_string(limit) + " characters";
    if (limit < MaxLength) {
        why += " (" + std::to_string(parse.Request.Pool.size()) + " to choose from, at most " +
               std::to_string(rules.MaxEqual) + " uses of each)";
    }
    if (!texts.Length.empty()) {
        rules.Length = *WholeNumber(texts.Length);
        if (rules.Length > limit) {
            return Problem(ExitBadInput, "--length: " + texts.Length + " is above the limit; " + why);
        }
        return parse;
    }
    rules.Length = std::min(rules.Length, limit);
    if (rules.Length < MinLength) {
        return Problem(ExitImpossible, why + ", fewer than the shortest password of " + std::to_string(MinLength));
    }
    return parse;
}

// Help and version stand alone: anything else given with them is refused, as every option refuses what it does not
// take. names: the option's names; the message uses the one the command line gives and lists the other arguments
// in the order given.
CliParse AloneProblem(const std::vector<std::string>& args, std::initializer_list<const char*> names) {
    std::string called = *names.begin();
    std::string others;
    bool named = false;
    for (const std::string& arg : args) {
        const bool isCalled = std::find(names.begin(), names.end(), arg) != names.end();
        if (isCalled && !named) {
            called = arg;
            named = true;
        } else {
            others += (others.empty() ? "" : " ") + arg;
        }
    }
    return Problem(ExitBadInput, called + " takes no other argument; give it alone (given with: " + others + ")");
}

// A settings path that names a device of Windows rather than a file: Windows opens the device for it in every
// folder. Empty when it names none.
std::string DeviceProblem(const std::string& path) {
    const std::u16string device = DeviceNameIn(Utf8ToUtf16(path));
    if (device.empty()) {
        return "";
    }
    if (IsPathSeparator(device.front())) { // "\\.\COM1": the path is the device's
        return "--settings: '" + path + "' is the path of a device, not of a file";
    }
    return "--settings: '" + path + "' names the device " + Utf16ToUtf8(device) +
           ", not a file (Windows keeps that name for the device in every folder and with any extension)";
}

} // namespace

CliParse ParseCommandLine(const std::vector<std::string>& args) {
    CLI::App app("Makes random passwords with the rules of Quorix and writes them to standard output, one per line "
                 "(UTF-8).",
                 ProgramName);
    OptionTexts texts;
    AddOptions(app, texts);
    std::vector<std::string> reversed(args.rbegin(), args.rend()); // CLI11 takes the arguments last first
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        if (args.size() != 1) {
            return AloneProblem(args, {"--help", "-h"});
        }
        CliParse parse;
        parse.Output = app.help();
        return parse;
    } catch (const CLI::CallForVersion& version) {
        if (args.size() != 1) {
            return AloneProblem(args, {"--version"});
        }
        CliParse parse;
        parse.Output = std::string(version.what()) + "\n";
        return parse;
    } catch (const CLI::ParseError& error) {
        return Problem(ExitBadInput, std::string(error.what()) + SeeHelp());
    }
    if (const std::string problem = CommandLineProblem(app, texts); !problem.empty()) {
        return Problem(ExitBadInput, problem + SeeHelp());
    }

    Settings settings;
    if (!texts.SettingsFile.empty()) {
        if (const std::string device = DeviceProblem(texts.SettingsFile); !device.empty()) {
            return Problem(ExitBadInput, device);
        }
        SettingsSource source = ReadSettingsSource(texts.SettingsFile);
        if (source.SpecialFault) {
            return Problem(ExitBadInput,
                           "--settings: '" + texts.SettingsFile + "': " + SpecialSetFaultProblem(*source.SpecialFault));
        }
        if (!source.Read) {
            return Problem(ExitBadInput, "--settings: '" + texts.SettingsFile + "' " + source.Problem);
        }
        settings = source.Values;
    }
    CliParse parse;
    parse.Request.Count = texts.Count.empty() ? 1 : *WholeNumber(texts.Count);
    parse.Request.Strength = texts.Strength;
    parse.Request.MinBits = texts.MinBits.empty() ? DefaultMinBits : *WholeNumber(texts.MinBits);
    parse.Request.Rules = settings.Rules;
    ApplyOptions(texts, parse.Request.Rules);
    parse.Request.Pool = PreparedPool(parse.Request.Rules);
    return SettleLength(texts, std::move(parse));
}

} // namespace quorix
