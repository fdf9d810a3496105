#pragma once
// Plural forms: which form of a text a number takes in a language. Portable: no Windows header.
//
// A language's numbers fall into the plural categories of the Unicode CLDR (plurals.xml), and a language file may
// hold a form of a text for each: the key itself is the form "other", and "<key>_one", "<key>_few" and "<key>_many"
// are the others. The category comes from the number as the text shows it, by the CLDR operands of its decimal
// text: i, the integer digits; v, how many digits follow the decimal point; n, the value. So "1" is "one" in
// English but "1.0" and "71.3" are "other" (v = 1). The program's numbers stay below a million, so the "many" that
// Spanish, French, Italian and Portuguese give to multiples of a million is not held here.
#include <string_view>

namespace quorix {

enum class PluralCategory {
    One,
    Few,
    Many,
    Other,
};

// The rule families of the shipped languages, named in the column "plural rule" of i18n/languages.csv.
enum class PluralRule {
    None,       // every number is "other": the texts' base forms only (a language file the table does not name)
    English,    // one: i = 1 and v = 0 (English, German, Dutch, Italian)
    Spanish,    // one: n = 1 (Spanish, Hungarian)
    French,     // one: i = 0,1
    Portuguese, // one: i = 0..1
    Russian,    // one: v = 0 and i % 10 = 1 and i % 100 != 11; few: v = 0 and i % 10 = 2..4 and i % 100 != 12..14;
                // many: every other v = 0
    Polish,     // one: i = 1 and v = 0; few: as Russian; many: every other v = 0
};

// The category of a number text under a rule. A number text is ASCII digits, optionally followed by "." and more
// digits ("4", "021", "71.3"); any other text (empty, a sign such as "-1", blanks, letters, a second ".") shows no
// number and is "other".
PluralCategory PluralCategoryOf(PluralRule rule, std::u16string_view numberText);

// The ending of the key of a form: "_one", "_few", "_many"; empty for "other" (the key itself).
std::u16string_view PluralFormSuffix(PluralCategory category);

} // namespace quorix
