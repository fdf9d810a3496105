// The strength of passphrases: the passphrases are uniform over the random choices, so the figure is log2 of the
// number of choices, less log2 of a bound on how many choices can give one text. Argued in doc/strength-proof.md,
// "Passphrases".
#include "generator/Passphrase.h"
#include "generator/Strength.h"

#include "platform/portable/CodePoints.h"
#include "platform/portable/WordLetters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorix {
namespace {

// What the words of a list and their capitalised forms show towards telling the choices apart.
struct WordForms {
    bool SeparatorFree = true;     // no character of the separator in any word or capitalised word
    bool CapitalSafe = true;       // every capitalised word differs from its word, begins with a letter, and the words
                                   // with the capitalised words are all distinct
    std::size_t MostPreimages = 1; // the most words that capitalise to one text
    std::size_t Lengths = 0;       // the number of distinct lengths (code units) of the words and capitalised words
};

bool HoldsAny(std::u16string_view text, std::u32string_view set) {
    for (std::size_t i = 0; i < text.size();) {
        if (set.find(NextCodePoint(text, i)) != std::u32string_view::npos) {
            return true;
        }
    }
    return false;
}

char32_t FirstOf(std::u16string_view word) {
    std::size_t i = 0;
    return word.empty() ? 0 : NextCodePoint(word, i);
}

std::size_t UnitsOf(char32_t c) {
    return c > 0xFFFF ? 2 : 1;
}

// The capitalised words that meet a word or each other, counted one by one: the slow way, for the lists whose first
// letters could make them meet.
void CountMeetings(const WordList& list, WordForms& forms) {
    std::unordered_set<std::u16string_view> words(list.Words.begin(), list.Words.end());
    std::unordered_map<std::u16string, std::size_t> capitalised;
    for (const std::u16string& word : list.Words) {
        std::u16string form = CapitaliseFirst(word);
        if (words.count(form) != 0) {
            forms.CapitalSafe = false;
        }
        forms.MostPreimages = std::max(forms.MostPreimages, ++capitalised[std::move(form)]);
    }
    forms.CapitalSafe = forms.CapitalSafe && forms.MostPreimages == 1;
}

WordForms FormsOf(const WordList& list, std::u32string_view separator, bool capital) {
    WordForms forms;
    std::array<bool, 2 * MaxWordLength + 4> lengths{}; // a word of 32 code points has at most 64 units
    std::vector<char32_t> firsts;
    for (const std::u16string& word : list.Words) {
        lengths[std::min(word.size(), lengths.size() - 1)] = true;
        forms.SeparatorFree = forms.SeparatorFree && !HoldsAny(word, separator);
        if (capital) {
            const char32_t first = FirstOf(word);
            const char32_t upper = SimpleUppercase(first);
            lengths[std::min(word.size() - UnitsOf(first) + UnitsOf(upper), lengths.size() - 1)] = true;
            firsts.push_back(first);
        }
    }
    if (capital) {
        // A capitalised word differs from its word in the first letter alone. So it can equal another word only when
        // some word begins with the capital of another's first letter, and two of them can be equal only when two
        // first letters have one capital: neither can happen when the capitals of the first letters are all new.
        std::sort(firsts.begin(), firsts.end());
        firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
        std::vector<char32_t> uppers;
        bool meets = false;
        for (char32_t first : firsts) {
            const char32_t upper = SimpleUppercase(first);
            forms.SeparatorFree = forms.SeparatorFree && separator.find(upper) == std::u32string_view::npos;
            if (upper == first || !IsLetterCodePoint(upper)) {
                forms.CapitalSafe = false;
            }
            meets = meets || std::binary_search(firsts.begin(), firsts.end(), upper);
            uppers.push_back(upper);
        }
        std::sort(uppers.begin(), uppers.end());
        meets = meets || std::adjacent_find(uppers.begin(), uppers.end()) != uppers.end();
        if (meets) {
            CountMeetings(list, forms);
        }
    }
    forms.Lengths = static_cast<std::size_t>(std::count(lengths.begin(), lengths.end(), true));
    return forms;
}

bool AnyOf(std::u32string_view set, bool (*test)(char32_t)) {
    return std::any_of(set.begin(), set.end(), test);
}

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

} // namespace

StrengthFigure ComputeStrength(const PasswordRules& rules, const WordList& list) {
    StrengthFigure figure;
    const PassphraseShape shape = PassphraseShapeOf(rules, list);
    if (shape.Status != GenerationStatus::Generated) {
        return figure;
    }
    const double places = std::log2(static_cast<double>(shape.Words));
    const double wordBits = static_cast<double>(shape.Words) * std::log2(static_cast<double>(list.Words.size()));
    // The additions of digit and special character: their places and characters.
    double digitSpecialBits = 0;
    if (shape.AddDigit) {
        digitSpecialBits += places + std::log2(10.0);
    }
    if (!shape.AddSpecial.empty()) {
        digitSpecialBits += places + std::log2(static_cast<double>(shape.AddSpecial.size()));
    }
    const double capitalBits = shape.AddCapital ? places : 0;
    const double choiceBits = wordBits + digitSpecialBits + capitalBits;

    const std::u32string separator = CodePointsOf(shape.Separator);
    const WordForms forms = FormsOf(list, separator, shape.AddCapital);
    // The text splits at the separators into one part per word when no separator character stands anywhere else.
    // (The special characters added never hold one: the shape leaves them out of the set.)
    const bool splits = forms.SeparatorFree && !(shape.AddDigit && AnyOf(separator, IsAsciiDigit));
    // Each part is letters (the word) followed by what was added after it: the added characters are told apart when
    // no special character is a letter, nor a digit while a digit is added too.
    const bool suffixesTold =
        !AnyOf(shape.AddSpecial, IsLetterCodePoint) && !(shape.AddDigit && AnyOf(shape.AddSpecial, IsAsciiDigit));
    const double capitalAmbiguity =
        !shape.AddCapital || forms.CapitalSafe ? 0 : places + std::log2(static_cast<double>(forms.MostPreimages));

    double lostBits = 0;
    if (!splits) {
        // Any places and characters of the additions, and for them any lengths of the words.
        lostBits = digitSpecialBits + capitalBits +
                   static_cast<double>(shape.Words) * std::log2(static_cast<double>(forms.Lengths)) +
                   std::log2(static_cast<double>(forms.MostPreimages));
    } else if (!suffixesTold) {
        lostBits = digitSpecialBits + capitalAmbiguity;
    } else {
        lostBits = capitalAmbiguity;
    }
    const bool exact = lostBits == 0;
    figure.Kind = StrengthKind::Proven;
    figure.MinEntropyBits = std::max(0.0, choiceBits - lostBits);
    figure.MinEntropyExact = exact;
    figure.ShannonLowBits = figure.MinEntropyBits;
    figure.ShannonHighBits = choiceBits;
    figure.ShannonExact = exact;
    figure.NaiveBits = choiceBits;
    return figure;
}

} // namespace quorix
