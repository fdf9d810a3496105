/*
 * Loads a language file through the preference reader into the language table. When the path is
 * empty, the file cannot be opened or its version check fails, the built-in English table is used
 * instead. LoadLanguage opens and closes the file, and LoadLanguageFromReader does the work on an
 * open reader: the version check, then every group's keys, then the later texts filled in and the
 * texts with wrong placeholders replaced.
 */
#include "i18n/LanguageFile.h"

#include "platform/portable/Letters.h"
#include "platform/portable/PathText.h"

#include <algorithm>
#include <iterator>

namespace quorix {
namespace {

// The text between the quotes: the first and the last character of the value are dropped, whatever they are.
std::u16string_view StripQuotes(std::u16string_view value) {
    // A value of two characters or fewer, such as a bare pair of quotes, gives the empty text.
    return value.size() <= 2 ? std::u16string_view{} : value.substr(1, value.size() - 2);
}

bool PassesVersionCheck(PreferenceReader& reader) {
    SelectGroup(reader, LanguageVersionGroup);
    // The value read must equal the version text exactly; nothing is trimmed or case-folded.
    return ReadTextValue(reader, LanguageVersionKey, u"") == LanguageVersion;
}

void LoadGroupKeys(LanguageTable& table, PreferenceReader& reader) {
    while (NextKey(reader)) {
        // Quotes come off before escapes are resolved, so an escaped quote inside the value stays
        // in the text.
        const std::u16string text = UnescapeText(StripQuotes(KeyValue(reader)));
        SetText(table, KeyName(reader), ApplyAmpersandRule(text));
    }
}

LanguageLoadResult UseBuiltIn(LanguageTable& table, LanguageLoadResult result) {
    // LoadBuiltInLanguage expects an emptied table. The result is passed through so that each
    // caller can fall back in one return.
    Clear(table);
    LoadBuiltInLanguage(table);
    return result;
}

} // namespace

bool IsLanguageName(std::u16string_view name) {
    return IsBareFileName(name);
}

std::u16string ApplyAmpersandRule(std::u16string_view text) {
    const auto count = std::count(text.begin(), text.end(), u'&');
    if (count == 0)
        return std::u16string(text);
    // A single "&" before a letter is an access key and stays. "&&Save" (count 2) and "Save&"
    // (nothing after it) lose every "&".
    if (count == 1) {
        const std::size_t at = text.find(u'&');
        if (at + 1 < text.size() && IsLetter(text[at + 1]))
            return std::u16string(text);
    }
    std::u16string result;
    result.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(result), [](char16_t c) { return c != u'&'; });
    return result;
}

LanguageLoadResult LoadLanguageFromReader(LanguageTable& table, PreferenceReader& reader) {
    Clear(table);
    if (!PassesVersionCheck(reader))
        return UseBuiltIn(table, LanguageLoadResult::FileInvalid);
    ExamineGroups(reader);
    while (NextGroup(reader)) {
        if (!ExamineKeys(reader))
            continue;
        // BeginGroup empties a group it already holds, so if NextGroup gives a name twice, only
        // the keys of its last occurrence remain.
        BeginGroup(table, GroupName(reader));
        LoadGroupKeys(table, reader);
    }
    FillLaterTexts(table);
    KeepBuiltInPlaceholders(table);
    return LanguageLoadResult::Loaded;
}

LanguageLoadResult LoadLanguage(LanguageTable& table, std::u16string_view path) {
    Clear(table);
    if (path.empty())
        return UseBuiltIn(table, LanguageLoadResult::PathEmpty);
    PreferenceReader reader;
    if (!OpenPreferenceFile(reader, path)) // a file whose bytes are no text was opened: it is invalid
        return UseBuiltIn(table, reader.NotText ? LanguageLoadResult::FileInvalid : LanguageLoadResult::FileNotOpened);
    const LanguageLoadResult result = LoadLanguageFromReader(table, reader);
    // LoadLanguageFromReader leaves the reader open, so it is closed here, and only on the path
    // where it was opened.
    ClosePreferenceFile(reader);
    return result;
}

} // namespace quorix
