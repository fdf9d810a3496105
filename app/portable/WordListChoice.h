#pragma once
// The window's side of the word mode, the decisions without the window: what the drop-down of word lists offers
// and shows, the message about lists that cannot be used, and how edits of the number of words and of the separator
// change the rules. Portable: no Windows header.
#include "app/portable/WordLists.h"
#include "generator/PasswordRules.h"
#include "i18n/LanguageTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// Language keys of the messages about word lists. Each names the list's file with its first "%s".
inline constexpr char16_t WordListLineKey[] = u"wordListLine";         // file, line: no word
inline constexpr char16_t WordListEncodingKey[] = u"wordListEncoding"; // file, line: not UTF-8
inline constexpr char16_t WordListLargeKey[] = u"wordListLarge";       // file: above 1 MiB
inline constexpr char16_t WordListFewKey[] = u"wordListFew";           // file: fewer than 1024 words
inline constexpr char16_t WordListUnreadKey[] = u"wordListUnread";     // file: could not be read
inline constexpr char16_t WordListMissingKey[] = u"wordListMissing";   // the list named, the list used instead
inline constexpr char16_t WordListNoneKey[] = u"wordListNone";         // the program's folder of lists

// What the drop-down offers: the usable lists by name, in the order found, and the one chosen.
struct WordListOffer {
    std::vector<std::u16string> Names;
    // The list in use (WordListInUse of the rules); when no usable list has that name, the language's default, then
    // the first; -1 when there is none.
    std::int64_t Chosen = -1;
    bool InUseMissing = false; // no usable list has the name WordListInUse gives
};
WordListOffer OfferWordLists(const std::vector<FoundWordList>& found, const PasswordRules& rules,
                             std::u16string_view languageName);

// The notice shown once the lists are read: one paragraph per list that cannot be used (naming its file, and its
// line where one is at fault), then, when the list in use is missing, which one is used instead, or, when there is
// none, where lists belong. Empty when there is nothing to say.
std::u16string WordListNotice(const std::vector<FoundWordList>& found, const WordListOffer& offer,
                              std::u16string_view inUse, std::u16string_view programListFolder,
                              const LanguageTable& texts);

// The number of words as the words field's text gives it, in WordsRange (text without leading digits reads as 0).
std::int64_t WordsFromField(std::u16string_view fieldText);

// An edit of the separator field: the separator the rules take, and the text the field must show when it differs
// from what it holds (characters that are no password characters, and those after the fourth, taken out).
struct SeparatorEdit {
    std::u16string Separator;
    std::optional<std::u16string> Field;
};
// While the field is typed in: an empty field keeps the separator, which leaving the field then shows again.
SeparatorEdit ChangeSeparatorText(std::u16string_view separator, std::u16string_view fieldText);
SeparatorEdit LeaveSeparatorField(std::u16string_view separator, std::u16string_view fieldText);

} // namespace quorix
