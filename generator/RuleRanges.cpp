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
    rules.Length = std::max(rules.Length, LengthRange.Min);
    if (rules.MaxEqual != NoLimit) {
        rules.MaxEqual = MaxEqualRange.Clamp(rules.MaxEqual);
    }
    if (rules.MaxSequence != NoLimit) {
        rules.MaxSequence = MaxSequenceRange.Clamp(rules.MaxSequence);
    }
}

} // namespace quorix
