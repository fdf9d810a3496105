// Event handling in the real window: shortcuts, the control events and their rules, the focus watch, F1 and
// making passwords.
#include "AppTestSupport.h"

#include "app/Startup.h"
#include "generator/RandomSource.h"
#include "platform/portable/CodePoints.h"
#include "tests/common/TestNames.h"

#include <algorithm>

namespace quorix::test {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// True when every UTF-16 unit of text occurs somewhere in allowed, so an empty text passes. It
// checks unit by unit, which is enough for the one-unit characters it is used with.
bool OnlyFrom(std::u16string_view text, std::u16string_view allowed) {
    return std::all_of(text.begin(), text.end(), [&](char16_t c) { return allowed.find(c) != allowed.npos; });
}

// The window starts with the focus on the Required option. Down and Up move both the check and the
// focus to the neighbouring option and copy the choice into state.Current.Rules.Option. They stop
// at either end rather than wrapping.
TEST_F(MainWindowTest, DownAndUpMoveBetweenTheOptionsOnlyFromAnOption) {
    Build();
    HandleShortcut(state, ShortcutDown);
    EXPECT_EQ(GetControlState(AllowedOption), 1);
    EXPECT_EQ(GetControlState(RequiredOption), 0);
    EXPECT_EQ(FocusedControl(), AllowedOption);
    EXPECT_EQ(state.Current.Rules.Option, OptionAllowed);
    HandleShortcut(state, ShortcutDown); // already on the second option: nothing
    EXPECT_EQ(FocusedControl(), AllowedOption);
    HandleShortcut(state, ShortcutUp);
    EXPECT_EQ(GetControlState(RequiredOption), 1);
    EXPECT_EQ(FocusedControl(), RequiredOption);
    EXPECT_EQ(state.Current.Rules.Option, OptionRequired);

    // With the focus on a spin field, the same two shortcuts leave the options and the focus
    // alone.
    FocusControl(LengthSpin);
    HandleShortcut(state, ShortcutDown);
    HandleShortcut(state, ShortcutUp);
    EXPECT_EQ(FocusedControl(), LengthSpin);
    EXPECT_EQ(GetControlState(RequiredOption), 1);
}

// Built with the default settings, so a password has 12 characters. The display shows the same
// text as state.CurrentPassword, and Copy becomes enabled once there is a password.
TEST_F(MainWindowTest, NewPasswordFollowsTheRulesAndEnablesCopy) {
    Build();
    HandleControlEvent(state, NewButton, TypeClick);
    EXPECT_EQ(state.CurrentPassword.size(), 12u);
    EXPECT_EQ(Narrow(GetControlText(PasswordDisplay)), Narrow(state.CurrentPassword));
    EXPECT_TRUE(Enabled(CopyButton));
    std::u16string first = state.CurrentPassword;
    HandleControlEvent(state, NewButton, TypeClick);
    // A second click draws a fresh password, so it differs from the first.
    EXPECT_NE(Narrow(state.CurrentPassword), Narrow(first));
}

// Return sends the focus to New password from any control. The click arrives as a posted event, so
// the password exists only after PumpEvents.
TEST_F(MainWindowTest, ReturnMovesTheFocusToNewPasswordAndMakesOne) {
    Build();
    FocusControl(DigitsBox);
    HandleShortcut(state, ShortcutReturn);
    EXPECT_EQ(FocusedControl(), NewButton);
    EXPECT_TRUE(state.CurrentPassword.empty()); // the click is posted, not handled at once
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(state.CurrentPassword.size(), 12u);
}

// The focus leaves the special field before the posted click is handled: the new password comes from the pool
// rebuilt with the edited set.
TEST_F(MainWindowTest, ReturnInTheSpecialFieldTakesTheEditedSetFirst) {
    // Only the special class is ticked, so the pool is exactly the special set. Pumping after
    // FocusControl handles the focus events before the typing starts.
    Settings settings;
    settings.Rules.CharacterClasses = ClassSpecial;
    Build(settings);
    FocusControl(SpecialField);
    ASSERT_TRUE(PumpEvents(state));
    Type(SpecialField, u"\u00a7\u00a7\u00a7\u00a7");
    HandleShortcut(state, ShortcutReturn);
    ASSERT_TRUE(PumpEvents(state));
    // The pool keeps all four copies of the same character; repeats in the typed set are not
    // merged.
    EXPECT_EQ(state.RuleState.CharacterPool.Text(), u"\u00a7\u00a7\u00a7\u00a7");
    ASSERT_EQ(state.CurrentPassword.size(), 12u);
    EXPECT_TRUE(OnlyFrom(state.CurrentPassword, u"\u00a7")) << Narrow(state.CurrentPassword);
}

// One row: name labels the case through RowName, typed is the text put into the field, and seconds
// is the value expected once the field is left.
struct SecondsCase {
    const char* name;
    std::u16string_view typed;
    std::int64_t seconds;
};

class SecondsField : public MainWindowTest, public testing::WithParamInterface<SecondsCase> {};

// Setting the text alone changes nothing: the default of 10 holds until Leave. The stored value,
// the spin position and the field text then all show the clamped number.
TEST_P(SecondsField, IsClampedWhenLeft) {
    Build();
    SetControlText(SecondsSpin, GetParam().typed);
    EXPECT_EQ(state.Current.SecondsInClipboard, 10); // unchanged while typing
    Leave(SecondsSpin);
    EXPECT_EQ(state.Current.SecondsInClipboard, GetParam().seconds);
    EXPECT_EQ(GetControlState(SecondsSpin), GetParam().seconds);
    EXPECT_EQ(Narrow(GetControlText(SecondsSpin)), std::to_string(GetParam().seconds));
}

// The rows bound the range to 5..60: 2 rises to 5 and 99 falls to 60. Text with no number and
// negative numbers become 5, and "12abc" keeps its leading digits, 12.
INSTANTIATE_TEST_SUITE_P(Typed, SecondsField,
                         testing::Values(SecondsCase{"Two", u"2", 5}, SecondsCase{"NinetyNine", u"99", 60},
                                         SecondsCase{"Letters", u"abc", 5}, SecondsCase{"Thirty", u"30", 30},
                                         SecondsCase{"TrailingLetters", u"12abc", 12},
                                         SecondsCase{"Negative", u"-7", 5}),
                         quorix::test::RowName{});

// field is a pointer to a member of PasswordRules, so one test body checks MaxEqual in some rows
// and MaxSequence in others.
struct SpinRuleCase {
    const char* name;
    std::int64_t spin;
    std::u16string_view typed;
    std::int64_t shown;
    std::int64_t PasswordRules::*field;
};

class SpinRules : public MainWindowTest, public testing::WithParamInterface<SpinRuleCase> {};

// Unlike the seconds and length fields, these spins are clamped as the text changes, with no Leave
// needed.
TEST_P(SpinRules, ClampAtOnce) {
    Build();
    const SpinRuleCase& c = GetParam();
    Type(c.spin, c.typed);
    EXPECT_EQ(Narrow(GetControlText(c.spin)), std::to_string(c.shown));
    EXPECT_EQ(state.Current.Rules.*c.field, c.shown);
}

// MaxEqual stays within 1..4 (7 gives 4, 0 gives 1). MaxSequence stays within 1..3 (9 gives 3, a
// letter gives 1).
INSTANTIATE_TEST_SUITE_P(
    Typed, SpinRules,
    testing::Values(SpinRuleCase{"EqualSeven", MaxEqualSpin, u"7", 4, &PasswordRules::MaxEqual},
                    SpinRuleCase{"EqualZero", MaxEqualSpin, u"0", 1, &PasswordRules::MaxEqual},
                    SpinRuleCase{"EqualTwo", MaxEqualSpin, u"2", 2, &PasswordRules::MaxEqual},
                    SpinRuleCase{"SequenceNine", MaxSequenceSpin, u"9", 3, &PasswordRules::MaxSequence},
                    SpinRuleCase{"SequenceLetters", MaxSequenceSpin, u"x", 1, &PasswordRules::MaxSequence}),
    quorix::test::RowName{});

// Ten digits, each allowed once when MaxEqual is 1, give a length limit of 10 = 10 × 1. The length
// of 30 is pulled down to it, both in the rules and in the spin.
TEST_F(MainWindowTest, MaxEqualLowersTheLengthLimit) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassDigits;
    settings.Rules.Length = 30;
    Build(settings);
    Type(MaxEqualSpin, u"1");
    EXPECT_EQ(state.RuleState.LengthLimit, 10);
    EXPECT_EQ(GetControlState(LengthSpin), 10);
    EXPECT_EQ(state.Current.Rules.Length, 10);
}

