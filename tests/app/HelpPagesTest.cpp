// Every help page in doc/ is complete (every section of the English page), self-contained (nothing loaded from
// elsewhere, links only within the page or to the other help pages), well-formed HTML in UTF-8, and names every
// control caption of its language exactly as the language file has it. The page of a language is the one that
// start-up opens for it (HelpFileOf).
#include "app/portable/StartupRules.h"

#include "ShippedLanguageFiles.h"

#include "generator/RuleRanges.h"
#include "i18n/LanguageFile.h"
#include "i18n/ShippedLanguages.h"
#include "platform/portable/TextNumber.h"
#include "platform/portable/Utf8.h"
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorix {
namespace {

using test::FileTestName;
using test::ShippedHelpPages;
using test::ShippedLanguageFiles;
using test::SourceFolder;

// What the checker found in a page.
struct Page {
    std::vector<std::string> errors;        // why the page is not well-formed or not self-contained
    std::string language;                   // the lang attribute of <html>
    std::vector<std::string> sectionIds;    // the ids of the <h2> headings, in order
    std::size_t subsections = 0;            // <h3> headings
    std::set<std::string> ids;              // every id
    std::vector<std::string> links;         // every href
    std::multiset<std::u16string> captions; // the text of every <span class="ui">, blanks folded
};

// Elements that have no end tag.
const std::set<std::string> VoidElements{"area",  "base", "br",   "col",    "embed", "hr", "img",
                                         "input", "link", "meta", "source", "track", "wbr"};
// Named character references a page may use.
const std::map<std::string, char16_t> Entities{{"amp", u'&'},         {"lt", u'<'},         {"gt", u'>'},
                                               {"quot", u'"'},        {"apos", u'\''},      {"nbsp", u'\u00a0'},
                                               {"copy", u'\u00a9'},   {"ndash", u'\u2013'}, {"mdash", u'\u2014'},
                                               {"hellip", u'\u2026'}, {"times", u'\u00d7'}, {"rarr", u'\u2192'}};

// Only ASCII letters, digits, '-' and '_' count, so a name such as xml:lang stops at ':' and the
// rest of the tag is then reported as a stray character.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Lowers ASCII letters only; ReadMarkup uses it to reject any tag name with an upper-case letter,
// such as <DIV>.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

// A small checker of the HTML the help pages are written in: tags nest and close, attribute values are quoted,
// every "&" starts a known reference, and <style> holds no reference to another file.
class PageReader {
public:
    // The reader owns its copy of the page's bytes; every position in it is a byte offset.
    explicit PageReader(std::string text) : text_(std::move(text)) {}

    // Reads the page in one pass. page_ and open_ are never reset, so a second call would add to
    // the first result and report every id as twice.
    Page Read() {
        if (!text_.starts_with("<!DOCTYPE html>")) {
            Fail("does not begin with <!DOCTYPE html>");
        }
        // Starts after the first '>', which ends the doctype when the page begins with it. In a
        // page with no '>' at all, npos + 1 wraps to 0 and reading starts at the first byte.
        at_ = text_.find('>') + 1;
        while (at_ < text_.size()) {
            if (text_[at_] == '<') {
                ReadMarkup();
            } else {
                ReadCharacter();
            }
        }
        // Whatever is still on the stack at the end had no end tag; each such element is reported
        // once.
        for (const std::string& open : open_) {
            Fail("<" + open + "> is never closed");
        }
        return page_;
    }

private:
    // The byte offset lets a failure message point into the file.
    void Fail(const std::string& why) { page_.errors.push_back(why + " (at byte " + std::to_string(at_) + ")"); }

    void ReadCharacter() {
        if (text_[at_] == '&') {
            const auto end = text_.find(';', at_);
            const std::string name = end == std::string::npos ? "" : text_.substr(at_ + 1, end - at_ - 1);
            // A numeric reference is accepted without being decoded: inside a caption it stands as
            // '?', so a caption written with one will not match its language text. A bare "&#;"
            // has a name of size 1 and fails.
            if (name.starts_with("#") && name.size() > 1) {
                Append(u"?");
            } else if (Entities.contains(name)) {
                Append(std::u16string(1, Entities.at(name)));
            } else {
                // Covers a missing ';' (the name is then empty) and a name not in Entities.
                // Skipping just the '&' keeps the loop moving, and the rest is read as text.
                Fail("bare & or unknown reference");
                ++at_;
                return;
            }
            at_ = end + 1;
            return;
        }
        // A run ends at the next '<' or '&', or at the end of the page. It is converted from UTF-8
        // so that captions can be compared with the UTF-16 language texts.
        const auto next = text_.find_first_of("<&", at_);
        const std::string run = text_.substr(at_, next == std::string::npos ? std::string::npos : next - at_);
        Append(Utf8ToUtf16(run));
        at_ += run.size();
    }

    // Text outside a caption span is read only to move past it and is then dropped.
    void Append(const std::u16string& text) {
        if (captionDepth_ > 0) {
            caption_ += text;
        }
    }

    void ReadMarkup() {
        // A comment is skipped whole. One that is never closed ends the reading.
        if (text_.compare(at_, 4, "<!--") == 0) {
            const auto end = text_.find("-->", at_);
            at_ = end == std::string::npos ? text_.size() : end + 3;
            return;
        }
        const bool closing = text_.compare(at_, 2, "</") == 0;
        at_ += closing ? 2 : 1;
        std::string name;
        while (at_ < text_.size() && IsNameChar(text_[at_])) {
            name += text_[at_++];
        }
        // Covers "<" followed by a blank or '!' as well as upper-case names. at_ has already moved
        // past '<', so what follows is read as text.
        if (name.empty() || Lower(name) != name) {
            Fail("a tag without a lower-case name");
            return;
        }
        if (closing) {
            Close(name);
        } else {
            // ReadAttributes consumes the tag up to and including '>' before Open sees it.
            Open(name, ReadAttributes());
        }
    }

    std::map<std::string, std::string> ReadAttributes() {
        std::map<std::string, std::string> attributes;
        for (;;) {
            // Only space, LF and CR separate attributes. A tab or the '/' of "<br/>" starts no
            // name and fails below.
            while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r')) {
                ++at_;
            }
            if (at_ >= text_.size()) {
                Fail("a tag runs to the end of the page");
                return attributes;
            }
            if (text_[at_] == '>') {
                ++at_;
                return attributes;
            }
            std::string name;
            while (at_ < text_.size() && IsNameChar(text_[at_])) {
                name += text_[at_++];
            }
            if (name.empty()) {
                Fail("a character that starts no attribute inside a tag");
                ++at_;
                continue;
            }
            // The later value overwrites the earlier one in the map.
            if (attributes.contains(name)) {
                Fail("attribute " + name + " twice");
            }
            if (at_ < text_.size() && text_[at_] == '=') {
                // The character right after '=' must be the opening quote; the value runs to the
                // next copy of that same quote.
                const char quote = text_[++at_];
                const auto end = text_.find(quote, at_ + 1);
                // An unquoted value such as href=x ends the tag here, and the rest of the tag is
                // read as text.
                if ((quote != '"' && quote != '\'') || end == std::string::npos) {
                    Fail("an attribute value without quotes");
                    return attributes;
                }
                // Values are taken as written: an '&' inside a value is not checked against
                // Entities.
                attributes[name] = text_.substr(at_ + 1, end - at_ - 1);
                at_ = end + 1;
            } else {
                attributes[name] = "";
            }
        }
    }

    // The attribute checks run for every element, void ones included.
    void Open(const std::string& name, const std::map<std::string, std::string>& attributes) {
        for (const auto& [key, value] : attributes) {
            // Any key beginning with "on" is taken as an event handler.
            if (key == "src" || key == "srcset" || key == "data" || key == "action" || key == "background" ||
                key.starts_with("on")) {
                Fail("<" + name + " " + key + "> loads or runs something");
            }
            // set::insert returns false in .second when the id is already present.
            if (key == "id" && !page_.ids.insert(value).second) {
                Fail("id " + value + " twice");
            }
            if (key == "href") {
                page_.links.push_back(value);
            }
        }
        // These elements fail whatever their attributes.
        if (name == "script" || name == "link" || name == "iframe" || name == "object" || name == "embed" ||
            name == "img" || name == "base" || name == "form") {
            Fail("<" + name + "> brings in something from outside the page");
        }
        if (name == "html" && attributes.contains("lang")) {
            page_.language = attributes.at("lang");
        }
        if (name == "h2") {
            // An h2 without an id is recorded as an empty string, so it still takes its place in
            // the order compared with the English page.
            page_.sectionIds.push_back(attributes.contains("id") ? attributes.at("id") : "");
        }
        page_.subsections += name == "h3" ? 1 : 0;
        // Void elements are never pushed, so they need no end tag. An end tag for one, such as
        // </br>, fails as closing another element, and a void element never changes captionDepth_.
        if (VoidElements.contains(name)) {
            return;
        }
        open_.push_back(name);
        // Leaves at_ at "</style>", so the normal end-tag path pops the style element. If that end
        // tag is missing, at_ becomes the page size and the element is reported as never closed.
        if (name == "style") {
            ReadStyle();
            return;
        }
        // Every element opened inside a caption span deepens the count, so only the span's own end
        // tag brings it back to zero. A span nested in a caption therefore adds to the outer
        // caption rather than making one of its own.
        if (captionDepth_ > 0 || (name == "span" && attributes.contains("class") && attributes.at("class") == "ui")) {
            ++captionDepth_;
        }
    }

    void ReadStyle() {
        const auto end = text_.find("</style>", at_);
        const std::string style = text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
        if (style.find("url(") != std::string::npos || style.find("@import") != std::string::npos) {
            Fail("the style sheet refers to another file");
        }
        at_ = end == std::string::npos ? text_.size() : end;
    }

    void Close(const std::string& name) {
        // The name must be followed directly by '>', so "</p >" fails.
        if (at_ >= text_.size() || text_[at_] != '>') {
            Fail("</" + name + " is not closed by >");
        } else {
            ++at_;
        }
        // A mismatched end tag leaves the stack unchanged, so the element still open is also
        // reported at the end unless it is closed later.
        if (open_.empty() || open_.back() != name) {
            Fail("</" + name + "> closes " + (open_.empty() ? std::string("nothing") : "<" + open_.back() + ">"));
            return;
        }
        open_.pop_back();
        if (captionDepth_ > 0 && --captionDepth_ == 0) {
            page_.captions.insert(FoldBlanks(caption_));
            caption_.clear();
        }
    }

    // Drops leading blanks, turns each run of space, LF, CR or tab into one space and drops a
    // trailing blank. For example "  Copy\n  to clipboard " becomes "Copy to clipboard". A
    // no-break space is not a blank and stays.
    static std::u16string FoldBlanks(const std::u16string& text) {
        std::u16string folded;
        for (const char16_t c : text) {
            const bool blank = c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
            if (!blank || (!folded.empty() && folded.back() != u' ')) {
                folded += blank ? u' ' : c;
            }
        }
        if (!folded.empty() && folded.back() == u' ') {
            folded.pop_back();
        }
        return folded;
    }

    std::string text_;
    // The read position, a byte offset into text_.
    std::size_t at_ = 0;
    // The names of the elements opened and not yet closed, innermost last.
    std::vector<std::string> open_;
    // Zero outside caption spans; otherwise how many elements are open from the outermost caption
    // span inward.
    int captionDepth_ = 0;
    std::u16string caption_;
    Page page_;
};

// Binary mode keeps CR LF as it is. A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Page ReadPage(const std::filesystem::path& file) {
    return PageReader(ReadBytes(file)).Read();
}

