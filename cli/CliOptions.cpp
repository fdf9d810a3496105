/*
 * Turns the arguments of quorix-cli into a CliParse: a request to make passwords or report their
 * strength, a ready text (help, version, the word lists), or a message with an exit status.
 * AddOptions binds every option to a text field of OptionTexts and gives it a validator, so a
 * malformed value fails inside app.parse; the code after the parse can therefore convert the texts
 * without checking them again. ParseCommandLine then runs in a fixed order: CommandLineProblem,
 * the settings file, ApplyOptions laid over the file's rules, the prepared pool, and then
 * SettleLength for character passwords or LoadWordList for passphrases.
 */
#include "cli/CliOptions.h"

#include "app/About.h"
#include "app/portable/WordLists.h"
#include "cli/CliRun.h"
#include "cli/SettingsSource.h"
#include "generator/Passphrase.h"
#include "generator/RuleRanges.h"
#include "i18n/Plurals.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/PathText.h"
#include "platform/portable/Utf8.h"
#include "platform/system/TextCase.h"
#include "settings/SettingsFile.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <optional>

namespace quorix {
namespace {

// Starts every message that Problem and ListWordLists build, and is the program name in the help
// and version texts.
constexpr char ProgramName[] = "quorix-cli";
// --count takes any count that fits in 64 bits; a larger one is reported as out of range, through
// the outOfRange flag of WholeNumber.
constexpr std::int64_t LargestCount = std::numeric_limits<std::int64_t>::max();

// What each option takes, as the help and the error messages say it.
const std::string CountTakes = "a whole number, 1 or more";
// The validator checks only MinLength..MaxLength; the limit of the rules themselves depends on the
// pool and on MaxEqual and is applied later, in SettleLength.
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
// Shared by the help line and by the refusal messages of --special, so that both describe the same
// accepted characters.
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
const std::string WordsTakes =
    "a whole number from " + std::to_string(WordsRange.Min) + " to " + std::to_string(WordsRange.Max);
const std::string SeparatorTakes =
    "1 to " + std::to_string(MaxSeparatorLength) + " password characters (UTF-8); " + LeftOut;
// The path rule described here is the one IsWordListPath applies, so the help and the code decide
// the same way.
const std::string WordListTakes = "the name of a list of --list-word-lists, or the path of a list file (a path holds "
                                  "a / or \\ or ends in .txt): UTF-8, one word a line, at least " +
                                  std::to_string(MinWordListWords) + " words of letters, each at most " +
                                  std::to_string(MaxWordLength) + " long, at most 1 MiB";

// The option values as given; empty when the option is absent.
struct OptionTexts {
    // Text rather than number fields, so that an empty string can mean the option was not given;
    // the numbers are converted only after their validators have passed.
    std::string Count;
    std::string Length;
    std::string Classes;
    std::string Special;
    std::string MaxEqual;
    std::string MaxSequence;
    std::string SettingsFile;
    std::string MinBits;
    std::string Words;
    std::string Separator;
    std::string WordList;
    bool ListWordLists = false;
    bool Strength = false;
    bool Required = false;
    bool Allowed = false;
};

// Decimal digits with an optional "-", nothing else, within 64 bits. outOfRange tells a number too large for them.
std::optional<std::int64_t> WholeNumber(const std::string& text, bool* outOfRange = nullptr) {
    // std::from_chars takes no leading '+' and skips no spaces, so "+5", " 5" and "5x" all give
    // nullopt; "5x" because parsing stops at 'x' and at is not end.
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // Set only when every character was part of the number and the value was still too large, e.g.
    // "99999999999999999999"; "abc" leaves it false, which lets NumberCheck say "not a whole
    // number" rather than "out of range".
    if (outOfRange) {
        *outOfRange = !text.empty() && at == end && error == std::errc::result_out_of_range;
    }
    if (text.empty() || at != end || error != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// Each letter ORs in its class. Repeats do no harm ("dd" is digits alone), while an uppercase
// letter, any other character or the empty text gives nullopt. Example: "dul" gives ClassDigits |
// ClassUpper | ClassLower.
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

// The text counts as UTF-8 only when converting it to UTF-16 and back returns exactly the same
// bytes.
bool ValidUtf8(const std::string& text) {
    return Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

// CLI11 reports a failed check as "<option>: <the text returned here>".
CLI::Validator NumberCheck(std::int64_t low, std::int64_t high, bool noLimit, const std::string& takes) {
    // CLI11 accepts the value when the lambda returns an empty string. With noLimit, NoLimit may
    // lie outside low..high. Example: --count 0 parses as 0, which is below low 1, so the message
    // is "0 is out of range; it takes a whole number, 1 or more".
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
    // The code of the first refused character is given in the message, because such characters
    // often cannot be seen when printed.
    const std::optional<char32_t> refused = FirstRefusedCharacter(special);
    return refused ? RefusedCharacterProblem(*refused) : "";
}

// A broken special set of a settings file, with its key and where it lies in the file.
std::string SpecialSetFaultProblem(const SpecialSetFault& fault) {
    // FileOffset counts bytes into the file, so a non-UTF-8 byte can be located even though it
    // cannot be shown.
    const std::string where = "'" + Utf16ToUtf8(SpecialCharactersKey) + "' in [Password], at byte offset " +
                              std::to_string(fault.FileOffset) + " of the file, ";
    // No Character means the bytes did not decode; a Character means they decoded to a character
    // that is refused.
    if (!fault.Character) {
        return where + "is not UTF-8; it takes " + SpecialTakes;
    }
    return where + RefusedCharacterProblem(*fault.Character);
}

// The first lone surrogate of an argument, as the Windows entry point passes one on: its value in the three-byte
// form (ED A0..BF 80..BF) that UTF-8 leaves out. A POSIX shell can pass the same bytes.
std::optional<char32_t> EncodedSurrogate(const std::string& text) {
    // The bound i + 2 < size keeps all three bytes inside the text; a text shorter than three
    // bytes yields nullopt.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const auto third = static_cast<unsigned char>(text[i + 2]);
        // ED A0..BF holds exactly U+D800..U+DFFF in the three-byte form. Example: ED A0 80 gives
        // 0xD000 | (0x20 << 6) | 0 = 0xD800, and ED BF BF gives 0xDFFF.
        if (lead == 0xED && second >= 0xA0 && second <= 0xBF && (third & 0xC0) == 0x80) {
            return 0xD000 | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        }
    }
    return std::nullopt;
}

// The surrogate test comes first: those bytes would also fail ValidUtf8 and get only the generic
// message, whereas this way the message names the surrogate by its code.
CLI::Validator SpecialCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (const std::optional<char32_t> half = EncodedSurrogate(text)) {
                return RefusedCharacterProblem(*half);
            }
            // The empty value is refused here because ApplyOptions reads an empty texts.Special as
            // "option not given" and would otherwise drop it without a word.
            if (text.empty() || !ValidUtf8(text)) {
                return "'" + text + "' is not accepted; it takes " + SpecialTakes;
            }
            // An empty result, which means no character is refused, lets the value through.
            return RefusedCharacterProblem(Utf8ToUtf16(text));
        },
        "", "text");
}

// When the text decodes but IsSeparatorText refuses it, a message naming a refused character is
// preferred; only if the text has no refused character does the generic message with
// SeparatorTakes appear.
CLI::Validator SeparatorCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (const std::optional<char32_t> half = EncodedSurrogate(text)) {
                return RefusedCharacterProblem(*half);
            }
            if (!ValidUtf8(text) || !IsSeparatorText(Utf8ToUtf16(text))) {
                const std::string refused = ValidUtf8(text) ? RefusedCharacterProblem(Utf8ToUtf16(text)) : "";
                return refused.empty() ? "'" + text + "' is not accepted; it takes " + SeparatorTakes : refused;
            }
            return "";
        },
        "", "text");
}

