// Feeds arbitrary bytes to the language-file loader, the escape rule and the placeholder filling, and checks
// properties that must hold for any language file a user could write.
#include "fuzz/FuzzCheck.h"
#include "i18n/FormatText.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageTable.h"
#include "i18n/Plurals.h"
#include "platform/system/TextCase.h"
#include "settings/PreferenceReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace quorix;

// A loaded text keeps at most one ampersand, and only before a letter A-Z (any case that upper-cases to it).
void CheckAmpersands(std::u16string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            ++count;
            FUZZ_CHECK(i + 1 < text.size());
        }
    }
    FUZZ_CHECK(count <= 1);
}

const LanguageTable& BuiltInTable() {
    static const LanguageTable table = [] {
        LanguageTable english;
        LoadBuiltInLanguage(english);
        return english;
    }();
    return table;
}

// Any text is a number text or shows none: the category is one of the four, whatever the rule.
void CheckPluralCategory(std::u16string_view text) {
    for (const PluralRule rule : {PluralRule::None, PluralRule::English, PluralRule::Spanish, PluralRule::French,
                                  PluralRule::Portuguese, PluralRule::Russian, PluralRule::Polish}) {
        const PluralCategory category = PluralCategoryOf(rule, text);
        FUZZ_CHECK(category == PluralCategory::One || category == PluralCategory::Few ||
                   category == PluralCategory::Many || category == PluralCategory::Other);
        if (text.empty() || text.find_first_not_of(u"0123456789.") != std::u16string_view::npos) {
            FUZZ_CHECK(category == PluralCategory::Other);
        }
    }
}

void CheckLanguageFile(std::string_view bytes) {
    PreferenceReader reader;
    if (!LoadPreferenceBytes(reader, bytes)) { // no text: UTF-16 of an odd length or with a lone surrogate, UTF-32
        FUZZ_CHECK(reader.NotText && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")));
        return;
    }
    LanguageTable table;
    const LanguageLoadResult result = LoadLanguageFromReader(table, reader);
    FUZZ_CHECK(result == LanguageLoadResult::Loaded || result == LanguageLoadResult::FileInvalid);
    if (result == LanguageLoadResult::FileInvalid) {
        // The built-in English table stands in: every one of its keys answers a real text.
        for (const BuiltInText& entry : BuiltInEnglishTable()) {
            if (entry.Key != GroupMarkerKey && entry.Key != EndMarkerKey) {
                FUZZ_CHECK(LookupText(table, entry.Key) != TextNotFound);
            }
        }
        return;
    }
    for (const auto& [group, texts] : table.Groups) {
        for (const auto& [key, text] : texts) {
            CheckAmpersands(text);
        }
    }
    // Every form of a text filled with a number fills as its English text does, whatever the rule and the number:
    // a form whose placeholders differ was removed, and the key's own text stands in for it.
    for (const std::u16string_view key : NumberedKeys()) {
        const std::u16string english = LookupText(BuiltInTable(), key);
        for (const PluralRule rule : {PluralRule::None, PluralRule::English, PluralRule::Spanish, PluralRule::French,
                                      PluralRule::Portuguese, PluralRule::Russian, PluralRule::Polish}) {
            table.Plurals = rule;
            for (const std::u16string_view number : {u"0", u"1", u"2", u"5", u"21", u"1.5", u"-1"}) {
                const std::u16string form = LookupTextFor(table, key, number);
                if (form != TextNotFound && !form.empty()) {
                    FUZZ_CHECK(PlaceholdersOf(form).Items == PlaceholdersOf(english).Items);
                }
            }
        }
    }
    // A key added after 1.00 is always there: from the file, or its built-in English text.
    for (const BuiltInText& entry : BuiltInEnglishTable()) {
        if (entry.Age == TextAge::AddedLater) {
            const auto main = table.Groups.find(UpperCaseText(MainGroupName));
            FUZZ_CHECK(main != table.Groups.end() && main->second.count(UpperCaseText(entry.Key)) == 1);
        }
    }
}

std::u16string AsUtf16(std::string_view bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return text;
}

void CheckEscapes(std::u16string_view text) {
    const std::u16string plain = UnescapeText(text);
    FUZZ_CHECK(plain.size() <= text.size());
    if (text.find(u'\\') == std::u16string_view::npos) {
        FUZZ_CHECK(plain == text);
    }
}

void CheckFormatting(std::u16string_view textTemplate, std::u16string_view items) {
    const std::u16string filled = FormatText(textTemplate, items);
    if (textTemplate.find(u'%') == std::u16string_view::npos) {
        FUZZ_CHECK(filled == textTemplate);
    }
    // Without placeholders the items cannot make the text longer than the template.
    if (textTemplate.find(u"%s") == std::u16string_view::npos) {
        FUZZ_CHECK(filled.size() <= textTemplate.size());
    }
    // Items never contain a "|", so filling a template with an item list of one item is exact for "%s" alone.
    if (items.find(u'|') == std::u16string_view::npos) {
        FUZZ_CHECK(FormatText(u"%s", items) == items);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckLanguageFile(bytes);
    const std::u16string text = AsUtf16(bytes);
    CheckEscapes(text);
    CheckPluralCategory(text);
    const std::size_t half = text.size() / 2;
    CheckFormatting(std::u16string_view(text).substr(0, half), std::u16string_view(text).substr(half));
    return 0;
}
