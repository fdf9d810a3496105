// Passphrases: what GeneratePassphrase makes and refuses, its law (every choice uniform, by chi-squared over a seeded
// run), and the strength figure against an enumeration of every choice on small lists.
#include "generator/Passphrase.h"
#include "generator/SeededSource.h"
#include "generator/Strength.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/WordLetters.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// Builds passphrase-mode rules. Option and CharacterClasses decide what must be added, Words how
// many words are drawn, and Separator what goes between them. SpecialCharacters is the set a
// special is drawn from.
PasswordRules Rules(std::int64_t option, std::int64_t classes, std::int64_t words,
                    std::u16string separator = DefaultSeparator, std::u16string special = DefaultSpecialSet) {
    PasswordRules rules;
    rules.Option = option;
    rules.CharacterClasses = classes;
    rules.SpecialCharacters = std::move(special);
    rules.Passphrase = true;
    rules.Words = words;
    rules.Separator = std::move(separator);
    return rules;
}

// n distinct lowercase words of three letters.
WordList Lowercase(std::size_t n) {
    WordList list{u"Small", {}};
    for (std::size_t i = 0; i < n; ++i) {
        // The index is written in base 26, most significant letter first, so up to 17576 words
        // stay distinct. For example, i = 27 gives "abb": 27 / 676 = 0, 27 / 26 % 26 = 1 and 27 %
        // 26 = 1.
        list.Words.push_back({static_cast<char16_t>(u'a' + i / 676 % 26), static_cast<char16_t>(u'a' + i / 26 % 26),
                              static_cast<char16_t>(u'a' + i % 26)});
    }
    return list;
}

// ---- The enumeration: every choice of the generator, composed here on its own, and how many give each text ----

struct Additions {
    // True when one word, chosen by place, has its first code point uppercased.
    bool capital = false;
    bool digit = false;
    // Otherwise these are the code points a special is drawn from, after the separator's
    // characters leave the set. With special set "!-#" and separator "-" this is "!#".
    std::u32string special; // empty: none added
};

// Counts, for every text, how many choices of the generator give it. A choice is a word for each
// place, then a capital place, a digit place and digit, and a special place and character when
// Additions asks for them. The counts sum to the number of choices, and a count above one marks a
// text that distinct choices share.
std::map<std::u16string, int> Enumerate(const WordList& list, std::int64_t words, std::u16string_view separator,
                                        const Additions& add) {
    std::map<std::u16string, int> texts;
    const std::size_t n = list.Words.size();
    const auto w = static_cast<std::size_t>(words);
    // There are n^w word tuples, so four words in three places give 64.
    std::size_t tuples = 1;
    for (std::size_t i = 0; i < w; ++i) {
        tuples *= n;
    }
    // Each added kind multiplies the choices by its places times its values, and an absent kind
    // counts as one so the loops still run once. Four words in three places with a capital, a
    // digit and specials "!#" give 64 × 3 × 30 × 6 = 34560 choices.
    const std::size_t capitalPlaces = add.capital ? w : 1;
    // d packs the digit's place as d / 10 and its value as d % 10, so d = 17 puts a 7 after the
    // second word.
    const std::size_t digitChoices = add.digit ? w * 10 : 1;
    // s packs the special's place as s / size and its character as s % size, in the same way as d.
    const std::size_t specialChoices = add.special.empty() ? 1 : w * add.special.size();
    for (std::size_t t = 0; t < tuples; ++t) {
        for (std::size_t c = 0; c < capitalPlaces; ++c) {
            for (std::size_t d = 0; d < digitChoices; ++d) {
                for (std::size_t s = 0; s < specialChoices; ++s) {
                    std::u16string text;
                    // t is read in base n, lowest digit first, to pick each place's word. With n =
                    // 4, t = 6 gives words 2, 1 and 0.
                    std::size_t rest = t;
                    for (std::size_t i = 0; i < w; ++i, rest /= n) {
                        if (i > 0) {
                            text += separator;
                        }
                        std::u16string word = list.Words[rest % n];
                        if (add.capital && i == c) {
                            // Only the first code point is uppercased. A pair beyond the basic
                            // plane is replaced whole, and the word from at onwards stays as it
                            // was.
                            std::size_t at = 0;
                            std::u16string first;
                            AppendCodePoint(first, SimpleUppercase(NextCodePoint(word, at)));
                            word = first + word.substr(at);
                        }
                        text += word;
                        // The digit and then the special come after the word and before the next
                        // separator, which is the order the law test parses back.
                        if (add.digit && i == d / 10) {
                            text += static_cast<char16_t>(u'0' + d % 10);
                        }
                        if (!add.special.empty() && i == s / add.special.size()) {
                            AppendCodePoint(text, add.special[s % add.special.size()]);
                        }
                    }
                    // Distinct choices giving the same text add to one entry, and the min-entropy
                    // figure must account for that.
                    ++texts[text];
                }
            }
        }
    }
    return texts;
}

