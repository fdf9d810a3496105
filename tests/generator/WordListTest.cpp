// The word-list reader: broken lists are refused with the line at fault, usable ones give their distinct words; the
// shipped lists are usable and as large as their notice says; what a list's words give towards a site's rules.
#include "generator/WordList.h"
#include "platform/portable/WordLetters.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// n distinct words of three lowercase letters ("aaa", "aab", ...), one a line, each line ended by end.
std::string Words(std::size_t n, std::string_view end = "\n", std::size_t from = 0) {
    // Each index i becomes three letters read as a base-26 number, most significant first. For
    // example, i = 0 gives "aaa", i = 27 gives "abb" (27 / 26 = 1 and 27 % 26 = 1), and i = 676
    // gives "baa". The first letter wraps after 26 * 26 * 26 = 17576 indices, so the words stay
    // distinct only while from + n stays within that span.
    std::string text;
    for (std::size_t i = from; i < from + n; ++i) {
        text += static_cast<char>('a' + i / 676 % 26);
        text += static_cast<char>('a' + i / 26 % 26);
        text += static_cast<char>('a' + i % 26);
        text += end;
    }
    return text;
}

// A usable list, then the line given (line MinWordListWords + 1).
std::string ListThen(std::string_view line) {
    return Words(MinWordListWords) + std::string(line) + "\n";
}

// One row of the reading table holds the bytes to read, the problem expected, and the line and
// distinct-word count the reading must report. The line stays 0 for every problem that names no
// line.
struct ReadCase {
    const char* name;
    std::string bytes;
    WordListProblem problem;
    std::size_t line = 0;  // for NotUtf8 and NotAWord
    std::size_t words = 0; // distinct usable words found (not checked for TooLarge, NotUtf8 and NotAWord)
};

constexpr std::size_t Min = MinWordListWords;
// Bad is the number of the line that ListThen adds, one past the Min lines of the usable list
// before it.
constexpr std::size_t Bad = MinWordListWords + 1;

