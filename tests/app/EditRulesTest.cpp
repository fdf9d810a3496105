#include "app/portable/EditRules.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

// Rules and window state as the window holds them after start-up with the default settings.
struct Started {
    PasswordRules rules;
    RulesWindowState state;
    Started() : Started(PasswordRules{}) {}
    explicit Started(const PasswordRules& loaded) {
        RuleEdit edit = StartRuleEditing(loaded);
        rules = edit.Rules;
        state = edit.State;
    }
};

PasswordRules With(std::int64_t classes, std::int64_t maxEqual, std::int64_t length) {
    PasswordRules rules;
    rules.CharacterClasses = classes;
    rules.MaxEqual = maxEqual;
    rules.Length = length;
    return rules;
}

TEST(EditRulesTest, StartBuildsTheDefaultPoolAndLimit) {
    RuleEdit edit = StartRuleEditing(PasswordRules{});
    EXPECT_EQ(edit.State.CharacterPool.size(), 81u);
    EXPECT_EQ(edit.State.LengthLimit, 80);
    EXPECT_EQ(edit.LengthMaximum, 80);
    EXPECT_FALSE(edit.LengthField.has_value());
    EXPECT_TRUE(edit.State.LastGoodSpecialSet.empty());
    EXPECT_EQ(edit.Rules, PasswordRules{});
}

TEST(EditRulesTest, StartLowersALengthAboveTheLimit) {
    RuleEdit edit = StartRuleEditing(With(ClassDigits, 1, 12));
    EXPECT_EQ(edit.State.LengthLimit, 10);
    EXPECT_EQ(edit.Rules.Length, 10);
    EXPECT_EQ(edit.LengthField, 10);
}

TEST(EditRulesTest, StartWithUnlimitedUsesAllowsEighty) {
    RuleEdit edit = StartRuleEditing(With(ClassDigits, NoLimit, 200));
    EXPECT_EQ(edit.State.LengthLimit, 80);
    EXPECT_EQ(edit.Rules.Length, 80);
}

TEST(EditRulesTest, OptionsSelectTheMode) {
    Started s;
    EXPECT_EQ(SelectOption(s.rules, s.state, OptionAllowed).Rules.Option, OptionAllowed);
    s.rules.Option = OptionAllowed;
    RuleEdit edit = SelectOption(s.rules, s.state, OptionRequired);
    EXPECT_EQ(edit.Rules.Option, OptionRequired);
    EXPECT_EQ(edit.State, s.state);
    EXPECT_FALSE(edit.LengthMaximum.has_value());
}

TEST(EditRulesTest, DeselectingTheOnlyClassIsRefused) {
    Started s(With(ClassLower, 4, 12));
    RuleEdit edit = DeselectClass(s.rules, s.state, ClassLower, u"!#$%", u"12");
    EXPECT_TRUE(edit.RetickClass);
    EXPECT_EQ(edit.Rules.CharacterClasses, ClassLower);
    EXPECT_EQ(edit.State.CharacterPool.Text(), LowerSet);
}

// A settings file may carry bits beside the four class bits; they select nothing, so the last ticked class is
// still the only one and stays.
TEST(EditRulesTest, BitsOutsideTheClassesDoNotCountAsAnotherClass) {
    Started s(With(ClassLower | 16 | 64, 4, 12));
    RuleEdit edit = DeselectClass(s.rules, s.state, ClassLower, u"!#$%", u"12");
    EXPECT_TRUE(edit.RetickClass);
    EXPECT_EQ(edit.Rules.CharacterClasses, ClassLower | 16 | 64);
    EXPECT_EQ(edit.State.CharacterPool.Text(), LowerSet);
    EXPECT_EQ(edit.State.LengthLimit, 80);

    Started both(With(ClassDigits | ClassLower | 16, 1, 12));
    RuleEdit cleared = DeselectClass(both.rules, both.state, ClassLower, u"!#$%", u"12");
    EXPECT_FALSE(cleared.RetickClass);
    EXPECT_EQ(cleared.Rules.CharacterClasses, ClassDigits | 16);
    EXPECT_EQ(cleared.State.CharacterPool.Text(), DigitSet);
    EXPECT_EQ(cleared.Rules.Length, 10);
}