// For options whose test is a plain predicate; the value is quoted in the message because it
// failed as text, not as a number.
CLI::Validator TextCheck(bool (*valid)(const std::string&), const std::string& takes) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            return valid(text) ? "" : "'" + text + "' is not accepted; it takes " + takes;
        },
        "", "text");
}

// Forms each help line as "<what it does>: <what it takes>", the same takes text that the
// validators use in their messages.
std::string Described(const std::string& what, const std::string& takes) {
    return what + ": " + takes;
}

// Every option writes to a field of texts, so texts has to outlive app.parse. The validators run
// during that parse.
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
    // Together with --required, this only sets rules.Option in ApplyOptions; left out, the
    // settings file's choice is kept.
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
    // Only an empty path is refused here; whether the file exists and can be read is checked after
    // the parse, by ReadSettingsSource.
    app.add_option(
           "--settings", texts.SettingsFile,
           "a Quorix settings file (Quorix.ini; UTF-8, UTF-16 with its byte-order mark, or ISO-8859-1, as Quorix "
           "reads it) whose rules are used as they are; options override single values")
        ->type_name("FILE")
        ->check(TextCheck([](const std::string& s) { return !s.empty(); }, "the path of a file"));
    app.add_option("--words", texts.Words,
                   Described("make passphrases of this many words, drawn from a word list, instead of passwords of "
                             "characters (default " +
                                 std::to_string(DefaultWords) +
                                 " when a settings file turns word mode on); with --required each class of --classes "
                                 "that the list's words do not give is added once: a capital first letter to one "
                                 "word, one digit and one special character after a word",
                             WordsTakes))
        ->type_name("N")
        ->check(NumberCheck(WordsRange.Min, WordsRange.Max, false, WordsTakes));
    app.add_option("--separator", texts.Separator,
                   Described("what joins the words of a passphrase (default " + Utf16ToUtf8(DefaultSeparator) + ")",
                             SeparatorTakes))
        ->type_name("TEXT")
        ->check(SeparatorCheck());
    app.add_option("--word-list", texts.WordList,
                   Described("the word list of passphrases (default: the list of the settings file, else the list of "
                             "its language, else English)",
                             WordListTakes))
        ->type_name("NAME|FILE")
        ->check(TextCheck([](const std::string& s) { return !s.empty(); }, WordListTakes));
    // A flag with no value. ParseCommandLine accepts it only as the single argument.
    app.add_flag("--list-word-lists", texts.ListWordLists,
                 "write the word lists found beside quorix-cli (wordlists/), one a line: name, number of words and "
                 "path, separated by tabs; each list that is not offered is named on standard error with the reason");
    app.add_flag(
        "--strength", texts.Strength,
        "write no password but the strength of the final rules: a proven lower bound on the min-entropy "
        "(each guess of someone who knows the rules succeeds with a chance of at most 2^-bits), the Shannon "
        "entropy (exact, or a range) and the naive figure (length x log2 of the characters to choose from; for "
        "passphrases log2 of the number of choices); "
        "lower bounds rounded down, upper bounds up. Exit status 1 when the rules cannot make a password");
    // 0 is within range and, as the description says, lets any rules through.
    app.add_option("--min-bits", texts.MinBits,
                   Described("rules whose min-entropy bound is below this make no password (exit status 1); 0 allows "
                             "any rules (default " +
                                 std::to_string(DefaultMinBits) + "; --strength ignores it)",
                             MinBitsTakes))
        ->type_name("N")
        ->check(NumberCheck(0, LargestMinBits, false, MinBitsTakes));
    // CLI11 raises CallForVersion carrying this text, and ParseCommandLine prints it.
    app.set_version_flag("--version", std::string(ProgramName) + " " QUORIX_VERSION_TEXT);
    // A value given twice is not taken last or first: ParseCommandLine refuses it and says so. Arguments that are
    // no option are collected too, so that the message lists them in the order given.
    for (CLI::Option* option : app.get_options()) {
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    app.allow_extras();
    // These statuses are the values that Problem and the caller return; ExitBadInput matches
    // status 2.
    app.footer(
        "Exit status: 0 passwords written, 1 the rules cannot make a password, 2 bad arguments or settings "
        "file,\n3 the system's random generator failed, 4 standard output cannot be written (or out of memory).");
}

