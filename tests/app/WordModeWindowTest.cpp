// The word mode in the main window: the lists read only when needed, ticking and unticking the box, the strength
// line of the passphrase rules, the passphrases made and copied, the number of words, the separator and the
// drop-down of lists. The lists come from a made-up folder (WordListCalls), so that every read is counted.
#include "AppTestSupport.h"

#include "app/Startup.h"
#include "app/portable/StrengthLine.h"
#include "generator/Strength.h"
#include "tests/common/TestNames.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// `count` different words of three lowercase letters ("aaa", "aab", ...), one a line.
std::string WordLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += static_cast<char>('a' + i / 676);
        lines += static_cast<char>('a' + i / 26 % 26);
        lines += static_cast<char>('a' + i % 26);
        lines += "\r\n";
    }
    return lines;
}

// The made-up folder: English (1100 words), Other (2000 words) and Broken (line 3 holds a digit).
struct MadeUpLists {
    int listed = 0;
    int read = 0;
    bool onlyBroken = false;
};

MadeUpLists& Lists() {
    static MadeUpLists lists;
    return lists;
}

std::vector<FoundTextFile> ListMadeUp(std::u16string_view folder) {
    ++Lists().listed;
    const std::u16string at(folder);
    if (Lists().onlyBroken) {
        return {{u"Broken", at + u"Broken.txt"}};
    }
    return {{u"Broken", at + u"Broken.txt"}, {u"English", at + u"English.txt"}, {u"Other", at + u"Other.txt"}};
}

WordFileReading ReadMadeUp(std::u16string_view path, std::string& bytes) {
    ++Lists().read;
    if (path.ends_with(u"English.txt")) {
        bytes = WordLines(1100);
    } else if (path.ends_with(u"Other.txt")) {
        bytes = WordLines(2000);
    } else {
        bytes = "apple\r\npear\r\nplum3\r\n" + WordLines(1100);
    }
    return WordFileReading::Read;
}

constexpr WordListCalls MadeUpCalls{ListMadeUp, ReadMadeUp};

class WordModeTest : public ClipboardWindowTest {
protected:
    void SetUp() override {
        ClipboardWindowTest::SetUp();
        Lists() = {};
        state.ProgramFolder = u"C:\\Quorix\\";
        state.ListCalls = &MadeUpCalls;
    }

    void BuildInWordMode(PasswordRules rules = {}) {
        Settings settings;
        rules.Passphrase = true;
        settings.Rules = rules;
        Build(settings);
    }

    // A click on the box as the user makes it: the box changes, then its event is handled.
    void ClickBox() {
        ::SendMessageW(ControlHandle(PassphraseBox), BM_CLICK, 0, 0);
        ASSERT_TRUE(PumpEvents(state));
    }

    const WordList& ListNamed(std::u16string_view name) {
        const FoundWordList* found = FindUsableList(state.WordLists, name);
        EXPECT_NE(found, nullptr);
        static const WordList none;
        return found != nullptr ? found->Reading.List : none;
    }

    std::u16string PassphraseLine(const PasswordRules& rules, std::u16string_view list) {
        return StrengthLineText(ComputeStrength(rules, ListNamed(list)), state.Texts);
    }

    bool AnyBoxNames(std::u16string_view part) {
        return std::any_of(RecordedBoxes().begin(), RecordedBoxes().end(),
                           [&](const RecordedBox& box) { return box.text.find(part) != std::u16string::npos; });
    }
};

TEST_F(WordModeTest, StartUpWithTheModeOffReadsNoList) {
    Build();
    EXPECT_EQ(Lists().listed, 0);
    EXPECT_EQ(Lists().read, 0);
    EXPECT_EQ(ControlItemCount(WordListBox), 1);
    EXPECT_EQ(Narrow(GetControlText(WordListBox)), "English");
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_EQ(KeysThatDiffer(state.Baseline, SettingsFromControls(state.Current)), NoSettingsKeys);
}