// On leaving, the length is clamped to 4..80: 2 becomes 4 and 200 becomes 80, and the field text
// is rewritten to match.
TEST_F(MainWindowTest, LengthIsClampedWhenLeft) {
    Build();
    SetControlText(LengthSpin, u"2");
    Leave(LengthSpin);
    EXPECT_EQ(state.Current.Rules.Length, 4);
    EXPECT_EQ(Narrow(GetControlText(LengthSpin)), "4");
    SetControlText(LengthSpin, u"200");
    Leave(LengthSpin);
    EXPECT_EQ(state.Current.Rules.Length, 80);
    EXPECT_EQ(Narrow(GetControlText(LengthSpin)), "80");
}

// SetControlState imitates the box already toggled by the click. The handler puts the tick back
// when that box held the only class.
TEST_F(MainWindowTest, TheOnlySelectedClassCannotBeCleared) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassUpper;
    Build(settings);
    SetControlState(UpperBox, 0); // what the click did to the box
    HandleControlEvent(state, UpperBox, TypeClick);
    EXPECT_EQ(GetControlState(UpperBox), 1);
    EXPECT_EQ(state.Current.Rules.CharacterClasses, ClassUpper);

    // Once Digits is ticked too, Upper can be cleared. The pool and the length limit are then
    // rebuilt from the digits alone.
    SetControlState(DigitsBox, 1);
    HandleControlEvent(state, DigitsBox, TypeClick);
    SetControlState(UpperBox, 0);
    HandleControlEvent(state, UpperBox, TypeClick);
    EXPECT_EQ(GetControlState(UpperBox), 0);
    EXPECT_EQ(state.Current.Rules.CharacterClasses, ClassDigits);
    EXPECT_EQ(Narrow(state.RuleState.CharacterPool.Text()), Narrow(DigitSet));
    EXPECT_EQ(state.RuleState.LengthLimit, 40);
}

