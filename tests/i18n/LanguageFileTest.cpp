/*
 * Checks how a language file is loaded into a LanguageTable, either as bytes through a
 * PreferenceReader into LoadLanguageFromReader or as a path through LoadLanguage. Each load first
 * empties the table, and a file is used only when its "Version check" group names version 1.00;
 * otherwise the table holds the built-in English texts. Loaded texts are trimmed, lose their first
 * and last character, have escapes and the ampersand rule applied, and must keep the placeholders
 * of their English text. Keys added after 1.00 and plural forms have their own fallbacks, and
 * language names and file encodings are checked as well.
 */
#include "i18n/LanguageFile.h"
#include "i18n/FormatText.h"
#include "platform/portable/Utf8.h"
#include "settings/PreferenceReader.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

constexpr std::string_view Bom = "\xEF\xBB\xBF";
constexpr std::string_view VersionHeader = "[Version check]\r\nProgram version = 1.00\r\n";

// The bytes are parsed first, then the table is loaded from the reader, and the reader is closed
// only after that. Parsing is expected to succeed even for empty bytes, so each refusal in these
// tests comes from the loader.
LanguageLoadResult LoadFromBytes(LanguageTable& table, std::string_view bytes) {
    PreferenceReader reader;
    EXPECT_TRUE(LoadPreferenceBytes(reader, bytes));
    const LanguageLoadResult result = LoadLanguageFromReader(table, reader);
    ClosePreferenceFile(reader);
    return result;
}

// A valid UTF-8 language file whose group "WinMain" holds the given lines.
std::string FileWithMainLines(std::string_view lines) {
    return std::string(Bom) + std::string(VersionHeader) + "[WinMain]\r\n" + std::string(lines);
}

// The keys of the built-in table that came after 1.00.
std::vector<std::u16string_view> LaterKeys() {
    std::vector<std::u16string_view> keys;
    for (const BuiltInText& pair : BuiltInEnglishTable()) {
        if (pair.Age == TextAge::AddedLater) {
            keys.push_back(pair.Key);
        }
    }
    return keys;
}

// The built-in table becomes one group holding every built-in pair except the group and end
// markers, hence the size minus 2. The ASSERT leaves only this helper, so the calling test goes on
// after a failure.
void ExpectBuiltInEnglish(const LanguageTable& table) {
    ASSERT_EQ(table.Groups.size(), 1u);
    EXPECT_EQ(table.Groups.begin()->second.size(), BuiltInEnglishTable().size() - 2); // every pair but the markers
    EXPECT_EQ(LookupText(table, u"digits"), u"Digits");
    EXPECT_EQ(LookupText(table, u"errHelp"), u"Help file not found:");
}

// A table that holds something, so that tests can see it was emptied.
LanguageTable StaleTable() {
    LanguageTable table;
    BeginGroup(table, u"WinMain");
    SetText(table, u"stale", u"old text");
    return table;
}

// header is the text placed before the main group, and expected is what the load must return.
struct VersionCase {
    const char* name;
    std::string header;
    LanguageLoadResult expected;
};

class LanguageVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(LanguageVersionTest, Checks) {
    LanguageTable table = StaleTable();
    const std::string file = GetParam().header + "[WinMain]\r\ndigits = \"Ziffern\"\r\n";
    ASSERT_EQ(LoadFromBytes(table, file), GetParam().expected);
    // The stale key must be gone whichever result comes back, so the table is emptied before the
    // version is judged.
    EXPECT_EQ(LookupText(table, u"stale"), TextNotFound);
    if (GetParam().expected == LanguageLoadResult::Loaded) {
        EXPECT_EQ(LookupText(table, u"digits"), u"Ziffern");
    } else {
        ExpectBuiltInEnglish(table);
    }
}