// A small list, rules, the additions PassphraseShapeOf must choose for them, and whether
// ComputeStrength must call its min-entropy exact. When exact is false, the figure need only stay
// at or below the true value.
struct FigureCase {
    const char* name;
    std::vector<std::u16string> words;
    PasswordRules rules;
    Additions additions; // what the generator must add for these rules
    bool exact;
};

const std::vector<std::u16string> FourWords{u"ant", u"bee", u"cat", u"dog"};

// In AllAdded, the separator "-" leaves the special set "!-#" as "!#". In EveryWordHasACapital,
// every word already holds an uppercase letter, so only a digit is added.
const FigureCase FigureCases[] = {
    {"WordsOnly", FourWords, Rules(OptionAllowed, AllClasses, 3), {}, true},
    {"AllAdded", FourWords, Rules(OptionRequired, AllClasses, 3, u"-", u"!-#"), {true, true, U"!#"}, true},
    {"CapitalOnly", FourWords, Rules(OptionRequired, ClassUpper | ClassLower, 3), {true, false, U""}, true},
    {"SeparatorOfTwo", FourWords, Rules(OptionRequired, ClassDigits, 3, u"+="), {false, true, U""}, true},
    {"SeparatorInWords", {u"ab", u"ba", u"a", u"b"}, Rules(OptionAllowed, AllClasses, 3, u"a"), {}, false},
    {"SeparatorInWordsWithAdditions",
     {u"ab", u"ba", u"a", u"c"},
     Rules(OptionRequired, ClassDigits | ClassSpecial, 2, u"a", u"ab?"),
     {false, true, U"b?"},
     false},
    {"DigitSeparator", FourWords, Rules(OptionRequired, ClassDigits, 3, u"1"), {false, true, U""}, false},
    {"SpecialLetters",
     {u"ab", u"a", u"ba", u"c"},
     Rules(OptionRequired, ClassSpecial, 2, u"-", u"ab"),
     {false, false, U"ab"},
     false},
    {"SpecialDigitsBesideADigit",
     FourWords,
     Rules(OptionRequired, ClassDigits | ClassSpecial, 2, u"-", u"12"),
     {false, true, U"12"},
     false},
    {"SpecialDigitsAlone", FourWords, Rules(OptionRequired, ClassSpecial, 3, u"-", u"12"), {false, false, U"12"}, true},
    {"CapitalAlreadyThere", {u"Ant", u"bee", u"cat"}, Rules(OptionRequired, ClassUpper, 3), {true, false, U""}, false},
    {"CapitalMeetsAWord", {u"ant", u"Ant", u"bee"}, Rules(OptionRequired, ClassUpper, 3), {true, false, U""}, false},
    {"TwoFirstLettersOneCapital", // U+01C6 and U+01C5 both capitalise to U+01C4
     {u"\u01C6x", u"\u01C5x", u"bee"},
     Rules(OptionRequired, ClassUpper, 3),
     {true, false, U""},
     false},
    {"CapitalBeyondTheBasicPlane",
     {u"\U00010428a", u"\U00010429b", u"cc"},
     Rules(OptionRequired, ClassUpper, 3),
     {true, false, U""},
     true},
    {"SeparatorIsACapital",
     {u"ant", u"bee", u"cat"},
     Rules(OptionRequired, ClassUpper, 3, u"A"),
     {true, false, U""},
     false},
    {"EveryWordHasACapital",
     {u"Ant", u"Bee", u"cAt"},
     Rules(OptionRequired, ClassUpper | ClassDigits, 3),
     {false, true, U""},
     true},
};

