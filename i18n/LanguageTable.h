#pragma once
// The language table: every text the program shows, looked up by key. Portable: no Windows header.
//
// Group names and keys are stored upper-cased (CharUpperW semantics) and compared exactly in that form, so every
// lookup is case-insensitive. The program holds one table and reads only the group "WinMain"; it is filled once
// at start-up, from a language file (LanguageFile.h) or from the built-in English table below.
#include "i18n/Plurals.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorix {

// What LookupText gives for a key that is missing or has an empty text.
inline constexpr char16_t TextNotFound[] = u"##### String not found! #####";
// The one group the program reads.
inline constexpr char16_t MainGroupName[] = u"WinMain";

struct LanguageTable {
    // Upper-cased group name -> (upper-cased key -> text).
    std::map<std::u16string, std::map<std::u16string, std::u16string>> Groups;
    // Upper-cased name of the group that SetText writes into; none before the first BeginGroup.
    std::optional<std::u16string> CurrentGroup;
    // Which forms the texts take for a number (LookupTextFor): the rule of the language whose texts these are.
    PluralRule Plurals = PluralRule::None;
};

// When a key of the built-in table came into the program. Language files of 1.00 hold every key of 1.00; a key
// added later may be missing from a file that is otherwise valid, and then its built-in English text is used
// (FillLaterTexts). A new key is added to the built-in table with AddedLater, and to the files in lang/.
enum class TextAge {
    FirstRelease, // in the table since 1.00: a valid file that lacks it shows the marker text
    AddedLater,   // added after 1.00: a valid file that lacks it gives the built-in English text
    PluralForm,   // a form of another key for a number ("<key>_one"): a file that lacks it uses its own text of that
                  // key, never the English form (LookupTextFor)
};

// One pair of the built-in table. Key "_GROUP_" opens the group named by Text; key "_END_" ends the list.
// Texts are held escaped (see UnescapeText).
struct BuiltInText {
    std::u16string_view Key;
    std::u16string_view Text;
    TextAge Age = TextAge::FirstRelease;
};

inline constexpr char16_t GroupMarkerKey[] = u"_GROUP_";
inline constexpr char16_t EndMarkerKey[] = u"_END_";

// The built-in English table in its fixed order: "_GROUP_"/"WinMain", the 22 texts of 1.00, the texts added
// later, the forms "<key>_one" of the texts that a number fills or stands beside (NumberedKeys), "_END_"/"".
std::span<const BuiltInText> BuiltInEnglishTable();

// The keys that take a form for their number: the texts filled with a number ("clip", the strength texts that show
// bits) and the captions beside the spin fields ("chars", "equal", "seq", "seconds").
std::span<const std::u16string_view> NumberedKeys();

// Removes all groups and texts and the plural rule; afterwards there is no current group.
void Clear(LanguageTable& table);
// Creates the group (or empties it when it exists) and makes it the current group.
void BeginGroup(LanguageTable& table, std::u16string_view name);
// Stores the text under the upper-cased key in the current group, replacing an older text. Without a current
// group (no BeginGroup since the last Clear) the text is dropped.
void SetText(LanguageTable& table, std::u16string_view key, std::u16string_view text);

// Resolves backslash escapes: \" \\ \a \b \f \n \r \t \v (lower-case letters only). A backslash before any
// other character, or at the very end, is copied unchanged.
std::u16string UnescapeText(std::u16string_view text);

// Fills the table (which the caller has emptied) from the built-in English table, with the English plural rule.
void LoadBuiltInLanguage(LanguageTable& table);

// After a language file was loaded: every built-in key added after 1.00 that the file does not hold (in the
// built-in table's group; a key present with an empty text counts as held) gets its built-in English text. Keys
// of 1.00, plural forms and the current group are left as they are.
void FillLaterTexts(LanguageTable& table);

// After a language file was loaded: every text of a built-in key (in the built-in table's group) whose placeholders
// differ from those of the key's built-in English text is replaced by that English text, so that no text loses or
// gains a value it is filled with, or formats to nothing. Placeholders as PlaceholdersOf reads them: the number of
// "%s" and, in a text that is filled (its English text has a placeholder), any "%" that FormatText refuses; a text
// shown as it is may hold a percent sign. Keys of every age alike; a key that is missing or has an empty text is left
// as it is (it shows the marker text), and so are keys the built-in table does not know. A form of a key
// ("<key>_one", "_few", "_many") is held against the key's English text too; one whose placeholders differ is
// removed, so that its numbers take the file's own text of the key.
void KeepBuiltInPlaceholders(LanguageTable& table);

// The text of the key in the group "WinMain", or TextNotFound when the group or key is missing or the text is
// empty. Never fails.
std::u16string LookupText(const LanguageTable& table, std::u16string_view key);

// The form of the key's text for a number as shown (numberText, see PluralCategoryOf): "<key>_one", "_few" or
// "_many" by the table's plural rule when the table holds that form with a text, otherwise the key's own text
// (the form "other"), as LookupText gives it. A text that shows no number ("-1", "", "12a") takes the key's own.
std::u16string LookupTextFor(const LanguageTable& table, std::u16string_view key, std::u16string_view numberText);

} // namespace quorix