// The version group and key match in any case, trailing blanks and tabs after the value are
// dropped, and blanks around "=" may be missing. The value must be exactly 1.00, unquoted, inside
// a group whose brackets hold no blanks, and a key before any group does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageVersionTest,
    ::testing::Values(
        VersionCase{"Exact", "[Version check]\nProgram version = 1.00\n", LanguageLoadResult::Loaded},
        VersionCase{"TrailingSpaces", "[Version check]\nProgram version = 1.00   \n", LanguageLoadResult::Loaded},
        VersionCase{"TrailingTab", "[Version check]\nProgram version=1.00\t\n", LanguageLoadResult::Loaded},
        VersionCase{"GroupInOtherCase", "[version CHECK]\nProgram version = 1.00\n", LanguageLoadResult::Loaded},
        VersionCase{"KeyInOtherCase", "[Version check]\nPROGRAM Version = 1.00\n", LanguageLoadResult::Loaded},
        VersionCase{"ShortVersion", "[Version check]\nProgram version = 1.0\n", LanguageLoadResult::FileInvalid},
        VersionCase{"LongVersion", "[Version check]\nProgram version = 1.000\n", LanguageLoadResult::FileInvalid},
        VersionCase{"QuotedVersion", "[Version check]\nProgram version = \"1.00\"\n", LanguageLoadResult::FileInvalid},
        VersionCase{"OtherVersion", "[Version check]\nProgram version = 2.00\n", LanguageLoadResult::FileInvalid},
        VersionCase{"EmptyVersion", "[Version check]\nProgram version =\n", LanguageLoadResult::FileInvalid},
        VersionCase{"MissingKey", "[Version check]\nVersion = 1.00\n", LanguageLoadResult::FileInvalid},
        VersionCase{"MissingGroup", "[Version]\nProgram version = 1.00\n", LanguageLoadResult::FileInvalid},
        VersionCase{"KeyInTopPartOnly", "Program version = 1.00\n", LanguageLoadResult::FileInvalid},
        VersionCase{"SpaceInsideBrackets", "[ Version check ]\nProgram version = 1.00\n",
                    LanguageLoadResult::FileInvalid}),
    quorix::test::RowName{});

TEST(LanguageVersionTest, EmptyFileIsInvalid) {
    LanguageTable table;
    // Empty bytes hold no version group, so they are refused like a wrong version and leave
    // built-in English.
    EXPECT_EQ(LoadFromBytes(table, ""), LanguageLoadResult::FileInvalid);
    ExpectBuiltInEnglish(table);
}

struct AmpersandCase {
    const char* name;
    std::u16string input;
    std::u16string expected;
};

class AmpersandRuleTest : public ::testing::TestWithParam<AmpersandCase> {};

// A doubled mark is no escape: in "A && B" each mark is followed by a non-letter, so both go and
// two blanks remain. A letter outside the basic plane, held as a surrogate pair, loses its mark
// just as a lone surrogate does.
TEST_P(AmpersandRuleTest, Applies) {
    EXPECT_EQ(ApplyAmpersandRule(GetParam().input), GetParam().expected);
}

// A mark before a letter of any script is an access key and stays; before anything else it goes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AmpersandRuleTest,
    ::testing::Values(
        AmpersandCase{"None", u"Save", u"Save"}, AmpersandCase{"Empty", u"", u""},
        AmpersandCase{"BeforeCapital", u"&Save", u"&Save"}, AmpersandCase{"BeforeSmallLetter", u"Sa&ve", u"Sa&ve"},
        AmpersandCase{"BeforeSmallAUmlaut", u"&\u00e4ndern", u"&\u00e4ndern"},
        AmpersandCase{"BeforeCapitalEAcute", u"&\u00c9diter", u"&\u00c9diter"},
        AmpersandCase{"BeforeCapitalLStroke", u"&\u0141\u0105cz", u"&\u0141\u0105cz"},
        AmpersandCase{"BeforeCyrillic", u"&\u0436", u"&\u0436"}, AmpersandCase{"BeforeGreek", u"&\u03a9", u"&\u03a9"},
        AmpersandCase{"BeforeCjk", u"&\u4e2d", u"&\u4e2d"}, AmpersandCase{"BeforeHebrewLetter", u"&\u05d0", u"&\u05d0"},
        AmpersandCase{"BeforeSpace", u"Save & exit", u"Save  exit"}, AmpersandCase{"BeforeDigit", u"&1", u"1"},
        AmpersandCase{"BeforeArabicIndicDigit", u"&\u0663", u"\u0663"},
        AmpersandCase{"BeforeNoBreakSpace", u"&\u00a0x", u"\u00a0x"},
        AmpersandCase{"BeforeSign", u"&\u20ac5", u"\u20ac5"},
        AmpersandCase{"BeforeCombiningAcute", u"&\u0301e", u"\u0301e"},
        AmpersandCase{"BeforeLetterOutsideTheBasicPlane", u"&\U0001d400", u"\U0001d400"},
        AmpersandCase{"BeforeLoneSurrogate", u"&\xdc00", u"\xdc00"},
        AmpersandCase{"TwoMarks", u"&Save &As", u"Save As"}, AmpersandCase{"DoubledMark", u"A && B", u"A  B"},
        AmpersandCase{"Trailing", u"Save&", u"Save"}, AmpersandCase{"Alone", u"&", u""}),
    quorix::test::RowName{});

