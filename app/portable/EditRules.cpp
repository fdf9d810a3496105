#include "app/portable/EditRules.h"

#include "generator/RuleRanges.h"
#include "platform/portable/CodePoints.h"
#include "platform/portable/TextNumber.h"

#include <algorithm>
#include <string>

namespace quorix {
namespace {

RuleEdit Unchanged(const PasswordRules& rules, const RulesWindowState& state) {
    RuleEdit edit;
    edit.Rules = rules;
    edit.State = state;
    return edit;
}

// Pool from the classes and the special field's text, then the limit against the length field's number.
void RebuildPool(RuleEdit& edit, std::u16string_view specialFieldText, std::u16string_view lengthFieldText) {
    PasswordRules shown = edit.Rules;
    shown.SpecialCharacters = specialFieldText;
    edit.State.CharacterPool = PreparedPool(shown);
    UpdateLengthLimit(edit, TextToInteger(lengthFieldText));
}

// The special field while it is typed in: without what is no password character, but with its lone surrogates,
// since a character beyond U+FFFF arrives one half at a time and the second half is still to come.
std::u16string FieldWhileTyping(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        if (IsPasswordCharacter(c) || (c >= 0xD800 && c <= 0xDFFF)) {
            AppendCodePoint(kept, c);
        }
    }
    return kept;
}

// The field is set only when its text is not already the decimal form of the value.
std::optional<std::int64_t> FieldUpdate(std::u16string_view fieldText, std::int64_t value) {
    std::string digits = std::to_string(value);
    if (fieldText == std::u16string(digits.begin(), digits.end())) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void UpdateLengthLimit(RuleEdit& edit, std::int64_t comparisonLength) {
    edit.State.LengthLimit = ComputeLengthLimit(edit.State.CharacterPool.size(), edit.Rules.MaxEqual);
    edit.LengthMaximum = edit.State.LengthLimit;
    if (comparisonLength > edit.State.LengthLimit) {
        edit.Rules.Length = edit.State.LengthLimit;
        edit.LengthField = edit.State.LengthLimit;
    }
}

RuleEdit StartRuleEditing(const PasswordRules& rules) {
    RuleEdit edit = Unchanged(rules, RulesWindowState{});
    edit.Rules.SpecialCharacters = PasswordCharactersOnly(rules.SpecialCharacters);
    if (edit.Rules.SpecialCharacters != rules.SpecialCharacters) {
        edit.SpecialField = edit.Rules.SpecialCharacters;
    }
    edit.State.CharacterPool = PreparedPool(edit.Rules);
    UpdateLengthLimit(edit, rules.Length);
    return edit;
}

RuleEdit SelectOption(const PasswordRules& rules, const RulesWindowState& state, std::int64_t option) {
    RuleEdit edit = Unchanged(rules, state);
    edit.Rules.Option = option == OptionRequired ? OptionRequired : OptionAllowed;
    return edit;
}

RuleEdit SelectClass(const PasswordRules& rules, const RulesWindowState& state, std::int64_t classBit,
                     std::u16string_view specialFieldText, std::u16string_view lengthFieldText) {
    RuleEdit edit = Unchanged(rules, state);
    edit.Rules.CharacterClasses |= classBit;
    RebuildPool(edit, specialFieldText, lengthFieldText);
    return edit;
}

RuleEdit DeselectClass(const PasswordRules& rules, const RulesWindowState& state, std::int64_t classBit,
                       std::u16string_view specialFieldText, std::u16string_view lengthFieldText) {
    RuleEdit edit = Unchanged(rules, state);
    // Bits beside the four class bits (from a settings file) select nothing and do not keep a class company.
    if ((rules.CharacterClasses & AllClasses) == classBit) {
        edit.RetickClass = true;
    } else {
        edit.Rules.CharacterClasses &= ~classBit;
    }
    RebuildPool(edit, specialFieldText, lengthFieldText);
    return edit;
}

RuleEdit ChangeSpecialText(const PasswordRules& rules, const RulesWindowState& state,
                           std::u16string_view specialFieldText) {
    RuleEdit edit = Unchanged(rules, state);
    std::u16string shown = FieldWhileTyping(specialFieldText);
    if (CodePointCount(shown) > 3) {
        // Only whole characters are remembered: a first half waiting for its second would otherwise come back alone
        // when the character it starts turns out to be no password character.
        std::u16string whole = PasswordCharactersOnly(shown);
        if (CodePointCount(whole) > 3) {
            edit.State.LastGoodSpecialSet = std::move(whole);
        }
    } else if (CodePointCount(state.LastGoodSpecialSet) > 3) {
        shown = state.LastGoodSpecialSet;
    }
    if (shown != specialFieldText) {
        edit.SpecialField = shown;
    }
    edit.Rules.SpecialCharacters = PasswordCharactersOnly(shown);
    return edit;
}

RuleEdit LeaveSpecialField(const PasswordRules& rules, const RulesWindowState& state,
                           std::u16string_view specialFieldText, std::u16string_view lengthFieldText) {
    RuleEdit edit = Unchanged(rules, state);
    edit.Rules.SpecialCharacters = PasswordCharactersOnly(specialFieldText);
    if (edit.Rules.SpecialCharacters != specialFieldText) {
        edit.SpecialField = edit.Rules.SpecialCharacters;
    }
    RebuildPool(edit, edit.Rules.SpecialCharacters, lengthFieldText);
    return edit;
}

RuleEdit ChangeMaxEqual(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText) {
    RuleEdit edit = Unchanged(rules, state);
    std::int64_t value = MaxEqualRange.Clamp(TextToInteger(fieldText));
    edit.MaxEqualField = FieldUpdate(fieldText, value);
    edit.Rules.MaxEqual = value;
    UpdateLengthLimit(edit, edit.Rules.Length);
    return edit;
}

RuleEdit ChangeMaxSequence(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText) {
    RuleEdit edit = Unchanged(rules, state);
    std::int64_t value = MaxSequenceRange.Clamp(TextToInteger(fieldText));
    edit.MaxSequenceField = FieldUpdate(fieldText, value);
    edit.Rules.MaxSequence = value;
    return edit;
}

RuleEdit LeaveLengthField(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText) {
    RuleEdit edit = Unchanged(rules, state);
    std::int64_t value = TextToInteger(fieldText);
    if (value < LengthRange.Min) {
        value = LengthRange.Min;
        edit.LengthField = value;
    } else if (value > state.LengthLimit) {
        value = state.LengthLimit;
        edit.LengthField = value;
    }
    edit.Rules.Length = value;
    return edit;
}

PasswordRules RulesForNextPassword(const PasswordRules& rules, const RulesWindowState& state,
                                   std::u16string_view specialFieldText, std::u16string_view lengthFieldText) {
    const RuleEdit special = LeaveSpecialField(rules, state, specialFieldText, lengthFieldText);
    return LeaveLengthField(special.Rules, special.State, lengthFieldText).Rules;
}

} // namespace quorix
