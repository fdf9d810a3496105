// The strength of passphrases: the passphrases are uniform over the random choices, so the figure is log2 of the
// number of choices, less log2 of a bound on how many choices can give one text. Argued in doc/strength-proof.md,
// "Passphrases".
#include "generator/Passphrase.h"
#include "generator/Strength.h"

#include "platform/portable/CodePoints.h"
#include "platform/portable/WordLetters.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace quorix {
namespace {

// What the words of a list and their capitalised forms show towards telling the choices apart.
struct WordForms {
    bool SeparatorFree = true;     // no character of the separator in any word or capitalised word
    bool CapitalSafe = true;       // every capitalised word differs from its word, is letters only, and the words with
                                   // the capitalised words are all distinct
    std::size_t MostPreimages = 1; // the most words that capitalise to one text
    std::set<std::size_t> Lengths; // the lengths (code units) of the words and the capitalised words
};

bool HoldsAny(std::u16string_view text, std::u32string_view set) {
    for (std::size_t i = 0; i < text.size();) {
        if (set.find(NextCodePoint(text, i)) != std::u32string_view::npos) {
            return true;
        }
    }
    return false;
}

bool FirstIsLetter(std::u16string_view text) {
    std::size_t i = 0;
    return !text.empty() && IsLetterCodePoint(NextCodePoint(text, i));
}

WordForms FormsOf(const WordList& list, std::u32string_view separator, bool capital) {
    WordForms forms;
    std::unordered_set<std::u16string_view> words(list.Words.begin(), list.Words.end());
    std::unordered_map<std::u16string, std::size_t> capitalised;
    for (const std::u16string& word : list.Words) {
        forms.Lengths.insert(word.size());
        forms.SeparatorFree = forms.SeparatorFree && !HoldsAny(word, separator);
        if (!capital) {
            continue;
        }
        std::u16string form = CapitaliseFirst(word);
        forms.Lengths.insert(form.size());
        forms.SeparatorFree = forms.SeparatorFree && !HoldsAny(form, separator);
        if (form == word || !FirstIsLetter(form) || words.count(form) != 0) {
            forms.CapitalSafe = false;
        }
        const std::size_t preimages = ++capitalised[std::move(form)];
        forms.MostPreimages = std::max(forms.MostPreimages, preimages);
    }
    forms.CapitalSafe = forms.CapitalSafe && forms.MostPreimages == 1;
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
                   static_cast<double>(shape.Words) * std::log2(static_cast<double>(forms.Lengths.size())) +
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