// The drop-down needs its lists when it gets the focus (by Tab or a click, which opens it too): they are read then,
// once, and the one list that cannot be used is named with its file and line.
TEST_F(WordModeTest, TheDropDownReadsTheListsWhenItFirstNeedsThem) {
    Build();
    FocusControl(WordListBox);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Lists().listed, 1);
    EXPECT_EQ(Lists().read, 3);
    EXPECT_EQ(ControlItemCount(WordListBox), 2) << "English and Other; Broken is not offered";
    EXPECT_EQ(Narrow(GetControlText(WordListBox)), "English");
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_ICONWARNING));
    EXPECT_EQ(Narrow(RecordedBoxes()[0].text),
              "Word list C:\\Quorix\\wordlists\\Broken.txt\nLine 3 is not a word. The list cannot be used.");
    FocusControl(NewButton);
    FocusControl(WordListBox);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Lists().read, 3) << "read once";
    EXPECT_EQ(RecordedBoxes().size(), 1u) << "told once";
}

// Opened with the mouse before it ever had the focus, the list is filled while it is open and stays open, with the
// list in use chosen.
TEST_F(WordModeTest, OpeningTheDropDownReadsTheListsIntoTheOpenList) {
    Build();
    HWND box = ControlHandle(WordListBox);
    ::SendMessageW(box, CB_SHOWDROPDOWN, TRUE, 0); // as a click on its arrow opens it: CBN_DROPDOWN
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Lists().read, 3);
    EXPECT_EQ(ControlItemCount(WordListBox), 2);
    EXPECT_NE(::SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0), 0) << "still open, now with every list";
    EXPECT_EQ(Narrow(GetControlText(WordListBox)), "English");
    ::SendMessageW(box, CB_SHOWDROPDOWN, FALSE, 0);
    ASSERT_TRUE(PumpEvents(state));
}

TEST_F(WordModeTest, StartUpWithTheModeOnReadsTheListsAndShowsTheirFigure) {
    BuildInWordMode();
    EXPECT_EQ(Lists().read, 3);
    EXPECT_EQ(GetControlState(PassphraseBox), 1);
    EXPECT_EQ(GetControlText(StrengthLine), PassphraseLine(state.Current.Rules, u"English"));
    EXPECT_TRUE(AnyBoxNames(u"Broken.txt\nLine 3"));
}

// Ticked, the character fields are greyed and keep their values; the strength line shows the passphrase figure.
// Unticked, they are back as they were, and so is the line.
TEST_F(WordModeTest, TickingGreysTheCharacterFieldsAndUntickingRestoresThem) {
    Settings settings;
    settings.Rules.Length = 20;
    settings.Rules.MaxEqual = 2;
    settings.Rules.MaxSequence = 1;
    Build(settings);
    const std::u16string passwordLine = GetControlText(StrengthLine);
    std::vector<std::u16string> texts;
    for (const std::int64_t control : CharacterRuleControls) {
        EXPECT_TRUE(Enabled(control)) << control;
        texts.push_back(GetControlText(control));
    }
    ClickBox();
    EXPECT_TRUE(state.Current.Rules.Passphrase);
    for (std::size_t i = 0; i < std::size(CharacterRuleControls); ++i) {
        EXPECT_FALSE(Enabled(CharacterRuleControls[i])) << CharacterRuleControls[i];
        EXPECT_EQ(GetControlText(CharacterRuleControls[i]), texts[i]) << CharacterRuleControls[i];
    }
    EXPECT_FALSE(::IsWindowEnabled(SpinArrowsHandle(LengthSpin)));
    EXPECT_EQ(GetControlText(StrengthLine), PassphraseLine(state.Current.Rules, u"English"));
    EXPECT_NE(GetControlText(StrengthLine), passwordLine);
    ClickBox();
    EXPECT_FALSE(state.Current.Rules.Passphrase);
    for (std::size_t i = 0; i < std::size(CharacterRuleControls); ++i) {
        EXPECT_TRUE(Enabled(CharacterRuleControls[i])) << CharacterRuleControls[i];
        EXPECT_EQ(GetControlText(CharacterRuleControls[i]), texts[i]) << CharacterRuleControls[i];
    }
    EXPECT_EQ(state.Current.Rules.Length, 20);
    EXPECT_EQ(state.Current.Rules.MaxEqual, 2);
    EXPECT_EQ(state.Current.Rules.MaxSequence, 1);
    EXPECT_EQ(GetControlText(StrengthLine), passwordLine);
}

struct PassphraseCase {
    const char* name;
    std::int64_t option;
    std::int64_t words;
    std::u16string separator;
    std::int64_t classes;
};

class MadePassphrase : public WordModeTest, public testing::WithParamInterface<PassphraseCase> {};