const ReadCase ReadCases[] = {
    {"Plain", Words(Min), WordListProblem::None, 0, Min},
    {"ByteOrderMarkAndCrLf", "\xEF\xBB\xBF" + Words(Min, "\r\n"), WordListProblem::None, 0, Min},
    {"DiceNumbersWithTab", "11111\tzzz\n" + Words(Min - 1, "\n", 1).insert(0, "11112 "), WordListProblem::None, 0, Min},
    {"BlankLinesAndBlanksAround", "\n \t\n  zzz  \n\n" + Words(Min - 1, "\n", 1) + "\n\n", WordListProblem::None, 0,
     Min},
    {"DuplicatesCountedOnce", Words(Min) + Words(10), WordListProblem::None, 0, Min},
    {"LettersOfAnyScriptAndPlane", ListThen("éçñß") + "жук\n" + "\xF0\x90\x90\xA8\xF0\x90\x91\x89\n",
     WordListProblem::None, 0, Min + 3},
    {"LongestWord", ListThen(std::string(MaxWordLength, 'q')), WordListProblem::None, 0, Min + 1},
    {"TooFewWords", Words(Min - 1), WordListProblem::TooFewWords, 0, Min - 1},
    {"TooFewWhenDuplicatesGo", Words(Min - 1) + Words(5), WordListProblem::TooFewWords, 0, Min - 1},
    {"Empty", "", WordListProblem::TooFewWords, 0, 0},
    {"InvalidUtf8", Words(2) + "ab\xC3(\n" + Words(Min), WordListProblem::NotUtf8, 3},
    {"OverlongUtf8", Words(Min) + "\xC0\xAF\n", WordListProblem::NotUtf8, Bad},
    {"EncodedSurrogate", "\xED\xA0\x80\n" + Words(Min), WordListProblem::NotUtf8, 1},
    {"TooLongAWord", ListThen(std::string(MaxWordLength + 1, 'q')), WordListProblem::NotAWord, Bad},
    {"ControlCharacter", ListThen("ab\acd"), WordListProblem::NotAWord, Bad},
    {"NulByte", ListThen(std::string("ab\0cd", 5)), WordListProblem::NotAWord, Bad},
    {"LoneCarriageReturn", ListThen("ab\rcd"), WordListProblem::NotAWord, Bad},
    {"ZeroWidthSpace", ListThen("ab\u200Bcd"), WordListProblem::NotAWord, Bad},
    {"SoftHyphen", ListThen("ab\u00ADcd"), WordListProblem::NotAWord, Bad},
    {"RightToLeftMark", ListThen("\u200Fabcd"), WordListProblem::NotAWord, Bad},
    {"CombiningMark", ListThen("cafe\u0301"), WordListProblem::NotAWord, Bad},
    {"HangulFillerLetter", ListThen("ab\u3164"), WordListProblem::NotAWord, Bad},
    {"NoBreakSpaceInside", ListThen("ab\u00A0cd"), WordListProblem::NotAWord, Bad},
    {"UnassignedCodePoint", ListThen("ab\u0378"), WordListProblem::NotAWord, Bad},
    {"Hyphen", ListThen("drop-down"), WordListProblem::NotAWord, Bad},
    {"TwoWords", ListThen("two words"), WordListProblem::NotAWord, Bad},
    {"Digits", ListThen("abc1"), WordListProblem::NotAWord, Bad},
    {"DiceNumberAlone", ListThen("11111"), WordListProblem::NotAWord, Bad},
    {"DiceNumberWithoutBlank", ListThen("11111abacus"), WordListProblem::NotAWord, Bad},
    {"NoDiceDigitSeven", ListThen("71111 abacus"), WordListProblem::NotAWord, Bad},
    {"DiceNumberThenTwoWords", ListThen("11111 two words"), WordListProblem::NotAWord, Bad},
    {"FirstFaultyLineCounts", "abc\n\nab1\nab2\n" + Words(Min), WordListProblem::NotAWord, 3},
    {"OneMibibyteAndOne", std::string(MaxWordListBytes + 1, '\n'), WordListProblem::TooLarge},
};

class ReadWordListTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadWordListTest, RefusesBrokenListsWithTheLine) {
    const ReadCase& c = GetParam();
    const WordListReading reading = ReadWordList(u"Test", c.bytes);
    // Line is compared on every row, so a reading without a faulty line must report 0. Words is
    // compared only for the problems where the reader counts the whole list.
    EXPECT_EQ(reading.Problem, c.problem);
    EXPECT_EQ(reading.Line, c.line);
    if (c.problem == WordListProblem::None || c.problem == WordListProblem::TooFewWords) {
        EXPECT_EQ(reading.Words, c.words);
    }
    // A usable reading carries the given name and exactly the distinct words. Any refused reading,
    // TooFewWords included, must hand back an empty list even though it still reports how many
    // words it saw.
    if (c.problem == WordListProblem::None) {
        EXPECT_EQ(reading.List.Name, u"Test");
        EXPECT_EQ(reading.List.Words.size(), c.words);
        for (const std::u16string& word : reading.List.Words) {
            EXPECT_TRUE(IsListWord(word));
        }
    } else {
        EXPECT_TRUE(reading.List.Words.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadWordListTest, testing::ValuesIn(ReadCases), test::RowName{});

TEST(WordListTest, ExactlyTheLargestFileIsRead) {
    // Words(Min) is padded with newlines to exactly MaxWordListBytes, while OneMibibyteAndOne is
    // one byte more and is TooLarge, so together they pin the limit as inclusive. The append needs
    // the Min words, 4 * Min bytes, to fit under the limit.
    std::string bytes = Words(Min);
    bytes.append(MaxWordListBytes - bytes.size(), '\n');
    ASSERT_EQ(bytes.size(), MaxWordListBytes);
    EXPECT_EQ(ReadWordList(u"Big", bytes).Problem, WordListProblem::None);
}

TEST(WordListTest, KeepsTheWordsInFileOrderWithoutTheirDice) {
    // The dice numbers 66666 and 11111 are dropped, and the last "zoom" repeats the first. The
    // list is therefore zoom, abacus, then Words(Min) from "aaa", Min + 2 words in all, each word
    // kept at its first occurrence.
    const WordListReading reading = ReadWordList(u"Dice", "66666\tzoom\n11111 abacus\n" + Words(Min) + "zoom\n");
    ASSERT_EQ(reading.Problem, WordListProblem::None);
    ASSERT_EQ(reading.List.Words.size(), Min + 2);
    EXPECT_EQ(reading.List.Words[0], u"zoom");
    EXPECT_EQ(reading.List.Words[1], u"abacus");
    EXPECT_EQ(reading.List.Words[2], u"aaa");
}

// The shipped lists: every line is a word, no word comes twice, and the counts are those of the notice.
struct ShippedList {
    const char* name;
    const char* file;
    std::size_t words;
};

class ShippedListTest : public testing::TestWithParam<ShippedList> {};

TEST_P(ShippedListTest, EveryLineIsAWordOfItsOwn) {
#ifdef _WIN32
    const std::filesystem::path folder = std::filesystem::path("Z:" QUORIX_SOURCE_DIR) / "wordlists";
#else
    const std::filesystem::path folder = std::filesystem::path(QUORIX_SOURCE_DIR) / "wordlists";
#endif
    // u8path reads the row's file name as UTF-8, so a name with non-ASCII bytes opens by those
    // characters.
    std::ifstream in(folder / std::filesystem::u8path(GetParam().file), std::ios::binary);
    ASSERT_TRUE(in) << GetParam().file;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const WordListReading reading = ReadWordList(u"Shipped", bytes);
    EXPECT_EQ(reading.Problem, WordListProblem::None) << "line " << reading.Line;
    EXPECT_EQ(reading.List.Words.size(), GetParam().words);
    // Counting newlines as well as words means each line ends with a newline and gives a word of
    // its own. A blank line, a duplicate or a last line without a newline would make the two
    // counts differ.
    EXPECT_EQ(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')), GetParam().words);
}

const ShippedList ShippedLists[] = {
    {"English", "English.txt", 7772},
    {"Deutsch", "Deutsch.txt", 7776},
    {"PortuguesBrasil", "Portugu\xC3\xAAs (Brasil).txt", 7776},
};
INSTANTIATE_TEST_SUITE_P(Lists, ShippedListTest, testing::ValuesIn(ShippedLists), test::RowName{});

// What the words give: a class counts only when every word holds it.
struct GivenCase {
    const char* name;
    std::vector<std::u16string> words;
    std::u16string special;
    // given is a mask of class bits such as ClassUpper and ClassSpecial.
    std::int64_t given;
    bool canGainCapitals;
};

class ClassesGivenTest : public testing::TestWithParam<GivenCase> {};

TEST_P(ClassesGivenTest, CountsAClassOnlyWhenEveryWordHoldsIt) {
    const WordList list{u"Test", GetParam().words};
    EXPECT_EQ(ClassesGivenByWords(list, GetParam().special), GetParam().given);
    EXPECT_EQ(CanGainCapitals(list), GetParam().canGainCapitals);
}

// One word without a capital, such as "zoom", is enough to drop ClassUpper, and a titlecase letter
// counts as a capital. CanGainCapitals is false for the empty list and for each row where a word
// begins with a letter that has no simple capital, such as the CJK word or the one starting with
// sharp s.
const GivenCase GivenCases[] = {
    {"Lowercase", {u"abacus", u"zoom"}, DefaultSpecialSet, 0, true},
    {"SomeCapitals", {u"Haus", u"zoom"}, DefaultSpecialSet, 0, true},
    {"EveryWordACapital", {u"Haus", u"baUm"}, DefaultSpecialSet, ClassUpper, true},
    {"CapitalBeyondTheBasicPlane", {u"\U00010400x", u"\U00010428"}, DefaultSpecialSet, 0, true},
    {"TitlecaseLetter", {u"\u01C5a"}, DefaultSpecialSet, ClassUpper, true},
    {"SpecialSetOfLetters", {u"abc", u"cab"}, u"c", ClassSpecial, true},
    {"NoCapitalsInTheScript", {u"\u65E5\u672C", u"abc"}, DefaultSpecialSet, 0, false},
    {"SharpSHasNoSimpleCapital", {u"\u00DFa", u"abc"}, DefaultSpecialSet, 0, false},
    {"EmptyList", {}, DefaultSpecialSet, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, ClassesGivenTest, testing::ValuesIn(GivenCases), test::RowName{});

// Only the first code point changes, by its simple uppercase mapping, with a surrogate pair
// handled as one code point. A letter without a simple capital, one already capital, and the empty
// string come back unchanged.
TEST(WordListTest, CapitalisesTheFirstLetterOnly) {
    EXPECT_EQ(CapitaliseFirst(u"abacus"), u"Abacus");
    EXPECT_EQ(CapitaliseFirst(u"\u00E9t\u00E9"), u"\u00C9t\u00E9");
    EXPECT_EQ(CapitaliseFirst(u"\U00010428\U00010428"), u"\U00010400\U00010428");
    EXPECT_EQ(CapitaliseFirst(u"\u01C6a"), u"\u01C4a"); // the simple uppercase mapping, not the titlecase one
    EXPECT_EQ(CapitaliseFirst(u"Zoom"), u"Zoom");
    EXPECT_EQ(CapitaliseFirst(u"\u00DF"), u"\u00DF");
    EXPECT_EQ(CapitaliseFirst(u""), u"");
}

// These functions take whole code points, so letters beyond the basic plane are judged directly.
// Titlecase U+01C5 counts as capital, and SimpleUppercase returns a code point without a mapping,
// such as '1' or a capital, as it is.
TEST(WordLettersTest, LettersAndCapitalsOfEveryPlane) {
    EXPECT_TRUE(IsLetterCodePoint(U'a'));
    EXPECT_TRUE(IsLetterCodePoint(U'\u00AA'));
    EXPECT_TRUE(IsLetterCodePoint(U'\U00020000')); // CJK beyond the basic plane
    EXPECT_TRUE(IsLetterCodePoint(U'\U00010428'));
    EXPECT_FALSE(IsLetterCodePoint(U'1'));
    EXPECT_FALSE(IsLetterCodePoint(U'\u0378'));     // unassigned
    EXPECT_FALSE(IsLetterCodePoint(U'\U0001D7CE')); // a mathematical digit
    EXPECT_FALSE(IsLetterCodePoint(U'\U0010FFFF'));
    EXPECT_TRUE(IsCapitalLetter(U'A'));
    EXPECT_TRUE(IsCapitalLetter(U'\u0100'));
    EXPECT_FALSE(IsCapitalLetter(U'\u0101'));
    EXPECT_TRUE(IsCapitalLetter(U'\u01C5'));
    EXPECT_TRUE(IsCapitalLetter(U'\U0001E900'));
    EXPECT_FALSE(IsCapitalLetter(U'\U0001E922'));
    EXPECT_EQ(SimpleUppercase(U'\u00FF'), U'\u0178');
    EXPECT_EQ(SimpleUppercase(U'\u00B5'), U'\u039C');
    EXPECT_EQ(SimpleUppercase(U'\u0101'), U'\u0100');
    EXPECT_EQ(SimpleUppercase(U'\u0100'), U'\u0100');
    EXPECT_EQ(SimpleUppercase(U'\U0001E922'), U'\U0001E900');
    EXPECT_EQ(SimpleUppercase(U'1'), U'1');
}

} // namespace
} // namespace quorix
