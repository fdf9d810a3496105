#pragma once
// How edits made in the main window change the password rules. Every operation is a pure function: it takes the
// rules, the window's rule state and what the edited field holds, and returns the new rules and state together
// with what the window must show. The window applies a RuleEdit like this:
//   rules = edit.Rules; state = edit.State;
//   LengthMaximum    -> maximum of the length spin (10)
//   LengthField      -> number shown in the length spin (10)
//   MaxEqualField    -> number shown in the MaxEqual spin (13)
//   MaxSequenceField -> number shown in the MaxSequence spin (16)
//   SpecialField     -> text of the special-characters field (7), set without raising a change event
//   RetickClass      -> tick the class box that was just cleared again
// Fields left empty mean "leave that control alone". Portable: no Windows header.
#include "generator/PasswordRules.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorix {

// What the window keeps beside the rules while it is open; never saved.
struct RulesWindowState {
    PreparedPool CharacterPool;
    std::int64_t LengthLimit = MaxLength;
    std::u16string LastGoodSpecialSet; // last special text of 4 or more characters (code points); empty at start-up

    friend bool operator==(const RulesWindowState&, const RulesWindowState&) = default;
};

struct RuleEdit {
    PasswordRules Rules;
    RulesWindowState State;
    std::optional<std::int64_t> LengthMaximum;
    std::optional<std::int64_t> LengthField;
    std::optional<std::int64_t> MaxEqualField;
    std::optional<std::int64_t> MaxSequenceField;
    std::optional<std::u16string> SpecialField;
    bool RetickClass = false;
};

// Recomputes edit.State.LengthLimit from edit.State.CharacterPool and edit.Rules.MaxEqual and reports it as the
// new maximum of the length spin; when comparisonLength is above the new limit, Length and the length field
// become the limit. Used by the operations below; the window does not need to call it itself.
void UpdateLengthLimit(RuleEdit& edit, std::int64_t comparisonLength);

// The special set: every operation that takes the special field's text keeps only its password characters
// (PasswordCharactersOnly) and, when that removed something, puts the rest back into the field; rules and pool
// never hold a character that is no password character (IsPasswordCharacter). While the field is typed in
// (ChangeSpecialText) a lone surrogate stays in the field, and may stay in the remembered set, as the first half of a
// character beyond U+FFFF whose second half is still to come; leaving the field takes it out. Lengths count code
// points.

// Window being filled from the loaded rules: first pool and limit, compared with the stored Length. A loaded
// special set that holds characters no password may hold is shown and kept without them.
RuleEdit StartRuleEditing(const PasswordRules& rules);

// Option button 1 or 2 clicked (option is OptionRequired or OptionAllowed).
RuleEdit SelectOption(const PasswordRules& rules, const RulesWindowState& state, std::int64_t option);

// Class box (3 to 6) clicked and now ticked. classBit is ClassDigits, ClassUpper, ClassLower or ClassSpecial;
// specialFieldText is the text of field 7 and lengthFieldText that of spin 10.
RuleEdit SelectClass(const PasswordRules& rules, const RulesWindowState& state, std::int64_t classBit,
                     std::u16string_view specialFieldText, std::u16string_view lengthFieldText);

// Class box (3 to 6) clicked and now cleared. Refused (RetickClass) when it was the only selected class.
RuleEdit DeselectClass(const PasswordRules& rules, const RulesWindowState& state, std::int64_t classBit,
                       std::u16string_view specialFieldText, std::u16string_view lengthFieldText);

// Special-characters field (7): change event (every edit). Does not rebuild the pool.
RuleEdit ChangeSpecialText(const PasswordRules& rules, const RulesWindowState& state,
                           std::u16string_view specialFieldText);

// Special-characters field (7): focus-lost event. Rebuilds the pool.
RuleEdit LeaveSpecialField(const PasswordRules& rules, const RulesWindowState& state,
                           std::u16string_view specialFieldText, std::u16string_view lengthFieldText);

// MaxEqual spin (13): change event. Clamped to 1..4 at once.
RuleEdit ChangeMaxEqual(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText);

// MaxSequence spin (16): change event. Clamped to 1..3 at once.
RuleEdit ChangeMaxSequence(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText);

// Length spin (10): focus-lost event. Clamped to 4..LengthLimit (4 wins when the limit is lower).
RuleEdit LeaveLengthField(const PasswordRules& rules, const RulesWindowState& state, std::u16string_view fieldText);

// The rules the next password would be made with while field 7 holds specialFieldText and spin 10 holds
// lengthFieldText: the special set as typed, and the length as leaving both fields would set it (the pool
// rebuilt from the special text, then the length clamped to 4..the new limit). The other fields take effect at
// once, so rules already holds them. Changes nothing.
PasswordRules RulesForNextPassword(const PasswordRules& rules, const RulesWindowState& state,
                                   std::u16string_view specialFieldText, std::u16string_view lengthFieldText);

} // namespace quorix