// ---- Which language names may name a file in lang\ ----

struct NameCase {
    const char* name;
    std::u16string language;
    bool accepted;
};

class LanguageNameTest : public ::testing::TestWithParam<NameCase> {};

// A name passes only when it can stand alone as a file name. Empty, "." and "..", separators,
// colons, wildcards, quotes and control characters fail, and so do the device names in any case,
// including COM and LPT with one ordinary or superscript digit, even when followed by blanks or
// extensions. A device word inside a longer name, after a dot, or as COM10 passes.
TEST_P(LanguageNameTest, AcceptsOnlyBareFileNames) {
    EXPECT_EQ(IsLanguageName(GetParam().language), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LanguageNameTest,
    ::testing::Values(
        NameCase{"Deutsch", u"Deutsch", true}, NameCase{"LowerCase", u"deutsch", true},
        NameCase{"WithBlanksAndDots", u"Deutsch (Schweiz) v1.2", true},
        NameCase{"NonLatin", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439", true},
        NameCase{"DeviceWordInside", u"Console", true}, NameCase{"PortWithoutDigit", u"COM", true},
        NameCase{"PortWithTwoDigits", u"COM10", true}, NameCase{"DeviceAfterADot", u"x.CON", true},
        NameCase{"Empty", u"", false}, NameCase{"Dot", u".", false}, NameCase{"DotDot", u"..", false},
        NameCase{"ParentPath", u"..\\..\\x", false}, NameCase{"Backslash", u"sub\\Deutsch", false},
        NameCase{"Slash", u"sub/Deutsch", false}, NameCase{"DriveColon", u"C:Deutsch", false},
        NameCase{"StreamColon", u"Deutsch:alt", false}, NameCase{"Wildcard", u"Deut*", false},
        NameCase{"Quote", u"\"Deutsch\"", false}, NameCase{"ControlCharacter", u"Deu\ttsch", false},
        NameCase{"Con", u"CON", false}, NameCase{"ConLower", u"con", false}, NameCase{"ConMixed", u"cOn", false},
        NameCase{"Prn", u"PRN", false}, NameCase{"Aux", u"aux", false}, NameCase{"Nul", u"Nul", false},
        NameCase{"Com1", u"COM1", false}, NameCase{"Com9Lower", u"com9", false}, NameCase{"Com0", u"COM0", false},
        NameCase{"Lpt1", u"LPT1", false}, NameCase{"Lpt9Mixed", u"lPt9", false},
        NameCase{"ComSuperscriptOne", u"COM\u00B9", false}, NameCase{"LptSuperscriptThree", u"lpt\u00B3", false},
        NameCase{"DeviceWithExtension", u"com1.txt", false}, NameCase{"DeviceWithTwoExtensions", u"NUL.tar.gz", false},
        NameCase{"DeviceWithBlanks", u"CON  .lng", false}, NameCase{"DeviceTrailingBlank", u"AUX ", false},
        NameCase{"ConsoleInput", u"conin$", false}, NameCase{"ConsoleOutput", u"CONOUT$", false}),
    quorix::test::RowName{});

// Blanks around the value are cut, and then its first and last characters go, whatever they are:
// "New" gives "e". "Ne" and a pair of quotes leave an empty text, which reads as TextNotFound, and
// inner quotes survive because only the outer two are taken.
TEST(LanguageFileTest, TextsLoseTheirFirstAndLastCharacter) {
    LanguageTable table;
    const std::string lines = "quoted = \"Neues Passwort\"\r\n"
                              "bare = New\r\n"
                              "two = Ne\r\n"
                              "emptyQuotes = \"\"\r\n"
                              "single = 'Kopieren'\r\n"
                              "inner = \"say \"hi\"\"\r\n"
                              "padded = \t \"x\"  \t\r\n";
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines(lines)), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"quoted"), u"Neues Passwort");
    EXPECT_EQ(LookupText(table, u"bare"), u"e");
    EXPECT_EQ(LookupText(table, u"two"), TextNotFound);
    EXPECT_EQ(LookupText(table, u"emptyQuotes"), TextNotFound);
    EXPECT_EQ(LookupText(table, u"single"), u"Kopieren");
    EXPECT_EQ(LookupText(table, u"inner"), u"say \"hi\"");
    EXPECT_EQ(LookupText(table, u"padded"), u"x");
}