std::filesystem::path HelpPageOf(const std::filesystem::path& languageFile) {
    // Called with an empty folder; the part after the first backslash is joined to the source
    // tree's doc folder.
    const std::u16string path = HelpFileOf(u"", languageFile.stem().u16string()); // doc\Quorix_<code>.htm
    return SourceFolder() / "doc" / std::filesystem::path(path.substr(path.find(u'\\') + 1));
}

// ---- Each page on its own ----------------------------------------------------------------------------------------

class HelpPage : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(HelpPage, IsWellFormedSelfContainedUtf8) {
    const std::string bytes = ReadBytes(GetParam());
    // The page counts as UTF-8 when converting it to UTF-16 and back gives the same bytes.
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(bytes)), bytes) << "not valid UTF-8";
    EXPECT_NE(bytes.find("<meta charset=\"utf-8\">"), std::string::npos);
    // Fails on "://" anywhere in the page, running text included.
    EXPECT_EQ(bytes.find("://"), std::string::npos) << "an address of another place";
    const Page page = PageReader(bytes).Read();
    for (const std::string& error : page.errors) {
        ADD_FAILURE() << error;
    }
    // The file stem without its "Quorix_" prefix must match the lang attribute, e.g. Quorix_de.htm
    // with lang "de".
    const std::string code = GetParam().stem().string().substr(std::string("Quorix_").size());
    EXPECT_EQ(page.language, code);
    for (const std::string& link : page.links) {
        SCOPED_TRACE(link);
        if (link.starts_with("#")) {
            EXPECT_TRUE(page.ids.contains(link.substr(1))) << "no such place in the page";
        } else {
            // Any link other than a fragment must name a sibling help page by its bare file name.
            EXPECT_TRUE(link.starts_with("Quorix_") && link.ends_with(".htm") && link.find('/') == std::string::npos);
            EXPECT_TRUE(std::filesystem::is_regular_file(GetParam().parent_path() / link)) << "no such help page";
        }
    }
}

