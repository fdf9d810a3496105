/*
 * Turns the word lists that were found into what the window offers and says, and turns field text
 * into rule values. OfferWordLists collects the names of the usable lists and picks one through
 * IndexOfName. WordListNotice uses that same offer and found vector to build its paragraphs.
 * LeaveSeparatorField starts from ChangeSeparatorText's filtering and then also rewrites a field
 * that was left empty.
 */
#include "app/portable/WordListChoice.h"

#include "generator/RuleRanges.h"
#include "i18n/FormatText.h"
#include "platform/portable/TextNumber.h"

namespace quorix {
namespace {

// The name is resolved with letter case ignored through FindUsableList. The list's stored name is
// then matched exactly in names, so "english" finds the entry "English". The result is -1 for a
// missing or unusable list.
std::int64_t IndexOfName(const std::vector<FoundWordList>& found, const std::vector<std::u16string>& names,
                         std::u16string_view name) {
    const FoundWordList* list = FindUsableList(found, name);
    if (list == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == list->Name) {
            return static_cast<std::int64_t>(i);
        }
    }
    return -1;
}

std::u16string Filled(const LanguageTable& texts, std::u16string_view key, std::u16string_view items) {
    return FormatText(LookupText(texts, key), items);
}

std::u16string ProblemText(const FoundWordList& list, const LanguageTable& texts) {
    // File-level failures are checked first, because Reading holds a result only when File is
    // Read.
    if (list.File == WordFileReading::TooLarge) {
        return Filled(texts, WordListLargeKey, list.Path);
    }
    if (list.File != WordFileReading::Read) {
        return Filled(texts, WordListUnreadKey, list.Path);
    }
    const std::u16string line = DecimalText(static_cast<std::int64_t>(list.Reading.Line));
    switch (list.Reading.Problem) {
    case WordListProblem::TooLarge:
        return Filled(texts, WordListLargeKey, list.Path);
    case WordListProblem::NotUtf8:
        // Path and line go in as one argument joined by "|", for the texts that name both.
        return Filled(texts, WordListEncodingKey, list.Path + u"|" + line);
    case WordListProblem::NotAWord:
        return Filled(texts, WordListLineKey, list.Path + u"|" + line);
    case WordListProblem::TooFewWords:
        return Filled(texts, WordListFewKey, list.Path);
    case WordListProblem::None:
        break;
    }
    // A usable list gives an empty text, which AddParagraph drops.
    return {};
}

void AddParagraph(std::u16string& notice, const std::u16string& paragraph) {
    if (paragraph.empty()) {
        return;
    }
    // "\n\n" goes only between paragraphs, never before the first one.
    if (!notice.empty()) {
        notice += u"\n\n";
    }
    notice += paragraph;
}

// The text cut after `most` code points; a pair of surrogates is one code point and is never split.
std::u16string FirstCodePoints(std::u16string_view text, std::size_t most) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < most; ++count) {
        // A high surrogate counts together with a following low surrogate as one code point; a
        // lone surrogate counts as one. With most 4, "ab😀cd" keeps "ab😀c".
        const bool pair = text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
                          text[at + 1] <= 0xDFFF;
        at += pair ? 2 : 1;
    }
    return std::u16string(text.substr(0, at));
}

} // namespace

WordListOffer OfferWordLists(const std::vector<FoundWordList>& found, const PasswordRules& rules,
                             std::u16string_view languageName) {
    WordListOffer offer;
    for (const FoundWordList& list : found) {
        if (list.Usable()) {
            offer.Names.push_back(list.Name);
        }
    }
    // Fallback order: rules list "French", language "Deutsch", with only "English" usable, gives
    // InUseMissing and the index of "English".
    offer.Chosen = IndexOfName(found, offer.Names, WordListInUse(rules, languageName));
    if (offer.Chosen >= 0) {
        return offer;
    }
    offer.InUseMissing = true;
    offer.Chosen = IndexOfName(found, offer.Names, DefaultWordListOf(languageName));
    if (offer.Chosen < 0) {
        offer.Chosen = IndexOfName(found, offer.Names, DefaultWordList);
    }
    // With no usable list, Chosen stays -1.
    if (offer.Chosen < 0 && !offer.Names.empty()) {
        offer.Chosen = 0;
    }
    return offer;
}

std::u16string WordListNotice(const std::vector<FoundWordList>& found, const WordListOffer& offer,
                              std::u16string_view inUse, std::u16string_view programListFolder,
                              const LanguageTable& texts) {
    std::u16string notice;
    for (const FoundWordList& list : found) {
        if (!list.Usable()) {
            AddParagraph(notice, ProblemText(list, texts));
        }
    }
    // Chosen < 0 takes precedence, so when no list is usable, the missing-list paragraph is not
    // added.
    if (offer.Chosen < 0) {
        AddParagraph(notice, Filled(texts, WordListNoneKey, programListFolder));
    } else if (offer.InUseMissing) {
        AddParagraph(notice,
                     Filled(texts, WordListMissingKey,
                            std::u16string(inUse) + u"|" + offer.Names[static_cast<std::size_t>(offer.Chosen)]));
    }
    return notice;
}

std::int64_t WordsFromField(std::u16string_view fieldText) {
    return WordsRange.Clamp(TextToInteger(fieldText));
}

SeparatorEdit ChangeSeparatorText(std::u16string_view separator, std::u16string_view fieldText) {
    const std::u16string kept = FirstCodePoints(PasswordCharactersOnly(fieldText), MaxSeparatorLength);
    SeparatorEdit edit;
    // An empty or fully filtered field keeps the previous separator, so the user can clear the
    // field while typing.
    edit.Separator = kept.empty() ? std::u16string(separator) : kept;
    // The field is corrected only when filtering changed it and left something.
    if (kept != fieldText && !kept.empty()) {
        edit.Field = kept;
    }
    return edit;
}

SeparatorEdit LeaveSeparatorField(std::u16string_view separator, std::u16string_view fieldText) {
    SeparatorEdit edit = ChangeSeparatorText(separator, fieldText);
    // On leaving, any difference is shown, including a field left empty, which gets the kept
    // separator back.
    if (edit.Separator != fieldText) {
        edit.Field = edit.Separator;
    }
    return edit;
}

} // namespace quorix
