// Case-insensitive search, the same on every system: it lowers characters through the system's LowerCaseChar.
#include "platform/system/TextCase.h"

namespace quorix {

std::int64_t FindTextNoCase(std::u16string_view text, std::u16string_view pattern, std::int64_t start) {
    const auto size = static_cast<std::int64_t>(text.size());
    const auto patternSize = static_cast<std::int64_t>(pattern.size());
    // Clamping makes a start of 0 or a negative start search from the first character.
    start = start < 1 ? 1 : start;
    if (patternSize == 0 || size == 0 || start > size) {
        return 0;
    }
    // The pattern is lowered once; text characters are lowered as they are compared.
    std::u16string lowPattern(pattern.size(), u'\0');
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        lowPattern[i] = LowerCaseChar(pattern[i]);
    }
    // The loop stops when the remaining text is shorter than the pattern; for text "Hello" and
    // pattern "LL" from 1, it matches at index 2 and returns 3.
    for (std::int64_t at = start - 1; at + patternSize <= size; ++at) {
        std::int64_t i = 0;
        while (i < patternSize && LowerCaseChar(text[at + i]) == lowPattern[i]) {
            ++i;
        }
        if (i == patternSize) {
            return at + 1;
        }
    }
    return 0;
}

} // namespace quorix