class PassphraseFigureTest : public testing::TestWithParam<FigureCase> {};

TEST_P(PassphraseFigureTest, MatchesTheEnumerationOrStaysBelowIt) {
    const FigureCase& c = GetParam();
    const WordList list{u"Small", c.words};
    const PassphraseShape shape = PassphraseShapeOf(c.rules, list);
    // The shape must match the row's additions, because the enumeration below is built from those
    // additions.
    ASSERT_EQ(shape.Status, GenerationStatus::Generated);
    EXPECT_EQ(shape.AddCapital, c.additions.capital);
    EXPECT_EQ(shape.AddDigit, c.additions.digit);
    EXPECT_EQ(shape.AddSpecial, c.additions.special);

    const std::map<std::u16string, int> texts = Enumerate(list, c.rules.Words, c.rules.Separator, c.additions);
    double choices = 0;
    int most = 0;
    for (const auto& [text, count] : texts) {
        choices += count;
        most = std::max(most, count);
    }
    // Every choice is equally likely, so the likeliest text has probability most / choices.
    // Min-entropy is then log2(choices) − log2(most): 64 choices with one text given twice give 6
    // − 1 = 5 bits.
    const double trueMinEntropy = std::log2(choices) - std::log2(most);
    const StrengthFigure figure = ComputeStrength(c.rules, list);
    EXPECT_EQ(figure.Kind, StrengthKind::Proven);
    EXPECT_EQ(figure.MinEntropyExact, c.exact);
    if (c.exact) {
        EXPECT_EQ(most, 1) << "an exact figure for texts that more than one choice gives";
    }
    // The naive figure and the upper Shannon figure both count choices, not distinct texts. They
    // equal log2 of the choice count even where texts collide.
    EXPECT_NEAR(figure.NaiveBits, std::log2(choices), 1e-9);
    EXPECT_NEAR(figure.ShannonHighBits, std::log2(choices), 1e-9);
    if (c.exact) {
        EXPECT_NEAR(figure.MinEntropyBits, trueMinEntropy, 1e-9);
    } else {
        EXPECT_LE(figure.MinEntropyBits, trueMinEntropy + 1e-9);
    }
    // Min-entropy never exceeds Shannon entropy, so the figure must keep that order; 1e-9 absorbs
    // rounding.
    EXPECT_LE(figure.MinEntropyBits, figure.ShannonLowBits + 1e-9);

    // What the generator makes is among the enumerated texts; when the figure is exact, each of them comes from
    // exactly one choice.
    SeededSource random(7);
    // The fixed seed and count make any failure repeat exactly.
    for (int i = 0; i < 200; ++i) {
        const GeneratedPassword made = GeneratePassphrase(c.rules, list, random);
        ASSERT_EQ(made.Status, GenerationStatus::Generated);
        const auto found = texts.find(made.Text);
        ASSERT_NE(found, texts.end()) << "a passphrase the enumeration does not hold";
        if (figure.MinEntropyExact) {
            EXPECT_EQ(found->second, 1);
        }
    }
}

// Each instance is named after its row.
INSTANTIATE_TEST_SUITE_P(SmallLists, PassphraseFigureTest, testing::ValuesIn(FigureCases), test::RowName{});

// ---- The generator's law: every choice uniform and independent ----

