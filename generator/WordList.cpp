// Reading word lists, and what their words give towards a site's rules.
#include "generator/WordList.h"

#include "platform/portable/CodePoints.h"
#include "platform/portable/PathText.h"
#include "platform/portable/Utf8.h"
#include "platform/portable/WordLetters.h"

#include <algorithm>
#include <unordered_set>

namespace quorix {
namespace {

// The mark is removed only at the very start of the bytes, before the UTF-8 check; it holds no
// newline, so line numbers reported later are unchanged.
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// Only space and tab are blanks. Any other white space stays in the line for IsListWord to judge.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view TrimBlanks(std::u16string_view line) {
    while (!line.empty() && IsBlank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsBlank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// The line without the dice digits (1 to 6) and the white space that may stand before its word.
std::u16string_view WithoutDice(std::u16string_view line) {
    // Example: "11111\tabacus" gives 5 digits followed by a tab, so the result is "abacus". "123",
    // "12abc" and "7abc" come back unchanged.
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= u'1' && line[digits] <= u'6') {
        ++digits;
    }
    if (digits == 0 || digits == line.size() || !IsBlank(line[digits])) {
        return line;
    }
    return TrimBlanks(line.substr(digits));
}

std::size_t LineOfOffset(std::string_view bytes, std::size_t offset) {
    // The offset indexes bytes after the mark is removed. The result is one more than the number
    // of newlines before it, so a bad byte on the first line gives 1.
    return 1 + static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + offset, '\n'));
}

// Whether some code point of word is a capital letter, or one of set.
bool HoldsCapital(std::u16string_view word) {
    // NextCodePoint moves i past the code point it reads, which is why the loop has no increment.
    for (std::size_t i = 0; i < word.size();) {
        if (IsCapitalLetter(NextCodePoint(word, i))) {
            return true;
        }
    }
    return false;
}

bool HoldsOneOf(std::u16string_view word, std::u32string_view set) {
    for (std::size_t i = 0; i < word.size();) {
        if (set.find(NextCodePoint(word, i)) != std::u32string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

bool IsWordListName(std::u16string_view name) {
    return IsBareFileName(name);
}

bool IsListWord(std::u16string_view word) {
    std::size_t count = 0;
    // count grows once per code point. Meeting a code point when count is already MaxWordLength
    // rejects the word, so a word of 33 code points fails. An empty word returns false.
    for (std::size_t i = 0; i < word.size(); ++count) {
        const char32_t c = NextCodePoint(word, i);
        if (count == MaxWordLength || !IsLetterCodePoint(c) || !IsPasswordCharacter(c)) {
            return false;
        }
    }
    return count > 0;
}

WordListReading ReadWordList(std::u16string_view name, std::string_view bytes) {
    WordListReading reading;
    if (bytes.size() > MaxWordListBytes) {
        reading.Problem = WordListProblem::TooLarge;
        return reading;
    }
    if (bytes.starts_with(Utf8Mark)) {
        bytes.remove_prefix(Utf8Mark.size());
    }
    if (const std::size_t bad = FirstInvalidUtf8(bytes); bad != std::string_view::npos) {
        reading.Problem = WordListProblem::NotUtf8;
        reading.Line = LineOfOffset(bytes, bad);
        return reading;
    }
    // seen and words hold views into text, which lives until the words are copied into List at the
    // end.
    const std::u16string text = Utf8ToUtf16(bytes);
    std::unordered_set<std::u16string_view> seen;
    std::vector<std::u16string_view> words;
    std::size_t line = 0;
    // Using <= reads a last line that has no newline. A trailing newline gives an empty last
    // piece, which is skipped. line counts every piece, blank ones too, so line + 1 is the 1-based
    // line.
    for (std::size_t start = 0; start <= text.size(); ++line) {
        // find gives npos when no newline is left; min clamps it to the end of the text.
        std::size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string_view content(text.data() + start, end - start);
        start = end + 1;
        if (!content.empty() && content.back() == u'\r') {
            content.remove_suffix(1);
        }
        content = TrimBlanks(content);
        if (content.empty()) {
            continue;
        }
        const std::u16string_view word = WithoutDice(content);
        if (!IsListWord(word)) {
            reading.Problem = WordListProblem::NotAWord;
            reading.Line = line + 1;
            return reading;
        }
        // A word that comes again is dropped, so each word keeps its first place.
        if (seen.insert(word).second) {
            words.push_back(word);
        }
    }
    // Words is set even when the list is refused, so TooFewWords can say how many were found.
    reading.Words = words.size();
    if (words.size() < MinWordListWords) {
        reading.Problem = WordListProblem::TooFewWords;
        return reading;
    }
    reading.List.Name = name;
    reading.List.Words.assign(words.begin(), words.end());
    return reading;
}

std::int64_t ClassesGivenByWords(const WordList& list, std::u16string_view specialText) {
    // An empty list gives no class at all, rather than every class.
    if (list.Words.empty()) {
        return 0;
    }
    const std::u32string special = SpecialSetCodePoints(specialText);
    // Both classes start as given. Each is dropped at the first word that lacks it, and the loop
    // stops once none is left.
    std::int64_t given = ClassUpper | ClassSpecial;
    for (const std::u16string& word : list.Words) {
        if ((given & ClassUpper) && !HoldsCapital(word)) {
            given &= ~ClassUpper;
        }
        if ((given & ClassSpecial) && !HoldsOneOf(word, special)) {
            given &= ~ClassSpecial;
        }
        if (given == 0) {
            break;
        }
    }
    return given;
}

bool CanGainCapitals(const WordList& list) {
    // Words in the order of a dictionary share their first letter with the word before: each is looked up once.
    char32_t checked = 0;
    // checked is the last first letter that passed. all_of stops at the first failure, so a word
    // with the same first letter needs no new check. An empty word fails.
    return !list.Words.empty() && std::all_of(list.Words.begin(), list.Words.end(), [&](const std::u16string& word) {
        std::size_t i = 0;
        const char32_t first = word.empty() ? 0 : NextCodePoint(word, i);
        if (first != 0 && first == checked) {
            return true;
        }
        checked = first;
        return first != 0 && IsCapitalLetter(SimpleUppercase(first));
    });
}

std::u16string CapitaliseFirst(std::u16string_view word) {
    std::u16string result;
    if (word.empty()) {
        return result;
    }
    std::size_t i = 0;
    const char32_t first = NextCodePoint(word, i);
    // There is room for one more unit in case the mapped letter takes two UTF-16 units.
    result.reserve(word.size() + 1);
    // A code point in the surrogate range is copied as it is, not mapped.
    AppendCodePoint(result, first >= 0xD800 && first <= 0xDFFF ? first : SimpleUppercase(first));
    result.append(word.substr(i));
    return result;
}

} // namespace quorix