// Returns a CliParse whose Request is left at its defaults; callers only read Status and Message.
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
    // The checks come in a fixed order (stray arguments, then repeated options, then --required
    // with --allowed, then character options with --words), and only the first problem found is
    // reported.
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        std::string listed;
        for (const std::string& extra : extras) {
            listed += (listed.empty() ? "" : " ") + extra;
        }
        return (extras.size() == 1 ? "this argument is not expected: " : "these arguments are not expected: ") + listed;
    }
    for (const CLI::Option* option : app.get_options()) {
        // count() counts every time the option appears, which TakeLast lets through the parse, so
        // a repeat is reported here and not by CLI11.
        if (option->count() > 1) {
            return option->get_name() + " is given " + std::to_string(option->count()) + " times; give it once";
        }
    }
    if (texts.Required && texts.Allowed) {
        return "--required and --allowed exclude each other; give one of them";
    }
    // Only the three options that shape character passwords clash with --words; --classes and
    // --special still count in word mode, because --required adds characters of those classes.
    if (!texts.Words.empty()) {
        for (const auto& [given, name] :
             {std::pair{&texts.Length, "--length"}, std::pair{&texts.MaxEqual, "--max-equal"},
              std::pair{&texts.MaxSequence, "--max-sequence"}}) {
            if (!given->empty()) {
                return std::string(name) + " does not apply to passphrases (--words); give one of them";
            }
        }
    }
    return "";
}