TEST(EditRulesTest, DeselectingClearsTheBitAndRebuildsFromTheFieldText) {
    Started s(With(ClassDigits | ClassSpecial, 1, 12));
    // The field holds text not yet stored in SpecialCharacters; the pool is built from the field.
    RuleEdit edit = DeselectClass(s.rules, s.state, ClassSpecial, u"ab", u"30");
    EXPECT_FALSE(edit.RetickClass);
    EXPECT_EQ(edit.Rules.CharacterClasses, ClassDigits);
    EXPECT_EQ(edit.State.CharacterPool.Text(), DigitSet);
    EXPECT_EQ(edit.State.LengthLimit, 10);
    EXPECT_EQ(edit.LengthMaximum, 10);
    EXPECT_EQ(edit.LengthField, 10); // the field's 30 is above the new limit
    EXPECT_EQ(edit.Rules.Length, 10);
    EXPECT_EQ(edit.Rules.SpecialCharacters, s.rules.SpecialCharacters);
}

TEST(EditRulesTest, SelectingAddsTheSetAndKeepsALengthWithinTheLimit) {
    Started s(With(ClassDigits, 1, 10));
    RuleEdit edit = SelectClass(s.rules, s.state, ClassSpecial, u"xy", u"9");
    EXPECT_EQ(edit.Rules.CharacterClasses, ClassDigits | ClassSpecial);
    EXPECT_EQ(edit.State.CharacterPool.Text(), u"0123456789xy");
    EXPECT_EQ(edit.State.LengthLimit, 12);
    EXPECT_EQ(edit.LengthMaximum, 12);
    EXPECT_FALSE(edit.LengthField.has_value());
    EXPECT_EQ(edit.Rules.Length, 10); // the typed 9 is not taken over; only the focus-lost rule does that
}

TEST(EditRulesTest, ShortSpecialTextGivesWayToTheLastGoodOne) {
    Started s;
    RuleEdit first = ChangeSpecialText(s.rules, s.state, u"!#$%&()[]{}<>+-*/=?@^");
    EXPECT_EQ(first.State.LastGoodSpecialSet.size(), 21u);
    EXPECT_EQ(first.Rules.SpecialCharacters.size(), 21u);
    EXPECT_FALSE(first.SpecialField.has_value());
    EXPECT_EQ(first.State.CharacterPool, s.state.CharacterPool); // not rebuilt while typing

    RuleEdit second = ChangeSpecialText(first.Rules, first.State, u"ab");
    EXPECT_EQ(second.SpecialField, u"!#$%&()[]{}<>+-*/=?@^");
    EXPECT_EQ(second.Rules.SpecialCharacters, u"!#$%&()[]{}<>+-*/=?@^");
    EXPECT_EQ(second.State.LastGoodSpecialSet, first.State.LastGoodSpecialSet);
}

TEST(EditRulesTest, EmptyingTheSpecialFieldFirstKeepsTheEmptyText) {
    Started s;
    RuleEdit edit = ChangeSpecialText(s.rules, s.state, u"");
    EXPECT_FALSE(edit.SpecialField.has_value());
    EXPECT_TRUE(edit.Rules.SpecialCharacters.empty());
    EXPECT_TRUE(edit.State.LastGoodSpecialSet.empty());
}

// The length of the special set counts characters (code points): two pairs are two characters, not four.
TEST(EditRulesTest, FourCharactersCountAsGood) {
    Started s;
    RuleEdit two = ChangeSpecialText(s.rules, s.state, u"\U0001F600\U0001F601"); // two pairs, four code units
    EXPECT_TRUE(two.State.LastGoodSpecialSet.empty());
    EXPECT_FALSE(two.SpecialField.has_value());
    RuleEdit four = ChangeSpecialText(two.Rules, two.State, u"\U0001F600\U0001F601\U0001F602\U0001F603");
    EXPECT_EQ(four.State.LastGoodSpecialSet, u"\U0001F600\U0001F601\U0001F602\U0001F603");
    RuleEdit short_ = ChangeSpecialText(four.Rules, four.State, u"\U0001F600\U0001F601\U0001F602");
    EXPECT_EQ(short_.SpecialField, u"\U0001F600\U0001F601\U0001F602\U0001F603");
}