// Chi-squared statistic of counts against equal cells, as the standard normal z of the Wilson-Hilferty
// approximation: about N(0, 1) when the cells are equally likely.
double UniformZ(const std::vector<int>& counts) {
    double total = 0;
    for (int n : counts) {
        total += n;
    }
    // Every cell is expected to hold total / cells. This needs at least two cells and a nonzero
    // total.
    const double expected = total / static_cast<double>(counts.size());
    double chi = 0;
    for (int n : counts) {
        chi += (n - expected) * (n - expected) / expected;
    }
    const double df = static_cast<double>(counts.size()) - 1;
    // By Wilson-Hilferty, (chi/df)^(1/3) is nearly normal with mean 1 − v and variance v, where v
    // = 2/(9 df). Two cells of 100 each give chi = 0, df = 1, v ≈ 0.222 and z ≈ −1.65.
    const double v = 2 / (9 * df);
    return (std::cbrt(chi / df) - (1 - v)) / std::sqrt(v);
}

TEST(PassphraseLawTest, EveryChoiceIsUniform) {
    const WordList list = Lowercase(100);
    // Required mode with every class gives each passphrase one capital, one digit and one special.
    // "-" is both the separator and in the special set, so specials come from the three left,
    // "!#$".
    const PasswordRules rules = Rules(OptionRequired, AllClasses, 5, u"-", u"!#-$");
    const std::u32string specials = U"!#$";
    std::map<std::u16string, std::size_t> index;
    for (std::size_t i = 0; i < list.Words.size(); ++i) {
        index[list.Words[i]] = i;
    }
    // One counter is kept per outcome of each choice. The word-by-place counter has 5 × 100 = 500
    // cells.
    std::vector<int> words(list.Words.size()), capitalPlace(5), digit(10), digitPlace(5), special(3), specialPlace(5);
    std::vector<int> wordPlaces(5 * list.Words.size());
    SeededSource random(2026);
    // 20000 passphrases of five words give an expectation of 1000 per word and 200 per word-place
    // cell.
    for (int sample = 0; sample < 20000; ++sample) {
        const GeneratedPassword made = GeneratePassphrase(rules, list, random);
        ASSERT_EQ(made.Status, GenerationStatus::Generated);
        // Parse it back: five parts; each a word of three letters, maybe capitalised, then what was added.
        std::vector<std::u16string> parts;
        for (std::size_t at = 0;;) {
            // Splitting on '-' is unambiguous only because no added special is '-', which the
            // special check below asserts.
            const std::size_t end = made.Text.find(u'-', at);
            parts.push_back(made.Text.substr(at, end - at));
            if (end == std::u16string::npos) {
                break;
            }
            at = end + 1;
        }
        ASSERT_EQ(parts.size(), 5u) << "passphrase " << sample;
        int capitals = 0, digits = 0, specialsSeen = 0;
        for (std::size_t p = 0; p < 5; ++p) {
            std::u16string word = parts[p].substr(0, 3);
            // The list is all lowercase, so an uppercase first letter can only be the added
            // capital. It is folded back to look the word up.
            if (word[0] >= u'A' && word[0] <= u'Z') {
                word[0] = static_cast<char16_t>(word[0] - u'A' + u'a');
                ++capitalPlace[p];
                ++capitals;
            }
            ASSERT_TRUE(index.count(word)) << "passphrase " << sample;
            ++words[index[word]];
            ++wordPlaces[p * list.Words.size() + index[word]];
            std::u16string_view rest = std::u16string_view(parts[p]).substr(3);
            // After the three letters comes an optional digit, then at most one special.
            if (!rest.empty() && rest[0] >= u'0' && rest[0] <= u'9') {
                ++digit[rest[0] - u'0'];
                ++digitPlace[p];
                ++digits;
                rest.remove_prefix(1);
            }
            if (!rest.empty()) {
                ASSERT_EQ(rest.size(), 1u);
                const std::size_t s = specials.find(rest[0]);
                ASSERT_NE(s, std::u32string::npos) << "the separator is no special character to add";
                ++special[s];
                ++specialPlace[p];
                ++specialsSeen;
            }
        }
        // Required mode adds exactly one of each kind per passphrase.
        ASSERT_EQ(capitals, 1);
        ASSERT_EQ(digits, 1);
        ASSERT_EQ(specialsSeen, 1);
    }
    // A z below 4.5 is the pass mark for every counter; uniform draws rarely reach it.
    EXPECT_LT(UniformZ(words), 4.5);
    EXPECT_LT(UniformZ(wordPlaces), 4.5); // each place's word independent of the place
    EXPECT_LT(UniformZ(capitalPlace), 4.5);
    EXPECT_LT(UniformZ(digit), 4.5);
    EXPECT_LT(UniformZ(digitPlace), 4.5);
    EXPECT_LT(UniformZ(special), 4.5);
    EXPECT_LT(UniformZ(specialPlace), 4.5);
    // The test tells a biased draw: the first half of the words twice as likely.
    std::vector<int> biased = words;
    for (std::size_t i = 0; i < biased.size() / 2; ++i) {
        biased[i] *= 2;
    }
    // Doubling half the cells turns about 1000 into 2000 against an expected 1500. That gives chi
    // ≈ 16667 on 99 degrees of freedom and z ≈ 95, so the check must catch it.
    EXPECT_GT(UniformZ(biased), 10.0);
}