TEST(LanguageFileTest, EscapesAndAmpersandsAreResolved) {
    LanguageTable table;
    const std::string lines = "errIniFind = \"INI-Datei\\n%s\\nnicht gefunden.\"\r\n"
                              "new = \"&Neues Passwort\"\r\n"
                              "copy = \"Kopieren & Schlie\xC3\x9F"
                              "en\"\r\n"
                              "tab = \"a\\tb\\\\n\"\r\n";
    // The escapes \n and \t become line feed and tab, and a doubled backslash becomes one, so the
    // file's backslash, backslash, n ends as a backslash followed by n. The ampersand rule runs on
    // every loaded text: the mark before "Neues" stays, while the one before a blank goes and
    // leaves two blanks.
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines(lines)), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"errIniFind"), u"INI-Datei\n%s\nnicht gefunden.");
    EXPECT_EQ(LookupText(table, u"new"), u"&Neues Passwort");
    EXPECT_EQ(LookupText(table, u"copy"), u"Kopieren  Schlie\u00dfen");
    EXPECT_EQ(LookupText(table, u"tab"), u"a\tb\\n");
}

TEST(LanguageFileTest, ValidFileWithoutMainGroupAnswersMarkersForTheKeysOfTheFirstRelease) {
    LanguageTable table;
    const std::string file = std::string(VersionHeader) + "[Other]\r\ndigits = \"Ziffern\"\r\n";
    // Without a main group, every key of 1.00 reads as TextNotFound while later keys take their
    // English text. The other group is still stored, with its group and key names uppercased.
    ASSERT_EQ(LoadFromBytes(table, file), LanguageLoadResult::Loaded);
    LanguageTable english;
    LoadBuiltInLanguage(english);
    for (const BuiltInText& pair : BuiltInEnglishTable()) {
        if (pair.Key != GroupMarkerKey && pair.Key != EndMarkerKey) {
            const std::u16string expected =
                pair.Age == TextAge::AddedLater ? LookupText(english, pair.Key) : std::u16string(TextNotFound);
            EXPECT_EQ(LookupText(table, pair.Key), expected);
        }
    }
    EXPECT_EQ(table.Groups.at(u"OTHER").at(u"DIGITS"), u"Ziffern");
}

// A language file made for 1.00 lacks the keys added later: each gives its built-in English text, while a key of
// 1.00 that a file lacks still shows the marker, and a later key that the file holds keeps the file's text (an
// empty one included, which shows the marker as any empty text does).
TEST(LanguageFileTest, KeysAddedLaterFallBackToEnglishWhenTheFileLacksThem) {
    ASSERT_FALSE(LaterKeys().empty());
    LanguageTable english;
    LoadBuiltInLanguage(english);
    LanguageTable table;
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines("digits = \"Ziffern\"\r\n")), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"digits"), u"Ziffern");
    EXPECT_EQ(LookupText(table, u"upper"), TextNotFound);
    // Every later key the file lacks takes its English text, and none of them equals the marker,
    // so the built-in table holds English for each of them.
    for (std::u16string_view key : LaterKeys()) {
        EXPECT_EQ(LookupText(table, key), LookupText(english, key));
        EXPECT_NE(LookupText(table, key), TextNotFound);
    }
    // Loading again into the same table replaces its content. The key matches in any case, and an
    // empty file text stays empty rather than being filled with English.
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines("ERRCLEAR = \"Nicht entfernt.\"\r\n")),
              LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"errClear"), u"Nicht entfernt.");
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines("errClear = \"\"\r\n")), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"errClear"), TextNotFound);
}

// ---- Forms of a text for a number ----

