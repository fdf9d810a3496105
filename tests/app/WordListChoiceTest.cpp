// What the drop-down of word lists offers and shows, and the notice about the lists that cannot be used: portable,
// so they run natively under the sanitizers too.
#include "app/portable/WordListChoice.h"

#include "platform/portable/Utf8.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorix {
namespace {

using test::PrintTo; // a failing case shows its row by name

// A list whose file was read without a problem, holding only the two words alpha and beta. The
// rows below still offer it, so being offered here does not depend on the number of words. Its
// path is the fixed folder plus the name and ".txt".
FoundWordList Usable(std::u16string name) {
    FoundWordList found;
    found.Name = name;
    found.Path = u"C:\\Q\\wordlists\\" + name + u".txt";
    found.File = WordFileReading::Read;
    found.Reading.List.Name = name;
    found.Reading.List.Words = {u"alpha", u"beta"};
    return found;
}

// A list that failed either at the file (TooLarge, NotOpened) or while it was read (Problem). line
// defaults to 0 for problems that name no line.
FoundWordList Unusable(std::u16string name, WordFileReading file, WordListProblem problem, std::size_t line = 0) {
    FoundWordList found;
    found.Name = name;
    found.Path = u"C:\\Q\\wordlists\\" + name + u".txt";
    found.File = file;
    found.Reading.Problem = problem;
    found.Reading.Line = line;
    return found;
}

// One row: the lists found, the rules' list and the language, then the expected Names, the index
// Chosen into them (-1 when none is offered) and InUseMissing.
struct OfferCase {
    const char* name;
    std::vector<FoundWordList> found;
    std::u16string ruleList; // the rules' WordList
    std::u16string language; // the language in use
    std::vector<std::u16string> names;
    std::int64_t chosen;
    bool missing;
};

class Offer : public testing::TestWithParam<OfferCase> {};

// Only the rules' WordList is set, so every other rule keeps its default value.
TEST_P(Offer, OffersTheUsableListsAndChoosesTheOneInUse) {
    const OfferCase& c = GetParam();
    const WordListOffer offer = OfferWordLists(c.found, PasswordRules{.WordList = c.ruleList}, c.language);
    EXPECT_EQ(offer.Names, c.names);
    EXPECT_EQ(offer.Chosen, c.chosen);
    EXPECT_EQ(offer.InUseMissing, c.missing);
}

// The indices in the rows count in this order: Deutsch 0, English 1, Mine 2.
const std::vector<FoundWordList> Three{Usable(u"Deutsch"), Usable(u"English"), Usable(u"Mine")};

// The rules' list wins, matched without regard to case, so "mine" picks Mine at 2. With no rules
// list the language's own list is chosen, else English: Magyar gives 1 and is not counted as
// missing. A named list that is not found falls back to the language's list and sets missing.
// Unusable lists are left out of Names, and with none usable Chosen is -1.
INSTANTIATE_TEST_SUITE_P(
    Lists, Offer,
    testing::Values(
        OfferCase{"LanguageWithAList", Three, u"", u"Deutsch", {u"Deutsch", u"English", u"Mine"}, 0, false},
        OfferCase{
            "LanguageWithoutAListGetsEnglish", Three, u"", u"Magyar", {u"Deutsch", u"English", u"Mine"}, 1, false},
        OfferCase{"ChosenListWins", Three, u"Mine", u"Deutsch", {u"Deutsch", u"English", u"Mine"}, 2, false},
        OfferCase{"ChosenListInOtherCase", Three, u"mine", u"Deutsch", {u"Deutsch", u"English", u"Mine"}, 2, false},
        OfferCase{
            "MissingListGivesTheLanguagesList", Three, u"Gone", u"Deutsch", {u"Deutsch", u"English", u"Mine"}, 0, true},
        OfferCase{"UnusableListsAreNotOffered",
                  {Unusable(u"Bad", WordFileReading::Read, WordListProblem::NotAWord, 3), Usable(u"Mine")},
                  u"",
                  u"English",
                  {u"Mine"},
                  0,
                  true},
        OfferCase{"NoUsableList",
                  {Unusable(u"Big", WordFileReading::TooLarge, WordListProblem::None)},
                  u"",
                  u"English",
                  {},
                  -1,
                  true}),
    test::RowName{});

// One row: a second list found beside a usable English list, and the notice expected for it in
// UTF-8.
struct NoticeCase {
    const char* name;
    FoundWordList list;
    std::string notice;
};

class Notice : public testing::TestWithParam<NoticeCase> {};

// Each list that cannot be used is named by its file, and by its line where one is at fault; the list in use is
// there, so nothing else is said.
TEST_P(Notice, NamesTheFileAndTheLine) {
    // English is usable, chosen by default rules and the English language, so the notice can only
    // be about the second list.
    const std::vector<FoundWordList> found{Usable(u"English"), GetParam().list};
    LanguageTable texts;
    LoadBuiltInLanguage(texts);
    const WordListOffer offer = OfferWordLists(found, PasswordRules{}, u"English");
    EXPECT_EQ(Utf16ToUtf8(WordListNotice(found, offer, u"English", u"C:\\Q\\wordlists\\", texts)), GetParam().notice);
}

// Each problem gets its own sentence after the line with the path. A line number appears only for
// NotAWord and NotUtf8. A usable second list gives an empty notice.
INSTANTIATE_TEST_SUITE_P(
    Problems, Notice,
    testing::Values(
        NoticeCase{"NotAWord", Unusable(u"A", WordFileReading::Read, WordListProblem::NotAWord, 17),
                   "Word list C:\\Q\\wordlists\\A.txt\nLine 17 is not a word. The list cannot be used."},
        NoticeCase{"NotUtf8", Unusable(u"B", WordFileReading::Read, WordListProblem::NotUtf8, 2),
                   "Word list C:\\Q\\wordlists\\B.txt\nLine 2 is not UTF-8 text. The list cannot be used."},
        NoticeCase{"TooFewWords", Unusable(u"C", WordFileReading::Read, WordListProblem::TooFewWords),
                   "Word list C:\\Q\\wordlists\\C.txt\nThe list holds fewer than 1024 different words. It cannot be "
                   "used."},
        NoticeCase{"TooLargeFile", Unusable(u"D", WordFileReading::TooLarge, WordListProblem::None),
                   "Word list C:\\Q\\wordlists\\D.txt\nThe file is larger than 1 MB. The list cannot be used."},
        NoticeCase{"NotOpened", Unusable(u"E", WordFileReading::NotOpened, WordListProblem::None),
                   "Word list C:\\Q\\wordlists\\E.txt\nThe file cannot be read."},
        NoticeCase{"Usable", Usable(u"F"), ""}),
    test::RowName{});

// A rules list that is missing gives one sentence naming it and the list used instead, with no
// path. When no list is usable, the file's own notice comes first, then a blank line, then the
// sentence naming the folder the lists belong in.
TEST(NoticeOfLists, SaysWhichListStandsInAndWhereListsBelong) {
    LanguageTable texts;
    LoadBuiltInLanguage(texts);
    const std::vector<FoundWordList> one{Usable(u"English")};
    const WordListOffer missing = OfferWordLists(one, PasswordRules{.WordList = u"Gone"}, u"English");
    EXPECT_EQ(Utf16ToUtf8(WordListNotice(one, missing, u"Gone", u"C:\\Q\\wordlists\\", texts)),
              "The word list Gone was not found. The list English is used instead.");
    const std::vector<FoundWordList> none{Unusable(u"E", WordFileReading::NotOpened, WordListProblem::None)};
    const WordListOffer nothing = OfferWordLists(none, PasswordRules{}, u"English");
    EXPECT_EQ(Utf16ToUtf8(WordListNotice(none, nothing, u"English", u"C:\\Q\\wordlists\\", texts)),
              "Word list C:\\Q\\wordlists\\E.txt\nThe file cannot be read.\n\nNo word list can be used. A passphrase "
              "needs a list of at least 1024 words in the folder\nC:\\Q\\wordlists\\");
}

} // namespace
} // namespace quorix