TEST_P(HelpPage, HasEverySectionOfTheEnglishPage) {
    // Every page, the English one included, is compared with the English page.
    const Page english = ReadPage(SourceFolder() / "doc" / "Quorix_en.htm");
    const Page page = ReadPage(GetParam());
    EXPECT_GE(english.sectionIds.size(), 8u);
    EXPECT_EQ(page.sectionIds, english.sectionIds);
    // Only the count of h3 headings is compared, not their ids or places.
    EXPECT_EQ(page.subsections, english.subsections);
    // The page's contents must link to every section by its fragment.
    for (const std::string& id : english.sectionIds) {
        EXPECT_NE(std::find(page.links.begin(), page.links.end(), "#" + id), page.links.end())
            << "the contents do not lead to " << id;
    }
}

// One test per help page found in doc, named from its file.
INSTANTIATE_TEST_SUITE_P(Pages, HelpPage, testing::ValuesIn(ShippedHelpPages()),
                         [](const auto& info) { return FileTestName(info.param); });

// ---- Each language's page ----------------------------------------------------------------------------------------

// The texts of the window's controls: every one is named in the page as it is shown (without its access-key mark).
constexpr std::u16string_view ControlTextKeys[] = {u"optRequired", u"optAllowed", u"digits",    u"upper",   u"lower",
                                                   u"special",     u"length",     u"chars",     u"max",     u"equal",
                                                   u"seq",         u"new",        u"copy",      u"for",     u"seconds",
                                                   u"passphrase",  u"words",      u"separator", u"wordList"};