// Loaded classes with a bit beside the four class bits: the one ticked box is still the only class.
TEST_F(MainWindowTest, ExtraClassBitsDoNotLetTheLastBoxBeCleared) {
    Settings settings;
    // 32 is a bit outside the four class bits. It survives in CharacterClasses but adds nothing to
    // the pool and does not count as a second class.
    settings.Rules.CharacterClasses = ClassLower | 32;
    Build(settings);
    SetControlState(LowerBox, 0);
    HandleControlEvent(state, LowerBox, TypeClick);
    EXPECT_EQ(GetControlState(LowerBox), 1);
    EXPECT_EQ(state.Current.Rules.CharacterClasses, ClassLower | 32);
    EXPECT_EQ(Narrow(state.RuleState.CharacterPool.Text()), Narrow(LowerSet));
    HandleControlEvent(state, NewButton, TypeClick);
    EXPECT_EQ(state.CurrentPassword.size(), 12u);
}

// The two-character "ab" is refused while four-character sets are taken elsewhere in these tests.
// Both the field and the rules go back to the last set that was accepted.
TEST_F(MainWindowTest, ShortSpecialSetIsReplacedByTheLastGoodOne) {
    Build();
    Type(SpecialField, u"!#$%&()[]{}<>+-*/=?@^"); // one character deleted: remembered
    Type(SpecialField, u"ab");
    EXPECT_EQ(Narrow(GetControlText(SpecialField)), "!#$%&()[]{}<>+-*/=?@^");
    EXPECT_EQ(Narrow(state.Current.Rules.SpecialCharacters), "!#$%&()[]{}<>+-*/=?@^");
}

// A spin field gets its focus-lost event from the focus watch, posted and handled later; leaving any other
// control posts nothing.
TEST_F(MainWindowTest, FocusWatchPostsFocusLostOnlyForTheSpinThatWasLeft) {
    // The window opens with the focus on Required, and the watch compares it with
    // LastFocusedControl.
    Build();
    ASSERT_EQ(FocusedControl(), RequiredOption);
    SetControlText(LengthSpin, u"2");
    // DigitsBox is not a spin field, so nothing is posted and the typed 2 is left unclamped at 12.
    // The watch still records the current focus.
    state.LastFocusedControl = DigitsBox;
    WatchSpinFocus(state);
    EXPECT_EQ(state.LastFocusedControl, RequiredOption);
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(state.Current.Rules.Length, 12);

    // Naming LengthSpin as the control last focused makes the watch post its focus-lost event.
    // Pumping that event clamps 2 to 4.
    state.LastFocusedControl = LengthSpin;
    WatchSpinFocus(state);
    EXPECT_EQ(state.Current.Rules.Length, 12); // posted, not handled yet
    ASSERT_TRUE(PumpEvents(state));
    EXPECT_EQ(state.Current.Rules.Length, 4);
    EXPECT_EQ(Narrow(GetControlText(LengthSpin)), "4");
    EXPECT_EQ(state.LastFocusedControl, RequiredOption);
}