// The rules of the settings file (or the defaults) as the window would show them, with the options applied.
void ApplyOptions(const OptionTexts& texts, PasswordRules& rules) {
    // The file's values are brought into the window's ranges before the options replace them;
    // option values were already range-checked by their validators.
    FitRulesToWindowRanges(rules);
    // Both flags together were already refused in CommandLineProblem, so at most one of them is
    // true here.
    if (texts.Required || texts.Allowed) {
        rules.Option = texts.Required ? OptionRequired : OptionAllowed;
    }
    if (!texts.Classes.empty()) {
        // ClassBits has a value here, because the --classes validator refused every text for which
        // it has none.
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
    // Word mode: --words turns it on; an option of character passwords turns a settings file's mode off.
    if (!texts.Words.empty()) {
        rules.Passphrase = true;
        rules.Words = *WholeNumber(texts.Words);
    } else if (!texts.Length.empty() || !texts.MaxEqual.empty() || !texts.MaxSequence.empty()) {
        rules.Passphrase = false;
    }
    // The separator is set even outside word mode; ParseCommandLine then refuses --separator
    // without --words before the rules are used.
    if (!texts.Separator.empty()) {
        rules.Separator = Utf8ToUtf16(texts.Separator);
    }
}

// A count with its noun in the English form for it: "1 character", "2 characters".
std::string Counted(std::int64_t count, const char* one, const char* other) {
    // A number's digits are ASCII, so copying them byte by byte gives its UTF-16 form for the
    // plural rule.
    const std::string number = std::to_string(count);
    const bool single =
        PluralCategoryOf(PluralRule::English, std::u16string(number.begin(), number.end())) == PluralCategory::One;
    return number + " " + (single ? one : other);
}

// The length within the limit of the rules: a given --length must fit; a length from the file or the default is
// lowered to the limit, as the window lowers it.
CliParse SettleLength(const OptionTexts& texts, CliParse parse) {
    // parse was passed by value, so setting the length through this reference changes the copy
    // that is returned.
    PasswordRules& rules = parse.Request.Rules;
    // The longest password that the pool size and MaxEqual together allow; it never exceeds
    // MaxLength.
    const std::int64_t limit = ComputeLengthLimit(parse.Request.Pool.size(), rules.MaxEqual);
    std::string why = "these rules allow at most " + Counted(limit, "character", "characters");
    // Pool size and uses per character are mentioned only when they lower the limit below
    // MaxLength, because only then do they explain it.
    if (limit < MaxLength) {
        why += " (" + std::to_string(parse.Request.Pool.size()) + " to choose from, at most " +
               Counted(rules.MaxEqual, "use", "uses") + " of each)";
    }
    // A --length the user gave is never lowered; if it is above the limit, the command fails with
    // ExitBadInput.
    if (!texts.Length.empty()) {
        rules.Length = *WholeNumber(texts.Length);
        if (rules.Length > limit) {
            return Problem(ExitBadInput, "--length: " + texts.Length + " is above the limit; " + why);
        }
        return parse;
    }
    // A length from the file or the defaults is lowered to the limit. If the limit itself is below
    // MinLength, the rules cannot make any password, which is reported as ExitImpossible and not
    // as bad input.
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
    // called begins as the first name, for the case where no argument matches a name exactly.
    std::string called = *names.begin();
    std::string others;
    bool named = false;
    for (const std::string& arg : args) {
        // Only the first matching argument is taken as the call; a second "--help" goes into
        // others. Example: {"-n", "3", "--help"} gives "--help takes no other argument; give it
        // alone (given with: -n 3)".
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
std::string DeviceProblem(const std::string& path, const std::string& option = "--settings") {
    // An empty result means the path names no device.
    const std::u16string device = DeviceNameIn(Utf8ToUtf16(path));
    if (device.empty()) {
        return "";
    }
    if (IsPathSeparator(device.front())) { // "\\.\COM1": the path is the device's
        return option + ": '" + path + "' is the path of a device, not of a file";
    }
    return option + ": '" + path + "' names the device " + Utf16ToUtf8(device) +
           ", not a file (Windows keeps that name for the device in every folder and with any extension)";
}

// Why a list file is not offered, after "word list '<path>' ".
std::string WordListProblem(WordFileReading file, const WordListReading& reading) {
    // The outcome of opening the file is checked first, since the reading is meaningful only once
    // the file was read; TooLarge may come from the file step or from the reading step.
    if (file == WordFileReading::NotOpened) {
        return "cannot be opened (it does not exist, is a folder, or is locked)";
    }
    if (file == WordFileReading::TooLarge || reading.Problem == WordListProblem::TooLarge) {
        return "is larger than 1 MiB, or not a file on a disk";
    }
    switch (reading.Problem) {
    case WordListProblem::NotUtf8:
        return "is not UTF-8 at line " + std::to_string(reading.Line);
    case WordListProblem::NotAWord:
        return "holds at line " + std::to_string(reading.Line) + " no word (letters only, at most " +
               std::to_string(MaxWordLength) + ", after dice digits if any)";
    case WordListProblem::TooFewWords:
        return "holds " + std::to_string(reading.Words) + " distinct words, fewer than " +
               std::to_string(MinWordListWords);
    // This also covers WordListProblem::None; callers use the result only when the list is not
    // offered.
    default:
        return "";
    }
}

// A path has a separator anywhere or ends in the text extension after at least one more character.
// Example: "en.txt" and "lists/en" are paths, while "en" and ".txt" alone are names.
bool IsWordListPath(const std::string& text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return text.find_first_of("/\\") != std::string::npos || (wide.size() > 4 && HasTextExtension(wide));
}

// --list-word-lists: the usable lists on standard output, the others on standard error.
CliParse ListWordLists(const std::vector<std::u16string>& folders) {
    // Usable lists go to Output as name, word count and path separated by tabs; all others go to
    // Notes with their reason, so standard output holds only usable lists.
    CliParse parse;
    for (const FoundWordList& list : FindWordLists(folders)) {
        if (list.Usable()) {
            parse.Output += Utf16ToUtf8(list.Name) + "\t" + std::to_string(list.Reading.List.Words.size()) + "\t" +
                            Utf16ToUtf8(list.Path) + "\n";
        } else {
            parse.Notes += std::string(ProgramName) + ": word list '" + Utf16ToUtf8(list.Path) +
                           "' is not offered: it " + WordListProblem(list.File, list.Reading) + "\n";
        }
    }
    // If nothing was found, only a note is produced and Output stays empty.
    if (parse.Output.empty() && parse.Notes.empty()) {
        parse.Notes = std::string(ProgramName) + ": no word list found\n";
    }
    return parse;
}

// The list of word mode: --word-list as a file or a name, else the settings file's list, else the list of the
// settings file's language, else English. Sets problem when there is none to use.
WordList LoadWordList(const OptionTexts& texts, const Settings& settings, const std::vector<std::u16string>& folders,
                      std::string& problem) {
    // The device test comes before ReadWordListFile, so a Windows device name is never opened as
    // if it were a list.
    if (!texts.WordList.empty() && IsWordListPath(texts.WordList)) {
        if (const std::string device = DeviceProblem(texts.WordList, "--word-list"); !device.empty()) {
            problem = device;
            return {};
        }
        std::string bytes;
        const std::u16string path = Utf8ToUtf16(texts.WordList);
        const WordFileReading file = ReadWordListFile(path, bytes);
        // The list is named after its file without the four-character extension; for example
        // "lists/de.txt" gives "de".
        std::u16string name = FilePart(path);
        if (HasTextExtension(name)) {
            name.resize(name.size() - 4);
        }
        // ReadWordList runs only on bytes that were actually read; in every other case an empty
        // reading goes to WordListProblem, which then reports the file's state.
        WordListReading reading = file == WordFileReading::Read ? ReadWordList(name, bytes) : WordListReading{};
        if (file != WordFileReading::Read || reading.Problem != WordListProblem::None) {
            problem = "--word-list: '" + texts.WordList + "' " + WordListProblem(file, reading);
            return {};
        }
        return std::move(reading.List);
    }
    // A name may come from --word-list or, when that option is absent, from the settings file's
    // rules and language; option keeps messages pointing to the right source.
    const std::u16string name =
        !texts.WordList.empty() ? Utf8ToUtf16(texts.WordList) : WordListInUse(settings.Rules, settings.Language);
    const std::string option = texts.WordList.empty() ? "word list" : "--word-list";
    if (!IsWordListName(name)) {
        problem = option + ": '" + Utf16ToUtf8(name) + "' is no list name; it takes " + WordListTakes;
        return {};
    }
    // First a list that can be used; then a second search comparing lowercase names, so a list
    // that exists but cannot be used is reported with its own reason and not as missing.
    const std::vector<FoundWordList> found = FindWordLists(folders);
    if (const FoundWordList* list = FindUsableList(found, name)) {
        return list->Reading.List;
    }
    for (const FoundWordList& list : found) {
        if (LowerCaseText(list.Name) == LowerCaseText(name)) { // there, but not usable
            problem =
                option + ": word list '" + Utf16ToUtf8(list.Path) + "' " + WordListProblem(list.File, list.Reading);
            return {};
        }
    }
    // None of the lists found has this name, in any letter case.
    problem = option + ": no word list named '" + Utf16ToUtf8(name) + "' (see " + ProgramName + " --list-word-lists)";
    return {};
}

} // namespace

// Looks for word lists in the folders derived from the program's own folder and the default
// settings location; tests can call the overload with folders of their own.
CliParse ParseCommandLine(const std::vector<std::string>& args) {
    return ParseCommandLine(args, WordListFolders(RunningProgramFolder(), SettingsLocation{}));
}

CliParse ParseCommandLine(const std::vector<std::string>& args, const std::vector<std::u16string>& wordlistFolders) {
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
    // CLI11 accepted the arguments, but repeats, extra arguments and conflicting modes are still
    // checked here.
    if (const std::string problem = CommandLineProblem(app, texts); !problem.empty()) {
        return Problem(ExitBadInput, problem + SeeHelp());
    }
    if (texts.ListWordLists) {
        if (args.size() != 1) {
            return AloneProblem(args, {"--list-word-lists"});
        }
        return ListWordLists(wordlistFolders);
    }

    // With no --settings, the rules remain default-constructed and ApplyOptions applies the
    // options over those defaults.
    Settings settings;
    if (!texts.SettingsFile.empty()) {
        if (const std::string device = DeviceProblem(texts.SettingsFile); !device.empty()) {
            return Problem(ExitBadInput, device);
        }
        SettingsSource source = ReadSettingsSource(texts.SettingsFile);
        // A broken special set is reported ahead of the general reading problem, because its
        // message points to the key and the byte offset in the file.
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
    // Texts of options that were given passed their validators during the parse, so WholeNumber
    // has a value here.
    parse.Request.Count = texts.Count.empty() ? 1 : *WholeNumber(texts.Count);
    parse.Request.Strength = texts.Strength;
    parse.Request.MinBits = texts.MinBits.empty() ? DefaultMinBits : *WholeNumber(texts.MinBits);
    parse.Request.Rules = settings.Rules;
    ApplyOptions(texts, parse.Request.Rules);
    // The pool is prepared after the options are applied, so it reflects --classes and --special;
    // SettleLength takes its size to compute the length limit.
    parse.Request.Pool = PreparedPool(parse.Request.Rules);
    if (!parse.Request.Rules.Passphrase) {
        // ApplyOptions may have switched word mode off because of a character option, so
        // passphrase-only options are refused here, after the mode has been settled.
        if (!texts.Separator.empty() || !texts.WordList.empty()) {
            return Problem(ExitBadInput, std::string(texts.Separator.empty() ? "--word-list" : "--separator") +
                                             " applies to passphrases; give --words too" + SeeHelp());
        }
        return SettleLength(texts, std::move(parse));
    }
    // Only a list name is kept in the rules; a list loaded from a path leaves the rules' list name
    // as it was.
    if (!texts.WordList.empty() && !IsWordListPath(texts.WordList)) {
        parse.Request.Rules.WordList = Utf8ToUtf16(texts.WordList);
    }
    std::string problem;
    // On any problem, LoadWordList returns an empty list and the message replaces the request.
    parse.Request.Words = LoadWordList(texts, settings, wordlistFolders, problem);
    if (!problem.empty()) {
        return Problem(ExitBadInput, problem);
    }
    return parse;
}

} // namespace quorix
