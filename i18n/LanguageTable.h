#pragma once
// The language table: every text the program shows, looked up by key. Portable: no Windows header.
//
// Group names and keys are stored upper-cased (CharUpperW semantics) and compared exactly in that form, so every
// lookup is case-insensitive. The program holds one table and reads only the group "WinMain"; it is filled once
// at start-up, from a language file (LanguageFile.h) or from the built-in English table below.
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
};

// One pair of the built-in table. Key "_GROUP_" opens the group named by Text; key "_END_" ends the list.
// Texts are held escaped (see UnescapeText).
struct BuiltInText {
    std::u16string_view Key;
    std::u16string_view Text;
};

inline constexpr char16_t GroupMarkerKey[] = u"_GROUP_";
inline constexpr char16_t EndMarkerKey[] = u"_END_";

// The built-in English table in its fixed order: "_GROUP_"/"WinMain", the 22 texts of 1.00, the 5 texts of the
// strength line, "_END_"/"".
std::span<const BuiltInText> BuiltInEnglishTable();

// Removes all groups and texts; afterwards there is no current group.
void Clear(LanguageTable& table);
// Creates the group (or empties it when it exists) and makes it the current group.
void BeginGroup(LanguageTable& table, std::u16string_view name);
// Stores the text under the upper-cased key in the current group, replacing an older text. Without a current
// group (no BeginGroup since the last Clear) the text is dropped.
void SetText(LanguageTable& table, std::u16string_view key, std::u16string_view text);

// Resolves backslash escapes: \" \\ \a \b \f \n \r \t \v (lower-case letters only). A backslash before any
// other character, or at the very end, is copied unchanged.
std::u16string UnescapeText(std::u16string_view text);

// Fills the table (which the caller has emptied) from the built-in English table.
void LoadBuiltInLanguage(LanguageTable& table);

// The text of the key in the group "WinMain", or TextNotFound when the group or key is missing or the text is
// empty. Never fails.
std::u16string LookupText(const LanguageTable& table, std::u16string_view key);

} // namespace quorix
