#pragma once
// Making one passphrase from the rules and a word list. Portable: no Windows header.
//
// A passphrase is rules.Words words, each drawn uniformly and independently from the list, joined by
// rules.Separator. With rules.Option OptionRequired ("must contain"), each selected class that the list does not give
// by its words (ClassesGivenByWords) is added once, drawn after the words in this order: capital letters by writing
// one word, drawn at random, with a capital first letter (CapitaliseFirst); digits by one random digit of DigitSet
// after one random word; special characters by one random character of the special set, less the separator's
// characters, after one random word. A digit and a special character after the same word stand digit first. With
// any other option nothing is added; the lowercase class has no effect on words.
#include "generator/Generator.h"
#include "generator/PasswordRules.h"
#include "generator/RandomSource.h"
#include "generator/RuleRanges.h"
#include "generator/WordList.h"

#include <cstdint>
#include <string>

namespace quorix {

// What a passphrase of rules and list is drawn as: Words words of the list, and the additions. The generator and the
// strength figure both work from it.
struct PassphraseShape {
    GenerationStatus Status = GenerationStatus::NothingAsked; // Generated: the rules make passphrases
    std::int64_t Words = 0;
    std::u16string Separator;
    bool AddCapital = false;   // one word, drawn at random, with a capital first letter
    bool AddDigit = false;     // one digit of DigitSet after one random word
    std::u32string AddSpecial; // when not empty: one of these after one random word (distinct, in the set's order)
};

PassphraseShape PassphraseShapeOf(const PasswordRules& rules, const WordList& list);

// Whether the separator can join words: 1 to MaxSeparatorLength code points, each a password character.
bool IsSeparatorText(std::u16string_view separator);

// Generated: Text holds the passphrase. NothingAsked: the list is empty or Words is 0 or less. Impossible: the rules
// cannot be met (the separator is empty, too long or holds no password character; a required class cannot be added:
// capitals to a list that cannot gain them, special characters when every one of the set is in the separator or
// the set is empty). RandomFailure as for GeneratePassword. Every word, index and draw is wiped before it returns.
GeneratedPassword GeneratePassphrase(const PasswordRules& rules, const WordList& list, RandomDraws random);

// The same with the shape made once (PassphraseShapeOf of the rules and list), for many passphrases of one set of
// rules: making the shape looks at every word of the list.
GeneratedPassword GeneratePassphrase(const PassphraseShape& shape, const WordList& list, RandomDraws random);

} // namespace quorix
