#pragma once
// An independent brute-force oracle for the strength figure: it follows the generator step by step (pool positions,
// use counts per position, the run rule, the forced characters of required mode and the shuffle) and sums the
// probability of every password text, for rules small enough to enumerate. A pool position is a code point.
#include "generator/PasswordRules.h"

#include <map>
#include <string>

namespace quorix::oracle {

struct OracleLaw {
    std::map<std::u32string, double> Probability; // given that a password is made; empty when none can be
    double Success = 0;                           // chance that one attempt (or pass) makes a password
    double Shannon = 0;
    double MinEntropy = 0;
};

// The special set as code points: a surrogate pair is one character; lone surrogates, control and format characters
// are left out (the characters the tests use: C0 controls, U+200B).
std::u32string SpecialCodePoints(std::u16string_view text);

// The pool, one code point per position.
std::u32string PoolOf(const PasswordRules& rules);

OracleLaw Enumerate(const PasswordRules& rules);

} // namespace quorix::oracle