// The captions beside a spin field, each with the numbers its field shows: the window shows the caption's form for
// each of them, so the page names every one of those forms as well.
struct NumberedCaption {
    std::u16string_view key;
    FieldRange shown;
};
constexpr NumberedCaption NumberedCaptions[] = {{u"chars", LengthRange},
                                                {u"equal", MaxEqualRange},
                                                {u"seq", MaxSequenceRange},
                                                {u"seconds", SecondsRange},
                                                {u"words", WordsRange}};

class LanguageHelpPage : public testing::TestWithParam<std::filesystem::path> {};

TEST_P(LanguageHelpPage, NamesEveryControlCaptionAsTheLanguageFileHasIt) {
    // The page start-up would open for this language file; its absence fails the test, so every
    // shipped language must have one.
    const std::filesystem::path pageFile = HelpPageOf(GetParam());
    ASSERT_TRUE(std::filesystem::is_regular_file(pageFile)) << pageFile.string();
    LanguageTable table;
    ASSERT_EQ(LoadLanguage(table, GetParam().u16string()), LanguageLoadResult::Loaded);
    // Plural rule by file stem, so that LookupTextFor below picks forms the way the window does.
    table.Plurals = PluralRuleOfLanguage(GetParam().stem().u16string());
    const Page page = ReadPage(pageFile);
    const auto expectNamed = [&](std::u16string caption) {
        // The access-key mark is removed, as the page shows the caption: "&Copy" becomes "Copy".
        std::erase(caption, u'&');
        EXPECT_TRUE(page.captions.contains(caption))
            << "no <span class=\"ui\">" << Utf16ToUtf8(caption) << "</span> in " << pageFile.filename().string();
    };
    for (const std::u16string_view key : ControlTextKeys) {
        expectNamed(LookupText(table, key)); // also the form of a field that shows no number
    }
    for (const NumberedCaption& caption : NumberedCaptions) {
        std::set<std::u16string> forms;
        // The set collapses numbers that share a form, so each form is checked once. Under the
        // Russian rule used in the window tests, 21, 22 and 25 give three forms.
        for (std::int64_t number = caption.shown.Min; number <= caption.shown.Max; ++number) {
            forms.insert(LookupTextFor(table, caption.key, DecimalText(number)));
        }
        for (const std::u16string& form : forms) {
            expectNamed(form);
        }
    }
}

// One test per shipped language file.
INSTANTIATE_TEST_SUITE_P(Files, LanguageHelpPage, testing::ValuesIn(ShippedLanguageFiles()),
                         [](const auto& info) { return FileTestName(info.param); });

// Every page in doc/ belongs to a shipped language.
TEST(HelpPages, EveryPageBelongsToAShippedLanguage) {
    // The pages the shipped languages lead to; several languages may share one page.
    std::set<std::filesystem::path> pagesOfLanguages;
    for (const auto& file : ShippedLanguageFiles()) {
        pagesOfLanguages.insert(HelpPageOf(file));
    }
    const auto pages = ShippedHelpPages();
    // At least two pages must exist, so an empty or nearly empty doc folder fails.
    EXPECT_GE(pages.size(), 2u);
    for (const auto& page : pages) {
        // Any page in doc that no shipped language opens fails here.
        EXPECT_TRUE(pagesOfLanguages.contains(page)) << page.string();
    }
}

} // namespace
} // namespace quorix