// ---- What the generator makes and refuses ----

TEST(PassphraseTest, FollowsTheDrawsOfTheSeededSource) {
    const WordList list{u"Small", FourWords};
    SeededSource random(5);
    // The separator "-" takes "-" out of the special set "!-", leaving "!" as the only special.
    const GeneratedPassword made = GeneratePassphrase(Rules(OptionRequired, AllClasses, 3, u"-", u"!-"), list, random);
    ASSERT_EQ(made.Status, GenerationStatus::Generated);
    // The draws, in their order: three words, the capital's place, the digit's place and digit, the special's place
    // and character (one left: "!").
    SeededSource twin(5);
    std::size_t w[3];
    for (std::size_t& i : w) {
        // UpTo(k) serves here as a draw from 0 to k: UpTo(3) indexes four words, UpTo(2) three
        // places and UpTo(9) ten digits.
        i = static_cast<std::size_t>(twin.UpTo(3));
    }
    const auto capital = twin.UpTo(2), digitPlace = twin.UpTo(2), digit = twin.UpTo(9), specialPlace = twin.UpTo(2);
    // A draw over the single remaining special gives index 0, which is "!".
    EXPECT_EQ(twin.UpTo(0), 0u);
    std::u16string expected;
    for (std::size_t i = 0; i < 3; ++i) {
        std::u16string word = FourWords[w[i]];
        if (i == capital) {
            // FourWords are ASCII lowercase, so shifting the first unit uppercases it.
            word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
        }
        expected += (i > 0 ? u"-" : u"") + word;
        if (i == digitPlace) {
            expected += static_cast<char16_t>(u'0' + digit);
        }
        if (i == specialPlace) {
            expected += u'!';
        }
    }
    // Equality holds only if the generator draws from the source in this order and with these
    // bounds.
    EXPECT_EQ(made.Text, expected);
}

TEST(PassphraseTest, MayContainAddsNothing) {
    const WordList list = Lowercase(50);
    SeededSource random(3);
    for (int i = 0; i < 50; ++i) {
        // OptionAllowed adds nothing for any class, so the text is words and separators only.
        const GeneratedPassword made = GeneratePassphrase(Rules(OptionAllowed, AllClasses, 4, u"."), list, random);
        ASSERT_EQ(made.Status, GenerationStatus::Generated);
        // Four three-letter words and three one-unit separators make 15 units.
        EXPECT_EQ(made.Text.size(), 4 * 3 + 3u);
        EXPECT_TRUE(std::all_of(made.Text.begin(), made.Text.end(),
                                [](char16_t c) { return c == u'.' || (c >= u'a' && c <= u'z'); }));
    }
}

// A list and rules, with the status GeneratePassphrase must return and, through it, whether
// ComputeStrength must answer NoPassword.
struct StatusCase {
    const char* name;
    std::vector<std::u16string> words;
    PasswordRules rules;
    GenerationStatus status;
};

