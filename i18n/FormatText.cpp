/*
 * Turns a language text with "%s" and "%%" into the text shown, and reports which placeholders a
 * text holds. PlaceholdersOf steps through a text the way FormatText does: two characters past
 * "%s" and "%%", and any other "%" is malformed. Its count and flag therefore describe what
 * FormatText will do with that text.
 */
#include "i18n/FormatText.h"

namespace quorix {
namespace {

// Item n (counted from 1) of the "|"-separated list; empty when the list is shorter.
std::u16string_view ItemAt(std::u16string_view items, std::size_t n) {
    std::size_t start = 0;
    // Skips n - 1 bars. For "a|b|c" and n = 2 the first bar is at 1, so start becomes 2 and the
    // item runs to the bar at 3, giving "b". For the last item find gives npos, and substr stops
    // at the end.
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t bar = items.find(u'|', start);
        if (bar == std::u16string_view::npos)
            return {};
        start = bar + 1;
    }
    return items.substr(start, items.find(u'|', start) - start);
}

} // namespace

Placeholders PlaceholdersOf(std::u16string_view text) {
    Placeholders found;
    for (std::size_t percent = text.find(u'%'); percent != std::u16string_view::npos;) {
        const char16_t next = percent + 1 < text.size() ? text[percent + 1] : u'\0';
        if (next == u's') {
            ++found.Items;
        } else if (next != u'%') {
            found.Malformed = true; // and the character after it may begin a placeholder
            percent = text.find(u'%', percent + 1);
            continue;
        }
        percent = text.find(u'%', percent + 2);
    }
    return found;
}

std::u16string FormatText(std::u16string_view textTemplate, std::u16string_view items) {
    std::u16string result;
    std::size_t copyFrom = 0;
    std::size_t itemNumber = 1;
    for (;;) {
        const std::size_t percent = textTemplate.find(u'%', copyFrom);
        if (percent == std::u16string_view::npos)
            return result.append(textTemplate.substr(copyFrom));
        const char16_t next = percent + 1 < textTemplate.size() ? textTemplate[percent + 1] : u'\0';
        if (next == u's') {
            result.append(textTemplate.substr(copyFrom, percent - copyFrom));
            result.append(ItemAt(items, itemNumber++));
        } else if (next == u'%') {
            // Copies up to and including the first "%"; the step of two below then skips the
            // second one.
            result.append(textTemplate.substr(copyFrom, percent + 1 - copyFrom));
        } else {
            return {};
        }
        copyFrom = percent + 2;
    }
}

} // namespace quorix
