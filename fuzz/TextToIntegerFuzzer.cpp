// Checks the rule for typed numbers on arbitrary UTF-16 text: the value of the digits agrees with strtoll on
// every run short enough not to wrap, and blanks, signs and trailing text behave as the rule says.
#include "fuzz/FuzzCheck.h"
#include "platform/portable/TextNumber.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using quorix::TextToInteger;

constexpr std::u16string_view DecimalDigits = u"0123456789";
constexpr std::u16string_view HexDigits = u"0123456789abcdefABCDEF";
constexpr std::u16string_view BinaryDigits = u"01";

struct Parsed {
    bool negative = false;
    int base = 10;
    std::string digits; // the run of digits the rule reads, in ASCII
};

Parsed Split(std::u16string_view text) {
    Parsed parsed;
    std::size_t i = text.find_first_not_of(u" \t");
    i = i == std::u16string_view::npos ? text.size() : i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        parsed.negative = text[i++] == u'-';
    }
    std::u16string_view digitSet = DecimalDigits;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'%')) {
        parsed.base = text[i] == u'$' ? 16 : 2;
        digitSet = text[i++] == u'$' ? HexDigits : BinaryDigits;
    }
    for (; i < text.size() && digitSet.find(text[i]) != std::u16string_view::npos; ++i) {
        parsed.digits.push_back(static_cast<char>(text[i]));
    }
    return parsed;
}

// Longest runs whose value still fits in 63 bits whatever the digits.
std::size_t SafeLength(int base) {
    return base == 10 ? 18 : base == 16 ? 15 : 63;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::u16string text(size / 2, u'\0');
    for (std::size_t k = 0; k < text.size(); ++k) {
        text[k] = static_cast<char16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    }
    const std::int64_t value = TextToInteger(text);
    const Parsed parsed = Split(text);
    if (parsed.digits.empty()) {
        FUZZ_CHECK(value == 0);
    } else if (parsed.digits.size() <= SafeLength(parsed.base)) {
        const long long magnitude = std::strtoll(parsed.digits.c_str(), nullptr, parsed.base);
        FUZZ_CHECK(value == (parsed.negative ? -magnitude : magnitude));
    }
    // Blanks before the number and text after it never change the value.
    FUZZ_CHECK(TextToInteger(u" \t " + text) == value);
    FUZZ_CHECK(TextToInteger(text + u"x") == value);
    // A sign before an unsigned text negates the value, wrapping like the rule's 64-bit arithmetic.
    const std::size_t start = std::min(text.find_first_not_of(u" \t"), text.size());
    const std::u16string unsignedPart = text.substr(start);
    if (unsignedPart.empty() || (unsignedPart[0] != u'-' && unsignedPart[0] != u'+')) {
        const auto negated = static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(value));
        FUZZ_CHECK(TextToInteger(u"-" + unsignedPart) == negated);
        FUZZ_CHECK(TextToInteger(u"+" + unsignedPart) == value);
    }
    return 0;
}