// "New password" makes a passphrase: the words of the list joined by the separator, and with "must contain" one
// capital letter, one digit and one special character added where the list gives none; shown whole in control 18.
TEST_P(MadePassphrase, HoldsTheChosenNumberOfWordsOfTheListJoinedByTheSeparator) {
    const PassphraseCase& c = GetParam();
    BuildInWordMode({.Option = c.option, .CharacterClasses = c.classes, .Words = c.words, .Separator = c.separator});
    HandleControlEvent(state, NewButton, TypeClick);
    const std::u16string made = state.CurrentPassword;
    EXPECT_EQ(GetControlText(PasswordDisplay), made);
    EXPECT_TRUE(Enabled(CopyButton));
    const std::vector<std::u16string>& words = ListNamed(u"English").Words;
    const std::set<std::u16string> known(words.begin(), words.end());
    std::vector<std::u16string> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = made.find(c.separator, at);
        parts.push_back(made.substr(at, next == std::u16string::npos ? std::u16string::npos : next - at));
        if (next == std::u16string::npos) {
            break;
        }
        at = next + c.separator.size();
    }
    ASSERT_EQ(parts.size(), static_cast<std::size_t>(c.words)) << Narrow(made);
    int capitals = 0;
    int added = 0;
    for (std::u16string part : parts) {
        if (part[0] >= u'A' && part[0] <= u'Z') {
            ++capitals;
            part[0] = static_cast<char16_t>(part[0] - u'A' + u'a');
        }
        while (part.size() > 3) { // the made-up words have three letters; what follows was added
            part.pop_back();
            ++added;
        }
        EXPECT_TRUE(known.contains(part)) << Narrow(part);
    }
    const bool required = c.option == OptionRequired;
    EXPECT_EQ(capitals, required && (c.classes & ClassUpper) ? 1 : 0) << Narrow(made);
    EXPECT_EQ(added, required ? ((c.classes & ClassDigits) ? 1 : 0) + ((c.classes & ClassSpecial) ? 1 : 0) : 0)
        << Narrow(made);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MadePassphrase,
    testing::Values(PassphraseCase{"DefaultsMustContain", OptionRequired, 6, u"-", AllClasses},
                    PassphraseCase{"MayContainAddsNothing", OptionAllowed, 6, u"-", AllClasses},
                    PassphraseCase{"ThreeWordsDigitsOnly", OptionRequired, 3, u".", ClassDigits | ClassLower},
                    PassphraseCase{"TwentyWordsLongSeparator", OptionRequired, 20, u"_~_~", ClassUpper}),
    RowName{});

// A passphrase is copied and counted down as a password is.
TEST_F(WordModeTest, APassphraseIsCopiedAndCountedDownAsAPasswordIs) {
    BuildInWordMode();
    HandleControlEvent(state, NewButton, TypeClick);
    ASSERT_FALSE(state.CurrentPassword.empty());
    HandleControlEvent(state, CopyButton, TypeClick);
    EXPECT_EQ(Narrow(ReadClipboardText()), Narrow(state.CurrentPassword));
    EXPECT_EQ(Narrow(StatusText()), " Still in the clipboard for 10 seconds");
    EXPECT_FALSE(Enabled(CopyButton));
    TestNow() += 10 * CountdownTickMs;
    CountdownTick(state);
    EXPECT_TRUE(ReadClipboardText().empty());
    EXPECT_EQ(Narrow(StatusText()), " Press [F1] for help.");
}

struct WordsFieldCase {
    const char* name;
    std::u16string typed;
    std::int64_t words;
};

class WordsField : public WordModeTest, public testing::WithParamInterface<WordsFieldCase> {};

