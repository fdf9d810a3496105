/*
 * Holds the program's texts in two levels of maps keyed by upper-cased group name and key, fills
 * them from the built-in English table, and picks the form of a text for a number. A file load
 * runs Clear, then BeginGroup and SetText for each group, then FillLaterTexts and
 * KeepBuiltInPlaceholders; LoadBuiltInLanguage instead needs an emptied table. The three walkers
 * of EnglishTable read it in order: "_GROUP_" sets the group the following pairs belong to, and
 * "_END_" stops the walk. Lookups read only "WinMain" and turn a missing or empty text into
 * TextNotFound.
 */
#include "i18n/LanguageTable.h"

#include "i18n/FormatText.h"
#include "platform/system/TextCase.h"

#include <array>

namespace quorix {
namespace {

// The size must equal the number of entries, 51 here: more entries would not fit, and fewer would
// leave empty pairs after "_END_" that no walker reaches. Texts stay escaped, so a backslash
// before "n" remains two characters until UnescapeText makes a line break of it, just as in a
// file's value.
constexpr std::array<BuiltInText, 51> EnglishTable{{
    {u"_GROUP_", u"WinMain"},
    {u"optRequired", u"The password must contain at least 1 character from each following group."},
    {u"optAllowed", u"The password may contain characters from the following groups."},
    {u"digits", u"Digits"},
    {u"upper", u"Capital letters"},
    {u"lower", u"Lowercase letters"},
    {u"special", u"These special characters:"},
    {u"length", u"Length of password:"},
    {u"chars", u"characters"},
    {u"max", u"Maximum"},
    {u"equal", u"equal characters"},
    {u"seq", u"adjacent consecutive characters"},
    {u"new", u"New password"},
    {u"copy", u"Copy to clipboard"},
    {u"for", u"for"},
    {u"seconds", u"seconds"},
    {u"f1", u"Press [F1] for help."},
    {u"clip", u"Still in the clipboard for %s seconds"},
    {u"errIniFind", u"INI file\\n%s\\nnot found.\\nThe file is created automatically on exiting the program."},
    {u"errIniRead", u"Error reading INI file."},
    {u"errIniWrite", u"Error writing INI file."},
    {u"errCopy", u"Error copying password to the clipboard."},
    {u"errHelp", u"Help file not found:"},
    // Added after 1.00.
    {u"errClear", u"The copied password could not be removed from the clipboard.", TextAge::AddedLater},
    {u"strength", u"Strength: at least %s bits", TextAge::AddedLater},
    {u"strengthWeak", u"Strength: at least %s bits (weak)", TextAge::AddedLater},
    {u"strengthRough", u"Strength: at least %s bits (rough)", TextAge::AddedLater},
    {u"strengthRoughWeak", u"Strength: at least %s bits (rough, weak)", TextAge::AddedLater},
    {u"strengthNone", u"Strength: no password possible with these rules", TextAge::AddedLater},
    {u"passphrase", u"Make a passphrase of words", TextAge::AddedLater},
    {u"words", u"words", TextAge::AddedLater},
    {u"separator", u"Separator:", TextAge::AddedLater},
    {u"wordList", u"Word list:", TextAge::AddedLater},
    {u"wordListLine", u"Word list %s\\nLine %s is not a word. The list cannot be used.", TextAge::AddedLater},
    {u"wordListEncoding", u"Word list %s\\nLine %s is not UTF-8 text. The list cannot be used.", TextAge::AddedLater},
    {u"wordListLarge", u"Word list %s\\nThe file is larger than 1 MB. The list cannot be used.", TextAge::AddedLater},
    {u"wordListFew", u"Word list %s\\nThe list holds fewer than 1024 different words. It cannot be used.",
     TextAge::AddedLater},
    {u"wordListUnread", u"Word list %s\\nThe file cannot be read.", TextAge::AddedLater},
    {u"wordListMissing", u"The word list %s was not found. The list %s is used instead.", TextAge::AddedLater},
    {u"wordListNone", u"No word list can be used. A passphrase needs a list of at least 1024 words in the folder\\n%s",
     TextAge::AddedLater},
    // The forms for the number 1 of the texts that take one (NumberedKeys); every other number takes the key's own.
    {u"chars_one", u"character", TextAge::PluralForm},
    {u"equal_one", u"equal character", TextAge::PluralForm},
    {u"seq_one", u"adjacent consecutive character", TextAge::PluralForm},
    {u"seconds_one", u"second", TextAge::PluralForm},
    {u"clip_one", u"Still in the clipboard for %s second", TextAge::PluralForm},
    {u"strength_one", u"Strength: at least %s bit", TextAge::PluralForm},
    {u"strengthWeak_one", u"Strength: at least %s bit (weak)", TextAge::PluralForm},
    {u"strengthRough_one", u"Strength: at least %s bit (rough)", TextAge::PluralForm},
    {u"strengthRoughWeak_one", u"Strength: at least %s bit (rough, weak)", TextAge::PluralForm},
    {u"words_one", u"word", TextAge::PluralForm},
    {u"_END_", u""},
}};

// Each of these ten keys has its "_one" pair in EnglishTable.
constexpr std::u16string_view NumberedKeyList[] = {
    u"chars",    u"equal",        u"seq",           u"seconds",           u"clip",
    u"strength", u"strengthWeak", u"strengthRough", u"strengthRoughWeak", u"words"};

// Other is left out because the form "other" is the key's own text, which KeepPlaceholders checks.
constexpr PluralCategory FormCategories[] = {PluralCategory::One, PluralCategory::Few, PluralCategory::Many};

// The character that a backslash followed by c stands for, or 0 when the pair is no escape.
char16_t EscapedChar(char16_t c) {
    // The two strings are matched by position: "n" is at index 5 of from, so it maps to the line
    // break at index 5 of to. No pair maps to 0, so 0 can mean that there is no escape.
    constexpr std::u16string_view from = u"\"\\abfnrtv";
    constexpr std::u16string_view to = u"\"\\\a\b\f\n\r\t\v";
    const std::size_t at = from.find(c);
    return at == std::u16string_view::npos ? u'\0' : to[at];
}

using GroupTexts = std::map<std::u16string, std::u16string>;

// Whether text can stand where english does: as many "%s" and, for a text that is filled (its English text has a
// placeholder), no "%" that FormatText refuses. A text that is shown as it is may hold a percent sign.
bool SamePlaceholders(std::u16string_view text, std::u16string_view english) {
    const Placeholders wanted = PlaceholdersOf(english);
    const Placeholders found = PlaceholdersOf(text);
    // An English text that is well-formed and has no "%s" is shown as it is, so only a count of 0
    // is asked of the text, and "100% sure" passes. Otherwise the count and the flag must both
    // match. Against "Still in the clipboard for %s seconds", which reads as {1, false}, a text
    // "%s seconds, 100%" reads as {1, true} and fails.
    return wanted.Items == 0 && !wanted.Malformed ? found.Items == 0 : found == wanted;
}

// The text of key (upper-cased) becomes english when its placeholders differ. A missing or empty text stays: it
// shows the marker text.
void KeepPlaceholders(GroupTexts& texts, const std::u16string& key, const std::u16string& english) {
    const auto text = texts.find(key);
    if (text != texts.end() && !text->second.empty() && !SamePlaceholders(text->second, english))
        text->second = english;
}

// The forms of key (upper-cased) whose placeholders differ from english are removed: their numbers take the key's
// own text.
void DropFormsThatDiffer(GroupTexts& texts, const std::u16string& key, const std::u16string& english) {
    for (const PluralCategory category : FormCategories) {
        // Table keys are upper-cased, so the suffix is upper-cased before it is appended. Each
        // category does its own find, so erasing one form leaves the next look-up unaffected.
        const auto form = texts.find(key + UpperCaseText(PluralFormSuffix(category)));
        if (form != texts.end() && !form->second.empty() && !SamePlaceholders(form->second, english)) {
            texts.erase(form);
        }
    }
}

} // namespace

// Both views point at static arrays, so they stay valid for the whole run.
std::span<const BuiltInText> BuiltInEnglishTable() {
    return EnglishTable;
}

std::span<const std::u16string_view> NumberedKeys() {
    return NumberedKeyList;
}

void Clear(LanguageTable& table) {
    table.Groups.clear();
    table.CurrentGroup.reset();
    table.Plurals = PluralRule::None;
}

void BeginGroup(LanguageTable& table, std::u16string_view name) {
    std::u16string upper = UpperCaseText(name);
    // A group begun a second time keeps only the texts set after the later BeginGroup.
    table.Groups[upper].clear();
    table.CurrentGroup = std::move(upper);
}

void SetText(LanguageTable& table, std::u16string_view key, std::u16string_view text) {
    if (!table.CurrentGroup)
        return;
    // CurrentGroup only ever names a group that BeginGroup created, and Clear resets both
    // together, so operator[] here finds that group rather than making one.
    table.Groups[*table.CurrentGroup][UpperCaseText(key)] = std::u16string(text);
}

std::u16string UnescapeText(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The i + 1 check leaves a final backslash as it is. After an escape, i moves past both
        // characters, so an escaped backslash is not read again: backslash, backslash, n gives a
        // backslash and an "n", not a line break.
        const char16_t replacement = text[i] == u'\\' && i + 1 < text.size() ? EscapedChar(text[i + 1]) : u'\0';
        if (replacement != u'\0') {
            result += replacement;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

void LoadBuiltInLanguage(LanguageTable& table) {
    const std::u16string groupMarker = UpperCaseText(GroupMarkerKey);
    const std::u16string endMarker = UpperCaseText(EndMarkerKey);
    table.Plurals = PluralRule::English;
    for (const BuiltInText& pair : EnglishTable) {
        const std::u16string key = UpperCaseText(pair.Key);
        if (key == endMarker)
            return;
        if (key == groupMarker)
            BeginGroup(table, pair.Text);
        else
            SetText(table, key, UnescapeText(pair.Text));
    }
}

void FillLaterTexts(LanguageTable& table) {
    const std::u16string groupMarker = UpperCaseText(GroupMarkerKey);
    const std::u16string endMarker = UpperCaseText(EndMarkerKey);
    std::u16string group;
    for (const BuiltInText& pair : EnglishTable) {
        const std::u16string key = UpperCaseText(pair.Key);
        if (key == endMarker)
            return;
        if (key == groupMarker)
            group = UpperCaseText(pair.Text);
        else if (pair.Age == TextAge::AddedLater)
            table.Groups[group].try_emplace(key, UnescapeText(pair.Text));
    }
}

void KeepBuiltInPlaceholders(LanguageTable& table) {
    const std::u16string groupMarker = UpperCaseText(GroupMarkerKey);
    const std::u16string endMarker = UpperCaseText(EndMarkerKey);
    // Stays null while the file lacks the group named last, so that group's pairs are skipped;
    // find is used so that no group is created here.
    GroupTexts* texts = nullptr;
    for (const BuiltInText& pair : EnglishTable) {
        const std::u16string key = UpperCaseText(pair.Key);
        if (key == endMarker)
            return;
        if (key == groupMarker) {
            const auto group = table.Groups.find(UpperCaseText(pair.Text));
            texts = group == table.Groups.end() ? nullptr : &group->second;
        } else if (texts != nullptr && pair.Age != TextAge::PluralForm) {
            // Each text filled like this built-in one is checked against it: the key's own and its forms.
            const std::u16string english = UnescapeText(pair.Text);
            // "_one" pairs are skipped as keys of their own. Each form is checked here against its
            // key's English text, not against the English form.
            KeepPlaceholders(*texts, key, english);
            DropFormsThatDiffer(*texts, key, english);
        }
    }
}

std::u16string LookupText(const LanguageTable& table, std::u16string_view key) {
    const auto group = table.Groups.find(UpperCaseText(MainGroupName));
    if (group == table.Groups.end())
        return TextNotFound;
    const auto entry = group->second.find(UpperCaseText(key));
    if (entry == group->second.end() || entry->second.empty())
        return TextNotFound;
    return entry->second;
}

std::u16string LookupTextFor(const LanguageTable& table, std::u16string_view key, std::u16string_view numberText) {
    const PluralCategory category = PluralCategoryOf(table.Plurals, numberText);
    // For Other the key's own text is read directly. The form's key is built with the suffix as
    // given, and LookupText upper-cases the whole key. A form that is missing or empty comes back
    // as TextNotFound, and the key's own text is used instead.
    if (category != PluralCategory::Other) {
        std::u16string form = LookupText(table, std::u16string(key) + std::u16string(PluralFormSuffix(category)));
        if (form != TextNotFound)
            return form;
    }
    return LookupText(table, key);
}

} // namespace quorix