// A form is never filled with English: a file without it shows its own text of the key for that number, and so
// does a file whose form has other placeholders than the key's English text (the form is removed). A good form stays.
TEST(LanguageFileTest, AFormTheFileLacksOrThatIsRefusedGivesTheFilesOwnText) {
    LanguageTable table;
    const std::string lines = "clip = \"Noch %s Sekunden\"\r\n"
                              "seconds = \"Sekunden\"\r\n"
                              "strength = \"St\xC3\xA4rke %s Bit\"\r\n"
                              "strength_one = \"St\xC3\xA4rke ein Bit\"\r\n"
                              "equal = \"gleiche\"\r\n"
                              "equal_one = \"gleiches %s\"\r\n"
                              "seq = \"folgende\"\r\n"
                              "seq_one = \"folgendes\"\r\n";
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines(lines)), LanguageLoadResult::Loaded);
    // With the English rule, "1" picks the _one form and "2" the key's own text.
    table.Plurals = PluralRule::English;
    EXPECT_EQ(LookupTextFor(table, u"clip", u"1"), u"Noch %s Sekunden") << "lacks the form";
    EXPECT_EQ(LookupTextFor(table, u"seconds", u"1"), u"Sekunden") << "lacks the form";
    // strength_one lacks the "%s" of its key's English text, and equal_one adds one that "equal"
    // lacks, so both forms are refused and the key's own file text is shown.
    EXPECT_EQ(LookupTextFor(table, u"strength", u"1"), u"St\u00e4rke %s Bit") << "form without its placeholder";
    EXPECT_EQ(LookupTextFor(table, u"equal", u"1"), u"gleiche") << "form with a placeholder its key has not";
    EXPECT_EQ(LookupTextFor(table, u"seq", u"1"), u"folgendes");
    EXPECT_EQ(LookupTextFor(table, u"seq", u"2"), u"folgende");
}

// ---- Texts keep the placeholders of their English text ----

// A file text of one key (UTF-8, without its quotes) and what the table holds for it after loading.
struct PlaceholderCase {
    // name becomes the row's test name, and fileText is written between quotes after the key.
    std::string name;
    std::u16string key;
    std::string fileText;
    std::u16string expected;
};

class PlaceholderTest : public ::testing::TestWithParam<PlaceholderCase> {};

TEST_P(PlaceholderTest, TextWithOtherPlaceholdersGivesTheEnglishText) {
    const PlaceholderCase& c = GetParam();
    LanguageTable table;
    // Builds the single line key = "text" in UTF-8, placed in the main group.
    const std::string line = Utf16ToUtf8(c.key) + " = \"" + c.fileText + "\"\r\n";
    ASSERT_EQ(LoadFromBytes(table, FileWithMainLines(line)), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, c.key), c.expected);
}

// For every key whose English text has a placeholder: each kind of fault (none, one too many, the kinds FormatText
// refuses) gives the English text; a translation that keeps its "%s" (and adds a "%%") stays; an empty text still shows
// the marker. Keys of 1.00 (clip, errIniFind) and later ones alike.
std::vector<PlaceholderCase> PlaceholderCases() {
    struct Fault {
        const char* name;
        std::string text; // {} stands for the key's name, to make each text differ
        bool kept;
    };
    const Fault faults[] = {
        {"NoPlaceholder", "St\xC3\xA4rke: ausgezeichnet {}", false},
        {"TwoPlaceholders", "%s {} %s", false},
        {"PlaceholdersOfAnotherProgram", "Still %n {} %1!s! %", false},
        {"TrailingPercent", "%s {} %", false},
        {"CapitalS", "%S {}", false},
        {"PercentD", "%d {}", false},
        {"PercentBeforeSpace", "%s {} 100 % sicher", false},
        {"KeptWithPercentSign", "%s {} 100 %% sicher", true},
        {"KeptPlaceholderLast", "{}: %s", true},
    };
    std::vector<PlaceholderCase> cases;
    for (const BuiltInText& pair : BuiltInEnglishTable()) {
        const std::u16string english = UnescapeText(pair.Text);
        if (pair.Key == GroupMarkerKey || pair.Key == EndMarkerKey || PlaceholdersOf(english).Items == 0) {
            continue;
        }
        const std::string key = Utf16ToUtf8(pair.Key);
        // A fault's first "%s" stands for the key's own placeholders (some texts have two: a file and its line).
        std::string own = "%s";
        // For a key k with two placeholders, own is "%s %s", so TwoPlaceholders "%s {} %s" becomes
        // "%s %s k %s", one more than k has. KeptPlaceholderLast becomes "k: %s %s".
        for (std::size_t more = 1; more < PlaceholdersOf(english).Items; ++more) {
            own += " %s";
        }
        for (const Fault& fault : faults) {
            std::string text = fault.text;
            text.replace(text.find("{}"), 2, key);
            // A fault without any "%s", such as NoPlaceholder, keeps none.
            if (const auto first = text.find("%s"); first != std::string::npos) {
                text.replace(first, 2, own);
            }
            // A form with other placeholders is removed (its numbers take the file's text of the key), a key's own
            // text becomes the English one.
            const std::u16string refused = pair.Age == TextAge::PluralForm ? std::u16string(TextNotFound) : english;
            cases.push_back(
                {key + "_" + fault.name, std::u16string(pair.Key), text, fault.kept ? Utf8ToUtf16(text) : refused});
        }
        // An empty text is never replaced by English; it reads as the marker.
        cases.push_back({key + "_Empty", std::u16string(pair.Key), "", TextNotFound});
    }
    // A key without a placeholder is shown as it is: a "%s" is a fault, a percent sign is not.
    cases.push_back({"digits_WithPlaceholder", u"digits", "Ziffern %s", u"Digits"});
    // A lone percent sign is kept in a key without placeholders, even though FormatText would
    // refuse a text ending in "%".
    cases.push_back({"digits_WithPercentSign", u"digits", "Ziffern 100%", u"Ziffern 100%"});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, PlaceholderTest, ::testing::ValuesIn(PlaceholderCases()), quorix::test::RowName{});

