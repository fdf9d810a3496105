// Portable upper- and lower-casing with the simple mappings that Windows' CharUpperW / CharLowerW apply to the
// scripts the program meets in practice: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic. Other code units
// stay as they are. Like Windows, only reversible pairs are mapped: the micro sign, dotless i, long s, final sigma
// and capital I with dot above keep their form.
#include "platform/system/TextCase.h"

#include <array>

namespace quorix {
namespace {

// A run of capital letters. Contiguous: every capital c in [First, Last] has the small letter c + Delta.
// Paired: capitals and small letters alternate (First, First + 1), (First + 2, First + 3), ...
struct CaseRange {
    char16_t First;
    char16_t Last;
    int Delta;
    bool Paired;
};

constexpr std::array<CaseRange, 32> CaseRanges{{
    {u'A', u'Z', 32, false},
    {u'\u00C0', u'\u00D6', 32, false},
    {u'\u00D8', u'\u00DE', 32, false},
    {u'\u0178', u'\u0178', -121, false}, // Y with diaeresis; its small letter U+00FF lies in Latin-1
    {u'\u0100', u'\u012F', 1, true},
    {u'\u0132', u'\u0137', 1, true},
    {u'\u0139', u'\u0148', 1, true},
    {u'\u014A', u'\u0177', 1, true},
    {u'\u0179', u'\u017E', 1, true},
    {u'\u0370', u'\u0373', 1, true},
    {u'\u0376', u'\u0377', 1, true},
    {u'\u0386', u'\u0386', 38, false},
    {u'\u0388', u'\u038A', 37, false},
    {u'\u038C', u'\u038C', 64, false},
    {u'\u038E', u'\u038F', 63, false},
    {u'\u0391', u'\u03A1', 32, false},
    {u'\u03A3', u'\u03AB', 32, false},
    {u'\u03D8', u'\u03EF', 1, true},
    {u'\u0400', u'\u040F', 80, false},
    {u'\u0410', u'\u042F', 32, false},
    {u'\u0460', u'\u0481', 1, true},
    {u'\u048A', u'\u04BF', 1, true},
    {u'\u04C0', u'\u04C0', 15, false},
    {u'\u04C1', u'\u04CE', 1, true},
    {u'\u04D0', u'\u04FF', 1, true},
    {u'\u0500', u'\u052F', 1, true},
    {u'\u037F', u'\u037F', 116, false},
    {u'\u03CF', u'\u03CF', 8, false},
    {u'\u03F7', u'\u03F8', 1, true},
    {u'\u03F9', u'\u03F9', -7, false},
    {u'\u03FA', u'\u03FB', 1, true},
    {u'\u03FD', u'\u03FF', -130, false},
}};

bool IsCapitalIn(const CaseRange& range, char16_t c) {
    if (c < range.First || c > range.Last)
        return false;
    return !range.Paired || (c - range.First) % 2 == 0;
}

} // namespace

char16_t LowerCaseChar(char16_t c) {
    for (const CaseRange& range : CaseRanges) {
        if (IsCapitalIn(range, c))
            return static_cast<char16_t>(c + range.Delta);
    }
    return c;
}

char16_t UpperCaseChar(char16_t c) {
    for (const CaseRange& range : CaseRanges) {
        const int capital = c - range.Delta;
        if (capital >= 0 && capital <= 0xFFFF && IsCapitalIn(range, static_cast<char16_t>(capital)))
            return static_cast<char16_t>(capital);
    }
    return c;
}

std::u16string UpperCaseText(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result)
        c = UpperCaseChar(c);
    return result;
}

std::u16string LowerCaseText(std::u16string_view text) {
    std::u16string result(text);
    for (char16_t& c : result)
        c = LowerCaseChar(c);
    return result;
}

} // namespace quorix
