#include "generator/PasswordRules.h"

#include <utility>

namespace quorix {

std::u16string BuildCharacterPool(std::int64_t characterClasses, std::u16string_view specialText) {
    std::u16string pool;
    if (characterClasses & ClassDigits) {
        pool += DigitSet;
    }
    if (characterClasses & ClassUpper) {
        pool += UpperSet;
    }
    if (characterClasses & ClassLower) {
        pool += LowerSet;
    }
    if (characterClasses & ClassSpecial) {
        pool += specialText;
    }
    return pool;
}

PreparedPool::PreparedPool(std::u16string text) : text_(std::move(text)) {
    if (text_.size() >= 0xFFFF) {
        tabled_ = false;
        return;
    }
    for (std::size_t i = text_.size(); i-- > 0;) {
        if (text_[i] < first_.size()) {
            first_[text_[i]] = static_cast<std::uint16_t>(i + 1);
        }
    }
}

std::int64_t ComputeLengthLimit(std::size_t poolLength, std::int64_t maxEqual) {
    if (maxEqual == NoLimit) {
        return MaxLength;
    }
    if (maxEqual <= 0 || poolLength == 0) {
        return 0;
    }
    // Either factor alone may reach MaxLength; compare before multiplying so that no product overflows.
    if (maxEqual >= MaxLength || poolLength >= static_cast<std::size_t>(MaxLength)) {
        return MaxLength;
    }
    std::int64_t product = static_cast<std::int64_t>(poolLength) * maxEqual;
    return product < MaxLength ? product : MaxLength;
}

} // namespace quorix
