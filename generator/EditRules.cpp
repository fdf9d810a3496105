/*
 * Turns each action in the rules window into a RuleEdit, which holds a copy of the rules and
 * window state with the action applied plus any field values the window must show anew. Every
 * handler starts from Unchanged and returns a new edit, so it never alters its inputs. When the
 * classes or the special set change, the character pool is rebuilt and the length limit is
 * recomputed from the pool's size and MaxEqual. A length above the new limit is cut down to it.
 * StartRuleEditing fills the pool and the limit that the later handlers read from the state.
 */
#include "generator/EditRules.h"

#include "generator/RuleRanges.h"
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
    // The pool comes from the field's current text, not from Rules.SpecialCharacters, so the limit
    // follows what is typed before the field is left.
    edit.State.CharacterPool = PreparedPool(BuildCharacterPool(edit.Rules.CharacterClasses, specialFieldText));
    // The length field's text is compared, not Rules.Length: a field reading "500" with a new
    // limit of 200 sets both the rule and the field to 200.
    UpdateLengthLimit(edit, TextToInteger(lengthFieldText));
}

// The field is set only when its text is not already the decimal form of the value.
std::optional<std::int64_t> FieldUpdate(std::u16string_view fieldText, std::int64_t value) {
    // A field reading "007" that is clamped to 7 differs from "7" and is rewritten; a field
    // already reading "7" gets nullopt and is left alone.
    std::string digits = std::to_string(value);
    if (fieldText == std::u16string(digits.begin(), digits.end())) {
        return std::nullopt;
    }
    return value;
}

} // namespace

void UpdateLengthLimit(RuleEdit& edit, std::int64_t comparisonLength) {
    // The limit depends on the pool size and MaxEqual, so it must be recomputed after either
    // changes.
    edit.State.LengthLimit = ComputeLengthLimit(edit.State.CharacterPool.size(), edit.Rules.MaxEqual);
    edit.LengthMaximum = edit.State.LengthLimit;
    // Only a length above the limit is lowered; raising a length below LengthRange.Min is left to
    // LeaveLengthField.
    if (comparisonLength > edit.State.LengthLimit) {
        edit.Rules.Length = edit.State.LengthLimit;
        edit.LengthField = edit.State.LengthLimit;
    }
}

RuleEdit StartRuleEditing(const PasswordRules& rules) {
    RuleEdit edit = Unchanged(rules, RulesWindowState{});
    edit.State.CharacterPool = PreparedPool(BuildCharacterPool(rules.CharacterClasses, rules.SpecialCharacters));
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
    std::u16string shown(specialFieldText);
    // Texts longer than three units become the last good set. A shorter text shows and uses the
    // last good set instead, when one exists. The pool is not rebuilt here.
    if (shown.size() > 3) {
        edit.State.LastGoodSpecialSet = shown;
    } else if (state.LastGoodSpecialSet.size() > 3) {
        shown = state.LastGoodSpecialSet;
        edit.SpecialField = shown;
    }
    edit.Rules.SpecialCharacters = shown;
    return edit;
}

RuleEdit LeaveSpecialField(const PasswordRules& rules, const RulesWindowState& state,
                           std::u16string_view specialFieldText, std::u16string_view lengthFieldText) {
    RuleEdit edit = Unchanged(rules, state);
    RebuildPool(edit, specialFieldText, lengthFieldText);
    edit.Rules.SpecialCharacters = std::u16string(specialFieldText);
    return edit;
}

RuleEdit ChangeMaxEqual(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText) {
    RuleEdit edit = Unchanged(rules, state);
    // Text with no digits reads as 0 before clamping. MaxEqual changes the limit, so the current
    // length is checked against the new limit.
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
    // The field is rewritten only when the value was moved into range; the upper bound is the
    // limit kept in the state.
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
    // The special field is applied first, so that LeaveLengthField checks the length against the
    // limit of the rebuilt pool.
    const RuleEdit special = LeaveSpecialField(rules, state, specialFieldText, lengthFieldText);
    return LeaveLengthField(special.Rules, special.State, lengthFieldText).Rules;
}

} // namespace quorix
