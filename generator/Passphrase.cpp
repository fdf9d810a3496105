// Making one passphrase: words drawn from a list, joined by the separator, with what a site's rules ask for added.
#include "generator/Passphrase.h"

#include "platform/portable/CodePoints.h"
#include "platform/portable/Wipe.h"

#include <array>
#include <cstddef>

namespace quorix {
namespace {

// The choices of one passphrase, cleared when the call ends.
struct Choices {
    // One list index per word slot. Only the first shape.Words entries are used, so Words must not
    // exceed WordsRange.Max, which PassphraseShapeOf checks.
    std::array<std::size_t, WordsRange.Max> Words{};
    std::size_t CapitalPlace = 0;
    std::size_t DigitPlace = 0;
    std::size_t Digit = 0;
    std::size_t SpecialPlace = 0;
    std::size_t Special = 0;
    std::u16string Capitalised; // the word written with its capital

    Choices() = default;
    // Copies are deleted so no unwiped copy exists; the indices and places alone are enough to
    // rebuild the passphrase.
    Choices(const Choices&) = delete;
    Choices& operator=(const Choices&) = delete;
    ~Choices() {
        WipeBytes(Words.data(), sizeof(Words));
        WipeBytes(&CapitalPlace, sizeof(CapitalPlace));
        WipeBytes(&DigitPlace, sizeof(DigitPlace));
        WipeBytes(&Digit, sizeof(Digit));
        WipeBytes(&SpecialPlace, sizeof(SpecialPlace));
        WipeBytes(&Special, sizeof(Special));
        Wipe(Capitalised);
    }
};

// Word indices are drawn first, then the capital, digit and special choices, so one source's
// values always land in the same choices. A failed draw gives 0 and shows only through
// random.Failed().
void Draw(const PassphraseShape& shape, std::size_t listSize, RandomDraws& random, Choices& choices) {
    // Places run from 0 to Words - 1: with 3 words, UpTo(2) picks one of the three.
    const auto places = static_cast<std::uint64_t>(shape.Words - 1);
    for (std::int64_t i = 0; i < shape.Words; ++i) {
        choices.Words[static_cast<std::size_t>(i)] = static_cast<std::size_t>(random.UpTo(listSize - 1));
    }
    if (shape.AddCapital) {
        choices.CapitalPlace = static_cast<std::size_t>(random.UpTo(places));
    }
    if (shape.AddDigit) {
        choices.DigitPlace = static_cast<std::size_t>(random.UpTo(places));
        // DigitSet holds 10 digits and its terminating null, so its size is 11 and UpTo(9) picks
        // one of the 10 digits.
        choices.Digit = static_cast<std::size_t>(random.UpTo(std::size(DigitSet) - 2));
    }
    if (!shape.AddSpecial.empty()) {
        choices.SpecialPlace = static_cast<std::size_t>(random.UpTo(places));
        choices.Special = static_cast<std::size_t>(random.UpTo(shape.AddSpecial.size() - 1));
    }
}

// The passphrase of the choices, made in a string of its final size so that no outgrown copy is left behind.
std::u16string Compose(const PassphraseShape& shape, const WordList& list, Choices& choices) {
    // A u16string, since the chosen code point may be a surrogate pair of two units.
    std::u16string special;
    if (!shape.AddSpecial.empty()) {
        AppendCodePoint(special, shape.AddSpecial[choices.Special]);
    }
    if (shape.AddCapital) {
        choices.Capitalised = CapitaliseFirst(list.Words[choices.Words[choices.CapitalPlace]]);
    }
    auto wordAt = [&](std::size_t i) -> std::u16string_view {
        return shape.AddCapital && i == choices.CapitalPlace ? choices.Capitalised : list.Words[choices.Words[i]];
    };
    const auto count = static_cast<std::size_t>(shape.Words);
    // Example: apple, moon, tree joined by - with a digit and ! gives 2 * 1 + 1 + 1 + 5 + 4 + 4 =
    // 17 units.
    std::size_t size = (count - 1) * shape.Separator.size() + (shape.AddDigit ? 1 : 0) + special.size();
    for (std::size_t i = 0; i < count; ++i) {
        size += wordAt(i).size();
    }
    std::u16string text;
    text.reserve(size);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += shape.Separator;
        }
        text += wordAt(i);
        // This test comes before the special one, which is what puts the digit first when both
        // follow the same word.
        if (shape.AddDigit && i == choices.DigitPlace) {
            text += DigitSet[choices.Digit];
        }
        if (!special.empty() && i == choices.SpecialPlace) {
            text += special;
        }
    }
    Wipe(special);
    return text;
}

} // namespace