TEST(LanguageFileTest, ThePlaceholderTableHoldsTheKeysOfTheFirstReleaseAndLaterOnes) {
    std::set<std::u16string> keys;
    for (const PlaceholderCase& c : PlaceholderCases()) {
        keys.insert(c.key);
    }
    // Guards the generated rows: if the built-in table or PlaceholdersOf stopped yielding these
    // keys, PlaceholderTest would lose their rows without failing.
    for (const char16_t* key : {u"clip", u"errIniFind", u"strength", u"strengthWeak"}) {
        EXPECT_EQ(keys.count(key), 1u) << Utf16ToUtf8(key);
    }
}

TEST(LanguageFileTest, LaterEntriesWin) {
    LanguageTable table;
    const std::string file = std::string(VersionHeader) +
                             "[WinMain]\r\ndigits = \"first\"\r\nupper = \"only in first group\"\r\n"
                             "[Other]\r\nx = \"y\"\r\n"
                             "[winmain]\r\ndigits = \"second\"\r\nDIGITS = \"third\"\r\n";
    ASSERT_EQ(LoadFromBytes(table, file), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"digits"), u"third");
    EXPECT_EQ(LookupText(table, u"upper"), TextNotFound);
    // A repeated group header starts the group again instead of adding to it, so "upper" from the
    // first WinMain is lost. Within the group a later key wins in any case, "DIGITS" over
    // "digits". The group then holds digits plus every later key filled from English, hence 1 plus
    // LaterKeys.
    EXPECT_EQ(table.Groups.at(u"WINMAIN").size(), 1u + LaterKeys().size());
}

TEST(LanguageFileTest, EveryGroupIsLoadedButNotTheTopPart) {
    LanguageTable table;
    const std::string file = "top = \"before any group\"\r\n; a comment\r\n" + std::string(VersionHeader) +
                             "[WinMain]\r\n; digits = \"commented out\"\r\nlower = \"klein\"\r\n";
    ASSERT_EQ(LoadFromBytes(table, file), LanguageLoadResult::Loaded);
    // Lines before the first group and lines starting with ";" are not stored, so only the version
    // group and the main group remain.
    EXPECT_EQ(table.Groups.size(), 2u);
    EXPECT_EQ(table.Groups.count(u""), 0u);
    // The version group is loaded like any other: its unquoted value loses its first and last character.
    EXPECT_EQ(table.Groups.at(u"VERSION CHECK").at(u"PROGRAM VERSION"), u".0");
    EXPECT_EQ(LookupText(table, u"digits"), TextNotFound);
    EXPECT_EQ(LookupText(table, u"lower"), u"klein");
}

TEST(LanguageFileTest, FileWithoutByteOrderMarkIsLatin1) {
    LanguageTable table;
    const std::string file = std::string(VersionHeader) + "[WinMain]\r\nupper = \"Gro\xDF"
                                                          "buchstaben \xE4\"\r\n";
    // Without a mark, these bytes are taken as Latin-1, one character per byte.
    ASSERT_EQ(LoadFromBytes(table, file), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"upper"), u"Gro\u00dfbuchstaben \u00e4");
}