// The help page is looked for under the fixture's program folder, which has no doc page. F1
// therefore asks for one error box, with the full path in its text and the name, version and
// platform in its caption.
TEST_F(MainWindowTest, F1WithoutHelpPageShowsTheErrorWithThePath) {
    Build();
    HandleShortcut(state, ShortcutHelp);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(Narrow(RecordedBoxes()[0].text), "Help file not found:\nC:\\nowhere-quorix\\doc\\Quorix_en.htm");
    EXPECT_EQ(Narrow(RecordedBoxes()[0].caption), "Quorix 1.00 (x64)");
    EXPECT_EQ(RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONERROR));
}

// A click on the link to a missing page asks for no box at all, unlike F1.
TEST_F(MainWindowTest, LinkToAMissingPageShowsNothing) {
    Build();
    HandleControlEvent(state, LinkControl, TypeClick);
    EXPECT_TRUE(RecordedBoxes().empty());
}

// A byte source that always reports failure; it never writes to the buffer.
bool FailingBytes(void*, std::size_t) {
    return false;
}

// A good password is made first, so the test shows that a failed draw also clears the password
// already shown.
TEST_F(MainWindowTest, FailingRandomGeneratorMakesNoPassword) {
    Build();
    HandleControlEvent(state, NewButton, TypeClick);
    ASSERT_FALSE(state.CurrentPassword.empty());
    RandomSource failing(FailingBytes);
    state.Random = &failing;
    HandleControlEvent(state, NewButton, TypeClick);
    EXPECT_TRUE(state.CurrentPassword.empty());
    EXPECT_EQ(Narrow(GetControlText(PasswordDisplay)), "");
    EXPECT_FALSE(Enabled(CopyButton));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(Narrow(RecordedBoxes()[0].text), Narrow(RandomFailureText));
    EXPECT_EQ(RecordedBoxes()[0].flags, static_cast<std::uint32_t>(MB_OK | MB_ICONERROR));
    // failing is a local variable, so the pointer is cleared before the test returns.
    state.Random = nullptr;
}

// Bytes the random source fetched last: varied, never all zero, and never one value for long (so that no rule
// refuses every draw).
unsigned char* fetchedBlock = nullptr;
// Size of the last block asked for, and a count of fills, which makes each block's bytes differ
// from the last.
std::size_t fetchedSize = 0;
int fetches = 0;
bool RecordedBytes(void* buffer, std::size_t size) {
    fetchedBlock = static_cast<unsigned char*>(buffer);
    fetchedSize = size;
    ++fetches;
    for (std::size_t i = 0; i < size; ++i) {
        // Values run from 1 to 250, so a zero found later can only come from the buffer being
        // wiped. For example, on the first fetch byte 0 is 1 + 1 % 250 = 2 and byte 1 is 1 + 38 %
        // 250 = 39.
        fetchedBlock[i] = static_cast<unsigned char>(1 + (i * 37 + fetches) % 250);
    }
    return true;
}

// The bytes a block holds beyond what one password used would make the next passwords: after each password none of
// them is left, and the next password fetches a block of its own.
TEST_F(MainWindowTest, NoRandomBytesAreLeftAfterAPassword) {
    Build();
    // The counter is a global, so it is reset here rather than carrying over from another test.
    fetches = 0;
    RandomSource recorded(RecordedBytes);
    state.Random = &recorded;
    for (int password = 1; password <= 2; ++password) {
        HandleControlEvent(state, NewButton, TypeClick);
        ASSERT_EQ(state.CurrentPassword.size(), 12u);
        ASSERT_EQ(fetches, password);
        ASSERT_EQ(fetchedSize, RandomSource::BlockBytes);
        // fetchedBlock still points at the buffer the source filled. Reading it after the password
        // shows that every byte was set back to zero.
        EXPECT_TRUE(std::all_of(fetchedBlock, fetchedBlock + fetchedSize, [](unsigned char b) { return b == 0; }))
            << "password " << password;
    }
    state.Random = nullptr;
}