// Lone surrogates are refused before decoding; NextCodePoint advances i past each code point.
bool IsSeparatorText(std::u16string_view separator) {
    if (separator.empty() || HasLoneSurrogate(separator) || CodePointCount(separator) > MaxSeparatorLength) {
        return false;
    }
    for (std::size_t i = 0; i < separator.size();) {
        if (!IsPasswordCharacter(NextCodePoint(separator, i))) {
            return false;
        }
    }
    return true;
}

PassphraseShape PassphraseShapeOf(const PasswordRules& rules, const WordList& list) {
    PassphraseShape shape;
    if (rules.Words <= 0 || list.Words.empty()) {
        return shape;
    }
    // From here every early return reports Impossible; only the two cases above keep NothingAsked.
    shape.Status = GenerationStatus::Impossible;
    if (rules.Words > WordsRange.Max || !IsSeparatorText(rules.Separator)) {
        return shape;
    }
    shape.Words = rules.Words;
    shape.Separator = rules.Separator;
    if (rules.Option == OptionRequired) {
        const std::int64_t given = ClassesGivenByWords(list, rules.SpecialCharacters);
        // Example: all four classes (15) with words that give lowercase (4) leaves 11: a capital,
        // a digit and a special character are added.
        const std::int64_t wanted = rules.CharacterClasses & ~given;
        shape.AddCapital = (wanted & ClassUpper) != 0;
        shape.AddDigit = (wanted & ClassDigits) != 0;
        if (shape.AddCapital && !CanGainCapitals(list)) {
            return shape;
        }
        if (wanted & ClassSpecial) {
            const std::u32string separator = CodePointsOf(rules.Separator);
            for (const CharacterClass& special : ClassSetsOf(rules)) {
                // Only the special class contributes; other classes iterate an empty string.
                // Separator characters and repeats are skipped, so the default set with separator
                // - leaves 21 characters.
                for (char32_t c : special.Bit == ClassSpecial ? CodePointsOf(special.Set) : std::u32string()) {
                    if (separator.find(c) == std::u32string::npos && shape.AddSpecial.find(c) == std::u32string::npos) {
                        shape.AddSpecial.push_back(c);
                    }
                }
            }
            if (shape.AddSpecial.empty()) {
                return shape;
            }
        }
    }
    shape.Status = GenerationStatus::Generated;
    return shape;
}

// Builds the shape on every call, which scans the whole list.
GeneratedPassword GeneratePassphrase(const PasswordRules& rules, const WordList& list, RandomDraws random) {
    return GeneratePassphrase(PassphraseShapeOf(rules, list), list, random);
}

GeneratedPassword GeneratePassphrase(const PassphraseShape& shape, const WordList& list, RandomDraws random) {
    GeneratedPassword result;
    result.Status = list.Words.empty() && shape.Status == GenerationStatus::Generated ? GenerationStatus::NothingAsked
                                                                                      : shape.Status;
    if (shape.Status != GenerationStatus::Generated) {
        return result;
    }
    // Clears an earlier failure so only this call's draws count; the guard clears the used random
    // bytes on every return path.
    random.ClearFailure();
    const WipeDrawnOnExit wipeDrawn(random);
    Choices choices;
    Draw(shape, list.Words.size(), random, choices);
    // One check after all draws suffices; the choices of a failed call are dropped and wiped by
    // the Choices destructor.
    if (random.Failed()) {
        result.Status = GenerationStatus::RandomFailure;
        return result;
    }
    result.Text = Compose(shape, list, choices);
    return result;
}

} // namespace quorix