// The separator length counts code points: five '-' are refused, while four emoji in eight units
// are accepted. Zero words or an empty list ask for nothing. A required capital that no word can
// take is Impossible, while allowed mode needs none. In SpecialGivenByTheWords, the 'a' in every
// word meets the special class although U+200B is refused.
const StatusCase StatusCases[] = {
    {"NoWordsAsked", FourWords, Rules(OptionAllowed, AllClasses, 0), GenerationStatus::NothingAsked},
    {"EmptyList", {}, Rules(OptionAllowed, AllClasses, 6), GenerationStatus::NothingAsked},
    {"TooManyWords", FourWords, Rules(OptionAllowed, AllClasses, WordsRange.Max + 1), GenerationStatus::Impossible},
    {"EmptySeparator", FourWords, Rules(OptionAllowed, AllClasses, 3, u""), GenerationStatus::Impossible},
    {"SeparatorOfFive", FourWords, Rules(OptionAllowed, AllClasses, 3, u"-----"), GenerationStatus::Impossible},
    {"SeparatorOfFourPairs", FourWords,
     Rules(OptionAllowed, AllClasses, 3, u"\U0001F600\U0001F600\U0001F600\U0001F600"), GenerationStatus::Generated},
    {"InvisibleSeparator", FourWords, Rules(OptionAllowed, AllClasses, 3, u"\u200B"), GenerationStatus::Impossible},
    {"LoneSurrogateSeparator", FourWords, Rules(OptionAllowed, AllClasses, 3, std::u16string(1, u'\xD800')),
     GenerationStatus::Impossible},
    {"NoCapitalsInTheScript",
     {u"\u65E5", u"\u672C"},
     Rules(OptionRequired, ClassUpper, 3),
     GenerationStatus::Impossible},
    {"NoCapitalsNeededInAllowedMode",
     {u"\u65E5", u"\u672C"},
     Rules(OptionAllowed, ClassUpper, 3),
     GenerationStatus::Generated},
    {"SpecialSetAllInTheSeparator", FourWords, Rules(OptionRequired, ClassSpecial, 3, u"-+", u"+-"),
     GenerationStatus::Impossible},
    {"SpecialSetOfNoPasswordCharacters", FourWords, Rules(OptionRequired, ClassSpecial, 3, u"-", u"\u200B"),
     GenerationStatus::Impossible},
    {"SpecialGivenByTheWords",
     {u"ant", u"cat", u"bat"},
     Rules(OptionRequired, ClassSpecial, 3, u"-", u"a\u200B"),
     GenerationStatus::Generated},
};

class PassphraseStatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(PassphraseStatusTest, MakesOrRefuses) {
    const StatusCase& c = GetParam();
    SeededSource random(1);
    const GeneratedPassword made = GeneratePassphrase(c.rules, WordList{u"Small", c.words}, random);
    EXPECT_EQ(made.Status, c.status);
    // The text is empty exactly when no passphrase is made, so a refused case hands out no partial
    // text.
    EXPECT_EQ(made.Text.empty(), c.status != GenerationStatus::Generated);
    const StrengthFigure figure = ComputeStrength(c.rules, WordList{u"Small", c.words});
    // The strength figure refuses in the same cases as the generator.
    EXPECT_EQ(figure.Kind == StrengthKind::NoPassword, c.status != GenerationStatus::Generated);
}

INSTANTIATE_TEST_SUITE_P(Cases, PassphraseStatusTest, testing::ValuesIn(StatusCases), test::RowName{});

// A byte source that reports failure on every call.
bool FailingBytes(void*, std::size_t) {
    return false;
}

TEST(PassphraseTest, NoPassphraseWhenTheRandomSourceFails) {
    RandomSource failing(FailingBytes);
    // Rules and a list that would otherwise generate still yield RandomFailure and empty text when
    // the source fails.
    const GeneratedPassword made = GeneratePassphrase(Rules(OptionRequired, AllClasses, 6), Lowercase(300), failing);
    EXPECT_EQ(made.Status, GenerationStatus::RandomFailure);
    EXPECT_TRUE(made.Text.empty());
}

} // namespace
} // namespace quorix
