// Feeds arbitrary bytes to the word-list reader, and the words of the input to the passphrase generator and its
// strength figure, checking what must hold for any list file a user could put in wordlists\.
#include "fuzz/FuzzCheck.h"
#include "generator/Passphrase.h"
#include "generator/SeededSource.h"
#include "generator/Strength.h"
#include "generator/WordList.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace {

using namespace quorix;

void CheckReading(std::string_view bytes) {
    const WordListReading reading = ReadWordList(u"Fuzz", bytes);
    FUZZ_CHECK((reading.Problem == WordListProblem::TooLarge) == (bytes.size() > MaxWordListBytes));
    if (reading.Problem == WordListProblem::NotUtf8 || reading.Problem == WordListProblem::NotAWord) {
        FUZZ_CHECK(reading.Line >= 1);
        FUZZ_CHECK(reading.Line <= 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    }
    if (reading.Problem != WordListProblem::None) {
        FUZZ_CHECK(reading.List.Words.empty());
        FUZZ_CHECK(reading.Problem != WordListProblem::TooFewWords || reading.Words < MinWordListWords);
        return;
    }
    FUZZ_CHECK(reading.List.Words.size() >= MinWordListWords);
    std::set<std::u16string> seen;
    for (const std::u16string& word : reading.List.Words) {
        FUZZ_CHECK(IsListWord(word));
        FUZZ_CHECK(CodePointCount(word) <= MaxWordLength);
        FUZZ_CHECK(seen.insert(word).second);
    }
}

// A small list of the input's lines that are words, and rules from its first bytes: passphrases and the figure.
void CheckPassphrases(std::string_view bytes) {
    if (bytes.size() < 4) {
        return;
    }
    PasswordRules rules;
    rules.Option = (bytes[0] & 1) ? OptionRequired : OptionAllowed;
    rules.CharacterClasses = bytes[1] & AllClasses;
    rules.Words = WordsRange.Min + static_cast<unsigned char>(bytes[2]) % 4;
    const std::size_t separatorEnd = std::min<std::size_t>(bytes.size(), 4 + static_cast<unsigned char>(bytes[3]) % 5);
    rules.Separator = Utf8ToUtf16(bytes.substr(4, separatorEnd - 4));
    const std::u16string text = Utf8ToUtf16(bytes.substr(separatorEnd));
    WordList list{u"Fuzz", {}};
    std::set<std::u16string> seen;
    for (std::size_t start = 0; start < text.size() && list.Words.size() < 6;) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const std::u16string line = text.substr(start, end - start);
        start = end + 1;
        if (IsListWord(line) && seen.insert(line).second) {
            list.Words.push_back(line);
        } else if (!line.empty() && rules.SpecialCharacters == DefaultSpecialSet) {
            rules.SpecialCharacters = line; // the first line that is no word is the special set
        }
    }
    const StrengthFigure figure = ComputeStrength(rules, list);
    SeededSource random(bytes.size());
    const GeneratedPassword made = GeneratePassphrase(rules, list, random);
    FUZZ_CHECK((figure.Kind == StrengthKind::NoPassword) == (made.Status != GenerationStatus::Generated));
    if (made.Status != GenerationStatus::Generated) {
        FUZZ_CHECK(made.Text.empty());
        return;
    }
    FUZZ_CHECK(std::isfinite(figure.MinEntropyBits) && std::isfinite(figure.NaiveBits));
    FUZZ_CHECK(figure.MinEntropyBits >= 0);
    FUZZ_CHECK(figure.MinEntropyBits <= figure.ShannonLowBits + 1e-9);
    FUZZ_CHECK(figure.ShannonLowBits <= figure.ShannonHighBits + 1e-9);
    FUZZ_CHECK(figure.ShannonHighBits <= figure.NaiveBits + 1e-9);
    FUZZ_CHECK(!HasLoneSurrogate(made.Text));
    // Every character of a passphrase is a password character: the words, the separator and what was added.
    for (std::size_t i = 0; i < made.Text.size();) {
        FUZZ_CHECK(IsPasswordCharacter(NextCodePoint(made.Text, i)));
    }
    // With "may contain", the passphrase is the words joined by the separator.
    if (rules.Option != OptionRequired) {
        std::size_t words = 0;
        for (std::size_t at = 0; at <= made.Text.size(); ++words) {
            bool matched = false;
            for (const std::u16string& word : list.Words) {
                const std::u16string_view rest = std::u16string_view(made.Text).substr(at);
                const bool last = words + 1 == static_cast<std::size_t>(rules.Words);
                if (rest.starts_with(word) &&
                    (last ? rest.size() == word.size() : rest.substr(word.size()).starts_with(rules.Separator))) {
                    at += word.size() + (last ? 1 : rules.Separator.size());
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                break;
            }
        }
        // (A separator inside words can make the greedy match fail; only the plain case is checked.)
        if (figure.MinEntropyExact) {
            FUZZ_CHECK(words == static_cast<std::size_t>(rules.Words));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckReading(bytes);
    CheckPassphrases(bytes);
    return 0;
}
