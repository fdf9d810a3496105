#include "generator/RuleRanges.h"

#include <algorithm>

namespace quorix {

void FitRulesToWindowRanges(PasswordRules& rules) {
    if (rules.Option != OptionRequired) {
        rules.Option = OptionAllowed;
    }
    // No box of the window could show a class set without any class: such a file gets the default classes.
    if ((rules.CharacterClasses & AllClasses) == 0) {
        rules.CharacterClasses = AllClasses;
    }
    // A copy of the bound: std::max would take the constant by reference, which makes the linker keep it.
    rules.Length = std::max(rules.Length, std::int64_t{LengthRange.Min});
    if (rules.MaxEqual != NoLimit) {
        rules.MaxEqual = MaxEqualRange.Clamp(rules.MaxEqual);
    }
    if (rules.MaxSequence != NoLimit) {
        rules.MaxSequence = MaxSequenceRange.Clamp(rules.MaxSequence);
    }
}

} // namespace quorix