// Controls and invisible characters never stay in the field, the rules, the remembered set or the pool; what is
// left of the text counts for the length rule.
TEST(EditRulesTest, ControlAndInvisibleCharactersAreTakenOutOfTheSpecialSet) {
    Started s(With(ClassSpecial, 4, 12));
    RuleEdit typed = ChangeSpecialText(s.rules, s.state, u"ab\u202Ec\u200Bd\n");
    EXPECT_EQ(typed.SpecialField, u"abcd");
    EXPECT_EQ(typed.Rules.SpecialCharacters, u"abcd");
    EXPECT_EQ(typed.State.LastGoodSpecialSet, u"abcd");

    RuleEdit shortened = ChangeSpecialText(typed.Rules, typed.State, u"xy\u200B\u200B");
    EXPECT_EQ(shortened.SpecialField, u"abcd"); // two characters left: the last good set comes back

    RuleEdit left = LeaveSpecialField(typed.Rules, typed.State, u"\U0001F600\uFE0F!\x1b", u"12");
    EXPECT_EQ(left.SpecialField, u"\U0001F600!");
    EXPECT_EQ(left.Rules.SpecialCharacters, u"\U0001F600!");
    EXPECT_EQ(left.State.CharacterPool.Text(), u"\U0001F600!");
    EXPECT_EQ(left.State.LengthLimit, 8); // two positions, four uses each

    RuleEdit clean = ChangeSpecialText(typed.Rules, typed.State, u"efgh");
    EXPECT_FALSE(clean.SpecialField.has_value()); // nothing taken out: the field is left alone
}

// A character beyond U+FFFF is typed one half at a time: the first half stays in the field until the second comes,
// but never reaches the rules; leaving the field with a half alone takes it out.
TEST(EditRulesTest, AHalfTypedPairStaysInTheFieldUntilLeft) {
    Started s(With(ClassSpecial, 4, 12));
    const std::u16string firstHalf{u'a', u'b', u'c', u'd', char16_t(0xD83D)};
    RuleEdit half = ChangeSpecialText(s.rules, s.state, firstHalf);
    EXPECT_FALSE(half.SpecialField.has_value());
    EXPECT_EQ(half.Rules.SpecialCharacters, u"abcd");

    RuleEdit whole = ChangeSpecialText(half.Rules, half.State, u"abcd\U0001F600");
    EXPECT_FALSE(whole.SpecialField.has_value());
    EXPECT_EQ(whole.Rules.SpecialCharacters, u"abcd\U0001F600");

    RuleEdit left = LeaveSpecialField(half.Rules, half.State, firstHalf, u"12");
    EXPECT_EQ(left.SpecialField, u"abcd");
    EXPECT_EQ(left.Rules.SpecialCharacters, u"abcd");
    EXPECT_EQ(left.State.CharacterPool.Text(), u"abcd");
}

// A first half counts while its second is awaited, but is never remembered: when the pair it starts is taken out
// (a skin-tone modifier shows nothing by itself), the field keeps what is left and no half comes back alone.
TEST(EditRulesTest, ARememberedSetNeverHoldsAHalf) {
    Started s(With(ClassSpecial, 4, 12));
    const std::u16string firstHalf{u'a', u'b', u'c', char16_t(0xD83C)};
    RuleEdit half = ChangeSpecialText(s.rules, s.state, firstHalf);
    EXPECT_FALSE(half.SpecialField.has_value());
    EXPECT_TRUE(half.State.LastGoodSpecialSet.empty());

    RuleEdit modifier = ChangeSpecialText(half.Rules, half.State, u"abc\U0001F3FD");
    EXPECT_EQ(modifier.SpecialField, u"abc");
    EXPECT_EQ(modifier.Rules.SpecialCharacters, u"abc");

    RuleEdit four = ChangeSpecialText(s.rules, s.state, u"abcd\U0001F600");
    RuleEdit halfAfterFour = ChangeSpecialText(four.Rules, four.State, u"abcd\U0001F600" + std::u16string(1, 0xD83C));
    EXPECT_EQ(halfAfterFour.State.LastGoodSpecialSet, u"abcd\U0001F600");
}