// NextCodePoint advances i past one code point, so each surrogate pair adds a single character to
// the result.
std::u32string CodePoints(std::u16string_view text) {
    std::u32string points;
    for (std::size_t i = 0; i < text.size();) {
        points.push_back(NextCodePoint(text, i));
    }
    return points;
}

// Typed into the special field: characters beyond U+FFFF stay whole; controls and invisible characters are taken
// out of the field, the rules and the pool at once, and the caret stays after the typing.
TEST_F(MainWindowTest, TypedSpecialSetKeepsPairsWholeAndLosesInvisibleCharacters) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassDigits | ClassSpecial;
    Build(settings);
    FocusControl(SpecialField);
    ASSERT_TRUE(PumpEvents(state));
    // As typed: the text, the caret after it, then the change event.
    const std::u16string typed = u"\U0001F600\u200B\U0001F601\u202E\U0001F602\n\U0001F603\uFE0F";
    // The typed text holds four emoji beyond U+FFFF, each two UTF-16 units, mixed with a
    // zero-width space, a right-to-left override, a newline and a variation selector. That is 12
    // units, with the caret placed after the last one.
    SetControlText(SpecialField, typed);
    ::SendMessageW(ControlHandle(SpecialField), EM_SETSEL, typed.size(), typed.size());
    // The change event removes the four invisible units and keeps each pair whole, leaving 8
    // units.
    HandleControlEvent(state, SpecialField, TypeChange);
    EXPECT_EQ(Narrow(GetControlText(SpecialField)), Narrow(u"\U0001F600\U0001F601\U0001F602\U0001F603"));
    EXPECT_EQ(Narrow(state.Current.Rules.SpecialCharacters), Narrow(u"\U0001F600\U0001F601\U0001F602\U0001F603"));
    DWORD caret = 0;
    ::SendMessageW(ControlHandle(SpecialField), EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    // EM_GETSEL writes the end of the selection through its last argument. The caret moves from
    // unit 12 back to 8, still right after the emoji.
    EXPECT_EQ(caret, 8u);
    Leave(SpecialField);
    // 10 digits plus 4 emoji make a pool of 14 characters.
    EXPECT_EQ(state.RuleState.CharacterPool.size(), 14u);
    Type(MaxEqualSpin, u"1");
    // With MaxEqual at 1, each of the 14 characters may appear once, so the limit is 14.
    EXPECT_EQ(state.RuleState.LengthLimit, 14);

    const std::u32string set = U"0123456789\U0001F600\U0001F601\U0001F602\U0001F603";
    // Each password is counted in code points: 12 characters with no repeats, all taken from set.
    for (int i = 0; i < 20; ++i) {
        HandleControlEvent(state, NewButton, TypeClick);
        const std::u32string password = CodePoints(state.CurrentPassword);
        ASSERT_EQ(password.size(), 12u) << Narrow(state.CurrentPassword);
        EXPECT_EQ(Narrow(GetControlText(PasswordDisplay)), Narrow(state.CurrentPassword));
        std::u32string sorted = password;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a character used twice";
        EXPECT_TRUE(std::all_of(password.begin(), password.end(), [&](char32_t c) { return set.find(c) != set.npos; }));
        // Every digit sorts below U+1F600, so the largest code point being at least that proves at
        // least one emoji was used.
        EXPECT_GE(sorted.back(), U'\U0001F600'); // the forced special character
    }
}

// A loaded special set with controls is shown without them; what is saved is what the field shows.
TEST_F(MainWindowTest, LoadedSpecialSetIsShownAndSavedWithoutControlCharacters) {
    Settings settings;
    settings.Rules.CharacterClasses = ClassSpecial;
    // A tab, a line separator, a soft hyphen and an escape are mixed into four printable
    // characters.
    settings.Rules.SpecialCharacters = u"\t!#\u2028$%\u00AD\x1b";
    Build(settings);
    EXPECT_EQ(Narrow(GetControlText(SpecialField)), "!#$%");
    EXPECT_EQ(Narrow(state.RuleState.CharacterPool.Text()), "!#$%");
    // SettingsFromControls reads the special set back from the field, so the saved set is the
    // filtered "!#$%".
    EXPECT_EQ(Narrow(SettingsFromControls(state.Current).Rules.SpecialCharacters), "!#$%");
    HandleControlEvent(state, NewButton, TypeClick);
    EXPECT_EQ(state.CurrentPassword.find_first_not_of(u"!#$%"), std::u16string::npos) << Narrow(state.CurrentPassword);
}

} // namespace
} // namespace quorix::test