// The number of words follows the field as it is typed (the strength line with it) and the field shows the number in
// range when it is left.
TEST_P(WordsField, TakesTheTypedNumberInItsRange) {
    BuildInWordMode();
    Type(WordsSpin, GetParam().typed);
    EXPECT_EQ(state.Current.Rules.Words, GetParam().words);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(GetControlText(StrengthLine), PassphraseLine(state.Current.Rules, u"English"));
    Leave(WordsSpin);
    EXPECT_EQ(Narrow(GetControlText(WordsSpin)), std::to_string(GetParam().words));
    EXPECT_EQ(SettingsFromControls(state.Current).Rules.Words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Typed, WordsField,
                         testing::Values(WordsFieldCase{"Eight", u"8", 8}, WordsFieldCase{"Twenty", u"20", 20},
                                         WordsFieldCase{"TooMany", u"25", 20}, WordsFieldCase{"TooFew", u"1", 3},
                                         WordsFieldCase{"NoNumber", u"x", 3}),
                         RowName{});

struct SeparatorCase {
    const char* name;
    std::u16string typed;
    std::u16string shown;     // in the field once the text is left
    std::u16string separator; // in the rules
};

class SeparatorField : public WordModeTest, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(SeparatorField, KeepsOneToFourPasswordCharacters) {
    BuildInWordMode();
    Type(quorix::SeparatorField, GetParam().typed);
    Leave(quorix::SeparatorField);
    EXPECT_EQ(Narrow(GetControlText(quorix::SeparatorField)), Narrow(GetParam().shown));
    EXPECT_EQ(Narrow(state.Current.Rules.Separator), Narrow(GetParam().separator));
    EXPECT_EQ(Narrow(SettingsFromControls(state.Current).Rules.Separator), Narrow(GetParam().separator));
}

INSTANTIATE_TEST_SUITE_P(Typed, SeparatorField,
                         testing::Values(SeparatorCase{"Plus", u"+", u"+", u"+"},
                                         SeparatorCase{"Space", u" ", u" ", u" "},
                                         SeparatorCase{"FiveCutToFour", u"12345", u"1234", u"1234"},
                                         SeparatorCase{"EmptyGetsTheLastBack", u"", u"-", u"-"},
                                         SeparatorCase{"InvisibleTakenOut", u"\u200B.", u".", u"."},
                                         SeparatorCase{"BeyondTheBasicPlaneIsOneCharacter",
                                                       u"\U0001F600\U0001F600\U0001F600\U0001F600!",
                                                       u"\U0001F600\U0001F600\U0001F600\U0001F600",
                                                       u"\U0001F600\U0001F600\U0001F600\U0001F600"}),
                         RowName{});

// Down on the drop-down chooses the next list (and is no shortcut: the option stays); the choice is kept by name and
// the strength line follows the list.
TEST_F(WordModeTest, DownInTheDropDownChoosesTheNextList) {
    BuildInWordMode();
    RecordedBoxes().clear();
    FocusControl(WordListBox);
    ASSERT_TRUE(PumpEvents(state));
    // A key as the keyboard gives it: through the message queue, where the window's shortcuts are translated.
    ::PostMessageW(ControlHandle(WordListBox), WM_KEYDOWN, VK_DOWN, 1);
    ::PostMessageW(ControlHandle(WordListBox), WM_KEYUP, VK_DOWN, 0xC0000001);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(Narrow(GetControlText(WordListBox)), "Other");
    EXPECT_EQ(Narrow(state.Current.Rules.WordList), "Other");
    EXPECT_EQ(FocusedControl(), WordListBox);
    EXPECT_EQ(GetControlState(RequiredOption), 1);
    EXPECT_EQ(GetControlText(StrengthLine), PassphraseLine(state.Current.Rules, u"Other"));
    EXPECT_EQ(Narrow(SettingsFromControls(state.Current).Rules.WordList), "Other");
}

// A list named in the settings that is not found stays named there; the language's list is used and the user told.
TEST_F(WordModeTest, AMissingListIsReplacedByTheDefaultAndStaysInTheSettings) {
    BuildInWordMode({.WordList = u"Gone"});
    EXPECT_EQ(Narrow(GetControlText(WordListBox)), "English");
    EXPECT_TRUE(AnyBoxNames(u"The word list Gone was not found. The list English is used instead."));
    EXPECT_EQ(Narrow(SettingsFromControls(state.Current).Rules.WordList), "Gone");
}

// With no usable list no passphrase is made: the user is told where lists belong, and nothing is copied.
TEST_F(WordModeTest, WithoutAUsableListNothingIsMadeAndTheUserIsTold) {
    Lists().onlyBroken = true;
    Build();
    ClickBox();
    EXPECT_TRUE(AnyBoxNames(u"No word list can be used."));
    EXPECT_EQ(GetControlText(StrengthLine), u"Strength: no password possible with these rules");
    RecordedBoxes().clear();
    HandleControlEvent(state, NewButton, TypeClick);
    EXPECT_TRUE(state.CurrentPassword.empty());
    EXPECT_FALSE(Enabled(CopyButton));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(Narrow(RecordedBoxes()[0].text),
              "No word list can be used. A passphrase needs a list of at least 1024 words in the folder\n"
              "C:\\Quorix\\wordlists\\");
}

} // namespace
} // namespace quorix::test