// Saved by Notepad: as UTF-8 without a mark, and as "Unicode" (UTF-16 with its mark).
TEST(LanguageFileTest, FileInUtf8WithoutMarkOrInUtf16IsRead) {
    const std::u16string text = u"[Version check]\r\nProgram version = 1.00\r\n[WinMain]\r\n"
                                u"upper = \"Gro\u00DFbuchstaben \u20AC\"\r\n";
    std::string utf16 = "\xFF\xFE";
    // Builds little-endian UTF-16 by hand after the FF FE mark, writing the low byte first, so
    // U+20AC becomes the bytes AC 20.
    for (char16_t unit : text) {
        utf16 += static_cast<char>(unit & 0xFF);
        utf16 += static_cast<char>(unit >> 8);
    }
    for (const std::string& bytes : {Utf16ToUtf8(text), utf16}) {
        LanguageTable table;
        ASSERT_EQ(LoadFromBytes(table, bytes), LanguageLoadResult::Loaded);
        EXPECT_EQ(LookupText(table, u"upper"), u"Gro\u00DFbuchstaben \u20AC");
    }
}

class LanguageFilePathTest : public ::testing::Test {
protected:
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    std::u16string Write(std::string_view bytes) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Each file is named from the test name and a random number under the temp directory, so
        // tests do not share a file. The path is kept for TearDown, which ignores removal errors
        // because MissingFileGivesBuiltInEnglish removes the file itself.
        path = std::filesystem::temp_directory_path() /
               ("quorix_i18n_" + std::string(info->name()) + "_" + std::to_string(std::random_device{}()) + ".lng");
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.u16string();
    }
    std::filesystem::path path;
};

TEST_F(LanguageFilePathTest, ValidFileIsLoaded) {
    LanguageTable table = StaleTable();
    const std::u16string file = Write(FileWithMainLines("digits = \"Ziffern\"\r\n"));
    ASSERT_EQ(LoadLanguage(table, file), LanguageLoadResult::Loaded);
    EXPECT_EQ(LookupText(table, u"digits"), u"Ziffern");
    // Both "upper" and the stale key read as the marker: the table was emptied, and a 1.00 key the
    // file lacks gets no English.
    EXPECT_EQ(LookupText(table, u"upper"), TextNotFound);
    EXPECT_EQ(LookupText(table, u"stale"), TextNotFound);
}

TEST_F(LanguageFilePathTest, InvalidFileGivesBuiltInEnglish) {
    LanguageTable table = StaleTable();
    const std::u16string file = Write("[Version check]\r\nProgram version = 1.0\r\n[WinMain]\r\ndigits = \"Z\"\r\n");
    EXPECT_EQ(LoadLanguage(table, file), LanguageLoadResult::FileInvalid);
    ExpectBuiltInEnglish(table);
}

// UTF-16 of an odd length: the file opens but holds no text, which makes it invalid rather than missing.
TEST_F(LanguageFilePathTest, FileThatIsNoTextIsInvalid) {
    LanguageTable table = StaleTable();
    const std::u16string file = Write(std::string("\xFF\xFE[\0V\0x", 7));
    EXPECT_EQ(LoadLanguage(table, file), LanguageLoadResult::FileInvalid);
    ExpectBuiltInEnglish(table);
}

TEST_F(LanguageFilePathTest, MissingFileGivesBuiltInEnglish) {
    LanguageTable table = StaleTable();
    const std::u16string file = Write("");
    // Writing and then removing the file gives a path that surely does not exist, and TearDown's
    // later removal fails without effect.
    std::filesystem::remove(path);
    EXPECT_EQ(LoadLanguage(table, file), LanguageLoadResult::FileNotOpened);
    ExpectBuiltInEnglish(table);
}

TEST(LanguageFileTest, EmptyPathGivesBuiltInEnglish) {
    LanguageTable table = StaleTable();
    // An empty path is reported as PathEmpty, distinct from a file that cannot be opened, yet the
    // table still ends up as built-in English.
    EXPECT_EQ(LoadLanguage(table, u""), LanguageLoadResult::PathEmpty);
    ExpectBuiltInEnglish(table);
}

} // namespace
} // namespace quorix