TEST(EditRulesTest, ALoadedSpecialSetIsShownWithoutControlCharacters) {
    PasswordRules rules;
    rules.SpecialCharacters = u"!#\t$%\u202E";
    RuleEdit edit = StartRuleEditing(rules);
    EXPECT_EQ(edit.SpecialField, u"!#$%");
    EXPECT_EQ(edit.Rules.SpecialCharacters, u"!#$%");
    EXPECT_EQ(edit.State.CharacterPool.size(), 63u);
    EXPECT_FALSE(StartRuleEditing(PasswordRules{}).SpecialField.has_value());
}

TEST(EditRulesTest, LeavingTheSpecialFieldRebuildsThePool) {
    Started s(With(ClassSpecial, 4, 12));
    RuleEdit edit = LeaveSpecialField(s.rules, s.state, u"!!", u"12");
    EXPECT_EQ(edit.State.CharacterPool.Text(), u"!!");
    EXPECT_EQ(edit.State.LengthLimit, 8);
    EXPECT_EQ(edit.LengthField, 8);
    EXPECT_EQ(edit.Rules.Length, 8);
    EXPECT_EQ(edit.Rules.SpecialCharacters, u"!!");
}

TEST(EditRulesTest, MaxEqualChangeUpdatesTheLimitWithTheStoredLength) {
    Started s(With(ClassDigits, 4, 12));
    RuleEdit edit = ChangeMaxEqual(s.rules, s.state, u"1");
    EXPECT_EQ(edit.Rules.MaxEqual, 1);
    EXPECT_FALSE(edit.MaxEqualField.has_value());
    EXPECT_EQ(edit.State.LengthLimit, 10);
    EXPECT_EQ(edit.LengthMaximum, 10);
    EXPECT_EQ(edit.Rules.Length, 10);
    EXPECT_EQ(edit.LengthField, 10);
}

// The spin fields' rules: what is typed, the stored value, and the number the field must then show (0 = none).
struct SpinCase {
    const char* name;
    RuleEdit (*apply)(const PasswordRules&, const RulesWindowState&, std::u16string_view);
    std::int64_t PasswordRules::*value;
    std::optional<std::int64_t> RuleEdit::*field;
    std::u16string typed;
    std::int64_t expected;
    bool fieldSet;
};

class SpinRuleTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinRuleTest, ClampsToTheFieldRange) {
    const SpinCase& c = GetParam();
    Started s(With(ClassDigits | ClassUpper, 2, 20)); // pool 34, limit 68
    RuleEdit edit = c.apply(s.rules, s.state, c.typed);
    EXPECT_EQ(edit.Rules.*c.value, c.expected);
    if (c.fieldSet) {
        EXPECT_EQ(edit.*c.field, c.expected);
    } else {
        EXPECT_FALSE((edit.*c.field).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SpinRuleTest,
    ::testing::Values(
        SpinCase{"MaxEqual_0", ChangeMaxEqual, &PasswordRules::MaxEqual, &RuleEdit::MaxEqualField, u"0", 1, true},
        SpinCase{"MaxEqual_9", ChangeMaxEqual, &PasswordRules::MaxEqual, &RuleEdit::MaxEqualField, u"9", 4, true},
        SpinCase{"MaxEqual_3", ChangeMaxEqual, &PasswordRules::MaxEqual, &RuleEdit::MaxEqualField, u"3", 3, false},
        SpinCase{"MaxEqual_text", ChangeMaxEqual, &PasswordRules::MaxEqual, &RuleEdit::MaxEqualField, u"x", 1, true},
        SpinCase{"MaxEqual_leading_zero", ChangeMaxEqual, &PasswordRules::MaxEqual, &RuleEdit::MaxEqualField, u"03", 3,
                 true},
        SpinCase{"MaxEqual_negative", ChangeMaxEqual, &PasswordRules::MaxEqual, &RuleEdit::MaxEqualField, u"-1", 1,
                 true},
        SpinCase{"MaxSequence_0", ChangeMaxSequence, &PasswordRules::MaxSequence, &RuleEdit::MaxSequenceField, u"0", 1,
                 true},
        SpinCase{"MaxSequence_7", ChangeMaxSequence, &PasswordRules::MaxSequence, &RuleEdit::MaxSequenceField, u"7", 3,
                 true},
        SpinCase{"MaxSequence_2", ChangeMaxSequence, &PasswordRules::MaxSequence, &RuleEdit::MaxSequenceField, u"2", 2,
                 false},
        SpinCase{"Length_2", LeaveLengthField, &PasswordRules::Length, &RuleEdit::LengthField, u"2", 4, true},
        SpinCase{"Length_200", LeaveLengthField, &PasswordRules::Length, &RuleEdit::LengthField, u"200", 68, true},
        SpinCase{"Length_text", LeaveLengthField, &PasswordRules::Length, &RuleEdit::LengthField, u"abc", 4, true},
        SpinCase{"Length_50", LeaveLengthField, &PasswordRules::Length, &RuleEdit::LengthField, u"50", 50, false},
        SpinCase{"Length_at_limit", LeaveLengthField, &PasswordRules::Length, &RuleEdit::LengthField, u"68", 68, false},
        SpinCase{"Length_hex", LeaveLengthField, &PasswordRules::Length, &RuleEdit::LengthField, u"$10", 16, false}),
    quorix::test::RowName{});

TEST(EditRulesTest, LengthLowerBoundWinsOverASmallLimit) {
    Started s(With(ClassSpecial, 1, 2));
    s.rules.SpecialCharacters = u"ab";
    s = Started(s.rules); // pool "ab", limit 2
    ASSERT_EQ(s.state.LengthLimit, 2);
    RuleEdit edit = LeaveLengthField(s.rules, s.state, u"3");
    EXPECT_EQ(edit.Rules.Length, 4);
    EXPECT_EQ(edit.LengthField, 4);
}

TEST(EditRulesTest, MaxSequenceLeavesPoolAndLimitAlone) {
    Started s;
    RuleEdit edit = ChangeMaxSequence(s.rules, s.state, u"1");
    EXPECT_EQ(edit.State, s.state);
    EXPECT_FALSE(edit.LengthMaximum.has_value());
    EXPECT_FALSE(edit.LengthField.has_value());
}

// The rules the next password would use while the fields hold these texts. Each row starts from the window as
// built from `loaded` and expects `loaded` with the changes of `special` and `length` applied to it.
struct NextRulesCase {
    const char* name;
    PasswordRules loaded;
    std::u16string_view specialText;
    std::u16string_view lengthText;
    std::u16string_view special; // expected SpecialCharacters
    std::int64_t length;         // expected Length
};

class NextRulesTest : public ::testing::TestWithParam<NextRulesCase> {};

TEST_P(NextRulesTest, TakeTheSpecialSetAsTypedAndTheLengthAsLeavingSetsIt) {
    const NextRulesCase& c = GetParam();
    const Started s(c.loaded);
    PasswordRules expected = s.rules;
    expected.SpecialCharacters = std::u16string(c.special);
    expected.Length = c.length;
    EXPECT_EQ(RulesForNextPassword(s.rules, s.state, c.specialText, c.lengthText), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextRulesTest,
    ::testing::Values(
        NextRulesCase{"FieldsAsShown", PasswordRules{}, DefaultSpecialSet, u"12", DefaultSpecialSet, 12},
        NextRulesCase{"SpecialSetAsTyped", PasswordRules{}, u"!!!!", u"12", u"!!!!", 12},
        NextRulesCase{"SpecialSetTypedEmpty", PasswordRules{}, u"", u"12", u"", 12},
        NextRulesCase{"LengthBeingTyped", PasswordRules{}, DefaultSpecialSet, u"2", DefaultSpecialSet, 4},
        NextRulesCase{"LengthEmpty", PasswordRules{}, DefaultSpecialSet, u"", DefaultSpecialSet, 4},
        NextRulesCase{"LengthAboveEighty", PasswordRules{}, DefaultSpecialSet, u"200", DefaultSpecialSet, 80},
        NextRulesCase{"LengthAboveTheLimitOfTheTypedSet", With(ClassSpecial, 1, 12), u"abcde", u"12", u"abcde", 5},
        NextRulesCase{"LengthWithinTheLimitOfTheTypedSet", With(ClassSpecial, 1, 12), u"abcdefghijklmnop", u"14",
                      u"abcdefghijklmnop", 14},
        NextRulesCase{"SpecialSetOfAnUnselectedClassLeavesTheLimit", With(ClassDigits, 1, 8), u"ab", u"10", u"ab", 10}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
