#include "generator/RuleRanges.h"

#include "generator/Passphrase.h"
#include "generator/WordList.h"
#include "platform/portable/CodePoints.h"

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
    rules.Words = WordsRange.Clamp(rules.Words);
    // The separator as the special set is taken: without what is no password character; then its first
    // MaxSeparatorLength characters, or the default when none is left.
    std::u16string separator = PasswordCharactersOnly(rules.Separator);
    std::size_t end = 0;
    for (std::size_t count = 0; end < separator.size() && count < MaxSeparatorLength; ++count) {
        NextCodePoint(separator, end);
    }
    separator.resize(end);
    rules.Separator = separator.empty() ? std::u16string(DefaultSeparator) : separator;
    if (!IsWordListName(rules.WordList)) {
        rules.WordList.clear();
    }
}

} // namespace quorix
