#include "settings/SettingsFile.h"

#include "platform/portable/Utf8.h"
#include "tests/common/TestNames.h"
#include "tests/common/Utf16File.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

namespace fs = std::filesystem;
constexpr std::int64_t Max64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min64 = std::numeric_limits<std::int64_t>::min();

std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A settings record whose every field differs from its default, so that a field left alone shows.
Settings Scrambled() {
    return Settings{.Language = u"x",
                    .Rules = {.Option = -9,
                              .CharacterClasses = -9,
                              .SpecialCharacters = u"x",
                              .Length = -9,
                              .MaxEqual = -9,
                              .MaxSequence = -9,
                              .Passphrase = true,
                              .Words = -9,
                              .Separator = u"x",
                              .WordList = u"x"},
                    .SecondsInClipboard = -9};
}

// ---- Reading from file contents ----

struct ReadCase {
    const char* name;
    std::string bytes;
    SettingsReadResult result;
    void (*adjust)(Settings&); // turns the defaults into the expected record
};

class SettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTest, FillsEveryField) {
    PreferenceReader reader;
    LoadPreferenceBytes(reader, GetParam().bytes);
    Settings out = Scrambled();
    EXPECT_EQ(ReadSettingsFrom(reader, out), GetParam().result);
    Settings expected;
    GetParam().adjust(expected);
    EXPECT_EQ(out.Language, expected.Language);
    EXPECT_EQ(out.SecondsInClipboard, expected.SecondsInClipboard);
    EXPECT_EQ(out.Rules, expected.Rules);
}

void Keep(Settings&) {}

std::string Utf16LittleEndian(std::u16string_view text) {
    return test::Utf16File(text);
}
std::string Utf16BigEndian(std::u16string_view text) {
    return test::Utf16File(text, true);
}

// A settings file as a user edits it in Notepad: a special set with the euro sign and an umlaut.
constexpr char16_t NotepadText[] = u"[General]\r\nLanguage = auto\r\nSeconds in clipboard = 45\r\n\r\n[Password]\r\n"
                                   u"Special characters = \u20AC\u00E4!\r\nLength = 20\r\n";
void NotepadValues(Settings& s) {
    s.SecondsInClipboard = 45;
    s.Rules.SpecialCharacters = u"\u20AC\u00E4!";
    s.Rules.Length = 20;
}

const ReadCase ReadCases[] = {
    {"ZeroBytes", "", SettingsReadResult::GroupMissing, Keep},
    {"OnlyByteOrderMark", "\xEF\xBB\xBF", SettingsReadResult::GroupMissing, Keep},
    {"OnlyPasswordGroup", "[Password]\r\nOption = 2\r\nLength = 20\r\n", SettingsReadResult::GroupMissing,
     [](Settings& s) {
         s.Rules.Option = 2;
         s.Rules.Length = 20;
     }},
    {"OnlyGeneralGroup", "[General]\nLanguage = Deutsch\nSeconds in clipboard = 30\n", SettingsReadResult::GroupMissing,
     [](Settings& s) {
         s.Language = u"Deutsch";
         s.SecondsInClipboard = 30;
     }},
    {"NamesInOtherCases", "[general]\nLANGUAGE = Deutsch\n[PASSWORD]\nmaxequal = 2\nCHARACTER CLASSES=3\n",
     SettingsReadResult::Read,
     [](Settings& s) {
         s.Language = u"Deutsch";
         s.Rules.CharacterClasses = 3;
         s.Rules.MaxEqual = 2;
     }},
    {"LanguageCaseKept", "[General]\nLanguage = AUTO\n[Password]\n", SettingsReadResult::Read,
     [](Settings& s) { s.Language = u"AUTO"; }},
    {"EmptyLanguage", "[General]\nLanguage =\n[Password]\n", SettingsReadResult::Read,
     [](Settings& s) { s.Language = u""; }},
    {"LengthWithLetters", "[General]\n[Password]\nLength = 12abc\n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.Length = 12; }},
    {"LengthNotANumber", "[General]\n[Password]\nLength = abc\n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.Length = 0; }},
    {"LengthEmpty", "[General]\n[Password]\nLength =\n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.Length = 0; }},
    {"LengthHex", "[General]\n[Password]\nLength = 0x10\n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.Length = 0; }},
    {"LengthPlus", "[General]\n[Password]\nLength = +7\n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.Length = 7; }},
    {"KeyInWrongGroup", "[General]\nLength = 30\n[Password]\n", SettingsReadResult::Read, Keep},
    {"MaxEqualNoLimit", "[General]\n[Password]\nMaxEqual = -1\n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.MaxEqual = -1; }},
    {"SpecialSetTrimmed", "[General]\n[Password]\nSpecial characters =  \t;a=b [c]\t \n", SettingsReadResult::Read,
     [](Settings& s) { s.Rules.SpecialCharacters = u";a=b [c]"; }},
    {"Latin1Language",
     "[General]\nLanguage = Fran\xE7"
     "ais\n[Password]\n",
     SettingsReadResult::Read, [](Settings& s) { s.Language = u"Fran\u00E7ais"; }},
    // Saved by Notepad: as "Unicode" (UTF-16 with its mark), and as UTF-8 without a mark.
    {"Utf16FromNotepad", Utf16LittleEndian(NotepadText), SettingsReadResult::Read, NotepadValues},
    {"Utf16BigEndianFromNotepad", Utf16BigEndian(NotepadText), SettingsReadResult::Read, NotepadValues},
    {"Utf8WithoutMarkFromNotepad", Utf16ToUtf8(NotepadText), SettingsReadResult::Read, NotepadValues},
    // UTF-16 that is no text is left unread, like a locked file.
    {"Utf16OfOddLength", Utf16LittleEndian(NotepadText) + "x", SettingsReadResult::FileRefused, Keep},
    {"Utf16WithLoneSurrogate", Utf16LittleEndian(u"[General]\r\n[Password]\r\nSpecial characters = \xD83D\r\n"),
     SettingsReadResult::FileRefused, Keep},
    {"Utf32", std::string("\xFF\xFE\0\0[\0\0\0", 8), SettingsReadResult::FileRefused, Keep},
    // Another program's file or a note is no settings file: defaults, and it is never written.
    {"OtherProgramsFile", "[Window]\nLength = 20\n", SettingsReadResult::FileRefused, Keep},
    {"Note", "Remember: the password of the bank is in the drawer.\n", SettingsReadResult::FileRefused, Keep},
    {"KeysWithoutGroup", "Length = 20\nMaxEqual = 1\n", SettingsReadResult::FileRefused, Keep},
    {"CommentsAndBlanksOnly", "; my settings\r\n\r\n  \t\r\n;\r\n", SettingsReadResult::GroupMissing, Keep},
    {"OneGroupBesideOthers", "[Window]\nx=1\n[password]\nLength = 20\n", SettingsReadResult::GroupMissing,
     [](Settings& s) { s.Rules.Length = 20; }},
    // The keys of word mode: a file without them has the mode off (the rows above); only 1 turns it on.
    {"WordMode", "[General]\n[Password]\nPassphrase = 1\nWords = 8\nSeparator = \xC2\xB7 \nWord list = Meine\n",
     SettingsReadResult::Read,
     [](Settings& s) {
         s.Rules.Passphrase = true;
         s.Rules.Words = 8;
         s.Rules.Separator = u"\u00B7";
         s.Rules.WordList = u"Meine";
     }},
    {"PassphraseTwoIsOff", "[General]\n[Password]\nPassphrase = 2\n", SettingsReadResult::Read, Keep},
    {"PassphraseNotANumberIsOff", "[General]\n[Password]\nPassphrase = yes\n", SettingsReadResult::Read, Keep},
    {"EmptySeparatorAndList", "[General]\n[Password]\nSeparator =\nWord list =\nWords = 300\n",
     SettingsReadResult::Read,
     [](Settings& s) {
         s.Rules.Separator = u"";
         s.Rules.Words = 300;
     }},
    {"GeneralOnlyBesideANote", "a note\n[GENERAL]\nSeconds in clipboard = 30\n", SettingsReadResult::GroupMissing,
     [](Settings& s) { s.SecondsInClipboard = 30; }},
};

INSTANTIATE_TEST_SUITE_P(Files, SettingsReadTest, ::testing::ValuesIn(ReadCases), quorix::test::RowName{});

TEST(SettingsFileTest, UnopenedReaderGivesDefaultsAndResultZero) {
    PreferenceReader reader;
    Settings out = Scrambled();
    EXPECT_EQ(ReadSettingsFrom(reader, out), SettingsReadResult::FileMissing);
    EXPECT_EQ(out, Settings{});
}

// ---- Writing ----

TEST(SettingsFileTest, FifteenLinesInOrder) {
    const Settings settings{.Language = u"Deutsch",
                            .Rules = {.Option = 2,
                                      .CharacterClasses = 7,
                                      .SpecialCharacters = u" =;x ",
                                      .Length = 80,
                                      .MaxEqual = -1,
                                      .MaxSequence = Min64,
                                      .Passphrase = true,
                                      .Words = 20,
                                      .Separator = u"\u00B7",
                                      .WordList = u"Meine W\u00F6rter"},
                            .SecondsInClipboard = Max64};
    const std::vector<std::u16string> expected = {
        u"[General]",
        u"Language = Deutsch",
        u"Seconds in clipboard = 9223372036854775807",
        u"",
        u"[Password]",
        u"Option = 2",
        u"Character classes = 7",
        u"Special characters =  =;x ",
        u"Length = 80",
        u"MaxEqual = -1",
        u"MaxSequence = -9223372036854775808",
        u"Passphrase = 1",
        u"Words = 20",
        u"Separator = \u00B7",
        u"Word list = Meine W\u00F6rter",
    };
    EXPECT_EQ(SettingsFileLines(settings), expected);
}

// ---- Saving over what the file holds ----

// The default file's text, one line each, joined with LF.
std::string Joined(const std::vector<std::u16string>& lines) {
    std::string text;
    for (const std::u16string& line : lines) {
        text += Utf16ToUtf8(line) + "\n";
    }
    return text;
}

const std::string DefaultText = Joined(SettingsFileLines(Settings{}));

// The default text with the line that begins with `start` replaced.
std::string DefaultTextWith(std::string_view start, std::string_view line) {
    std::string text = DefaultText;
    const std::size_t at = text.find(start);
    EXPECT_NE(at, std::string::npos) << start;
    return text.replace(at, text.find('\n', at) - at, line);
}

struct MergeCase {
    const char* name;
    std::string file;                      // the file's text at the save
    void (*adjust)(Settings&);             // turns the defaults into this run's values
    std::vector<std::u16string_view> keys; // the keys the user changed
    std::string expected;                  // the lines after the save, each followed by LF
    bool changed;
};

class SettingsMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SettingsMergeTest, WritesOnlyTheChangedKeysOverTheFile) {
    const MergeCase& c = GetParam();
    Settings settings;
    c.adjust(settings);
    SettingsKeys keys = NoSettingsKeys;
    for (std::u16string_view name : c.keys) {
        ASSERT_NE(SettingsKeyNamed(name), NoSettingsKeys) << Utf16ToUtf8(name);
        keys |= SettingsKeyNamed(name);
    }
    const MergedSettings merged = MergeSettingsLines(c.file, settings, keys);
    EXPECT_EQ(Joined(merged.Lines), c.expected);
    EXPECT_EQ(merged.Changed, c.changed);
}

void Seconds30(Settings& s) {
    s.SecondsInClipboard = 30;
}
void Length20(Settings& s) {
    s.Rules.Length = 20;
}

const std::string UsersFile = "; my settings\n"
                              "[General]\n"
                              "Language = auto\n"
                              "Seconds in clipboard = 45\n"
                              "Theme = dark\n"
                              "\n"
                              "[Password]\n"
                              "Option = 1\n"
                              "Character classes = 15\n"
                              "Special characters = !#$%&()[]{}<>+-*/=?@^~\n"
                              "Length = 12\n"
                              "MaxEqual = 4\n"
                              "MaxSequence = 3\n"
                              "; written by a later version:\n"
                              "Pronounceable = 1\n"
                              "\n"
                              "[History]\n"
                              "Count = 5\n";

std::string UsersFileWith(std::string_view start, std::string_view line) {
    std::string text = UsersFile;
    const std::size_t at = text.find(start);
    return text.replace(at, text.find('\n', at) - at, line);
}

void Words8(Settings& s) {
    s.Rules.Words = 8;
}

const MergeCase MergeCases[] = {
    // An empty file, or a file of comments, gets every key: the same lines as a new file.
    {"EmptyFileGetsTheWholeFile", "", Keep, {}, DefaultText, true},
    {"CommentsStayAboveTheGroups", "; mine\n", Keep, {}, "; mine\n\n" + DefaultText, true},
    {"BlankLineAfterCommentsIsUsed", "; mine\n\n", Keep, {}, "; mine\n\n" + DefaultText, true},
    // Nothing changed and nothing missing: the file stays as it is.
    {"NothingToWrite", UsersFile, Seconds30, {}, UsersFile, false},
    // A key of word mode that the file lacks comes only when it is saved: the other three stay out.
    {"ChangedWordModeKeyAdded",
     UsersFile,
     Words8,
     {u"Words"},
     UsersFileWith("Pronounceable = 1", "Pronounceable = 1\nWords = 8"),
     true},
    // A changed key replaces its line; unknown keys, groups and comments stay.
    {"ChangedKeyReplacesItsLine", UsersFile, Length20, {u"Length"}, UsersFileWith("Length =", "Length = 20"), true},
    // A key the user did not change keeps the file's value, though this run holds another.
    {"UnchangedKeyKeepsTheFilesValue",
     UsersFile,
     [](Settings& s) {
         s.SecondsInClipboard = 10;
         s.Rules.Length = 20;
     },
     {u"Length"},
     UsersFileWith("Length =", "Length = 20"),
     true},
    // The file holds the value already (written another way): its line stays.
    {"SameValueKeepsItsLine",
     UsersFileWith("Length =", "length=+20"),
     Length20,
     {u"Length"},
     UsersFileWith("Length =", "length=+20"),
     false},
    {"SameSpecialSetKeepsItsLine",
     DefaultTextWith("Special", "Special characters =\t!#$%&()[]{}<>+-*/=?@^~  "),
     Keep,
     {u"Special characters"},
     DefaultTextWith("Special", "Special characters =\t!#$%&()[]{}<>+-*/=?@^~  "),
     false},
    // The classes are one key: the whole value is written.
    {"CharacterClassesAreOneKey",
     DefaultTextWith("Character", "Character classes = 3"),
     [](Settings& s) { s.Rules.CharacterClasses = 5; },
     {u"Character classes"},
     DefaultTextWith("Character", "Character classes = 5"),
     true},
    // Missing keys are added after the last key of their group (not after the comment before the next group).
    {"MissingKeyAddedAfterTheLastKey",
     "[General]\nLanguage = auto\n; about passwords\n[Password]\nLength = 20\n",
     Seconds30,
     {u"Seconds in clipboard"},
     "[General]\nLanguage = auto\nSeconds in clipboard = 30\n; about passwords\n[Password]\nLength = 20\n"
     "Option = 1\nCharacter classes = 15\nSpecial characters = !#$%&()[]{}<>+-*/=?@^~\nMaxEqual = 4\n"
     "MaxSequence = 3\n",
     true},
    {"MissingKeyOfAnEmptyGroupAfterItsHeader",
     "[General]\n[Password]\n",
     Keep,
     {},
     "[General]\nLanguage = auto\nSeconds in clipboard = 10\n[Password]\nOption = 1\nCharacter classes = 15\n"
     "Special characters = !#$%&()[]{}<>+-*/=?@^~\nLength = 12\nMaxEqual = 4\nMaxSequence = 3\n",
     true},
    // A missing group comes at the end, after an empty line.
    {"MissingGroupAppended",
     "[Password]\r\nOption = 1\r\nCharacter classes = 15\r\n"
     "Special characters = !#$%&()[]{}<>+-*/=?@^~\r\nLength = 20\r\nMaxEqual = 4\r\n"
     "MaxSequence = 3\r\n",
     Keep,
     {},
     "[Password]\nOption = 1\nCharacter classes = 15\nSpecial characters = !#$%&()[]{}<>+-*/=?@^~\nLength = 20\n"
     "MaxEqual = 4\nMaxSequence = 3\n\n[General]\nLanguage = auto\nSeconds in clipboard = 10\n",
     true},
    // Where the reader reads a key from, the save writes it: the first key of the first group of that name, its
    // header written in any case. A key of the same name in another group stays.
    {"FirstOfDuplicates",
     "[general]\nSECONDS IN CLIPBOARD = 45\nSeconds in clipboard = 46\n[General]\n"
     "Seconds in clipboard = 47\n[Password]\nSeconds in clipboard = 48\n",
     Seconds30,
     {u"Seconds in clipboard"},
     "[general]\nSeconds in clipboard = 30\nSeconds in clipboard = 46\nLanguage = auto\n[General]\n"
     "Seconds in clipboard = 47\n[Password]\nSeconds in clipboard = 48\nOption = 1\nCharacter classes = 15\n"
     "Special characters = !#$%&()[]{}<>+-*/=?@^~\nLength = 12\nMaxEqual = 4\nMaxSequence = 3\n",
     true},
    {"KeyBeforeTheFirstGroupStays",
     "Length = 99\n" + DefaultText,
     Length20,
     {u"Length"},
     "Length = 99\n" + DefaultTextWith("Length", "Length = 20"),
     true},
    // A NUL ends a line for the reader, and so for the save.
    {"NulEndsALine",
     "[General]\nLanguage = auto" + std::string(1, '\0') + "Seconds in clipboard = 45\n[Password]\n",
     Seconds30,
     {u"Seconds in clipboard"},
     "[General]\nLanguage = auto\nSeconds in clipboard = 30\n[Password]\nOption = 1\nCharacter classes = 15\n"
     "Special characters = !#$%&()[]{}<>+-*/=?@^~\nLength = 12\nMaxEqual = 4\nMaxSequence = 3\n",
     true},
};

INSTANTIATE_TEST_SUITE_P(Files, SettingsMergeTest, ::testing::ValuesIn(MergeCases), quorix::test::RowName{});

TEST(SettingsKeys, DifferingKeysAreFoundOneByOne) {
    Settings a;
    EXPECT_EQ(KeysThatDiffer(a, a), NoSettingsKeys);
    Settings b = a;
    b.Rules.CharacterClasses ^= ClassDigits;
    b.Rules.MaxSequence = NoLimit;
    EXPECT_EQ(KeysThatDiffer(a, b), SettingsKeyNamed(u"Character classes") | SettingsKeyNamed(u"MaxSequence"));
    b = a;
    b.Language = u"Deutsch";
    b.Rules.SpecialCharacters += u"!";
    EXPECT_EQ(KeysThatDiffer(b, a), SettingsKeyNamed(u"Language") | SettingsKeyNamed(u"Special characters"));
    EXPECT_EQ(SettingsKeyNamed(u"Pronounceable"), NoSettingsKeys);
}

// ---- Real files ----

class SettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("quorix_settings_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        path_ = (folder_ / "Quorix.ini").u16string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
    std::u16string path_;
};

TEST_F(SettingsFileOnDisk, DefaultsWriteTheExpectedBytes) {
    ASSERT_TRUE(WriteSettings(path_, Settings{}));
    const std::string expected = FileBytes(fs::path(QUORIX_SOURCE_DIR) / "resources/default_settings.ini");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(FileBytes(path_), expected);
}

TEST_F(SettingsFileOnDisk, WrittenValuesReadBack) {
    const Settings written{.Language = u"Fran\u00E7ais \U0001F600",
                           .Rules = {.Option = 2,
                                     .CharacterClasses = 5,
                                     .SpecialCharacters = u"  ;=[]\"\u00E4  ",
                                     .Length = 80,
                                     .MaxEqual = -1,
                                     .MaxSequence = Min64},
                           .SecondsInClipboard = Max64};
    ASSERT_TRUE(WriteSettings(path_, written));
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::Read);
    Settings expected = written;
    expected.Rules.SpecialCharacters = u";=[]\"\u00E4"; // spaces at the ends do not survive
    EXPECT_EQ(read, expected);
}

TEST_F(SettingsFileOnDisk, RewriteReplacesLongerFile) {
    std::ofstream(fs::path(path_), std::ios::binary) << "; a comment\n[Other]\nkey=" << std::string(5000, 'x');
    ASSERT_TRUE(WriteSettings(path_, Settings{}));
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::Read);
    EXPECT_EQ(read, Settings{});
    EXPECT_EQ(FileBytes(path_).find("comment"), std::string::npos);
}

// Two copies of the program on one file: each saves the keys its user changed over what the file holds then.
TEST_F(SettingsFileOnDisk, TwoCopiesKeepEachOthersChanges) {
    std::ofstream(fs::path(path_), std::ios::binary) << UsersFile;
    Settings first; // seconds set to 30 in the first window
    first.SecondsInClipboard = 30;
    Settings second; // the run limit set to 1 in the second
    second.Rules.MaxSequence = 1;
    EXPECT_EQ(SaveSettings(path_, first, SettingsKeyNamed(u"Seconds in clipboard")), SettingsSaveResult::Written);
    EXPECT_EQ(SaveSettings(path_, second, SettingsKeyNamed(u"MaxSequence")), SettingsSaveResult::Written);
    Settings read = Scrambled();
    ASSERT_EQ(ReadSettings(path_, read), SettingsReadResult::Read);
    EXPECT_EQ(read.SecondsInClipboard, 30);
    EXPECT_EQ(read.Rules.MaxSequence, 1);
    const std::string bytes = FileBytes(path_);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF; my settings\r\n[General]\r\n")) << bytes;
    for (const char* kept : {"Theme = dark\r\n", "; written by a later version:\r\nPronounceable = 1\r\n",
                             "\r\n\r\n[History]\r\nCount = 5\r\n"}) {
        EXPECT_NE(bytes.find(kept), std::string::npos) << kept;
    }

    // Both change the length: the later save wins.
    first.Rules.Length = 20;
    second.Rules.Length = 30;
    EXPECT_EQ(SaveSettings(path_, first, SettingsKeyNamed(u"Length")), SettingsSaveResult::Written);
    EXPECT_EQ(SaveSettings(path_, second, SettingsKeyNamed(u"Length")), SettingsSaveResult::Written);
    ASSERT_EQ(ReadSettings(path_, read), SettingsReadResult::Read);
    EXPECT_EQ(read.Rules.Length, 30);
    EXPECT_EQ(read.SecondsInClipboard, 30);
    EXPECT_EQ(read.Rules.MaxSequence, 1);
}

TEST_F(SettingsFileOnDisk, SaveWithoutAFileWritesTheWholeFile) {
    EXPECT_EQ(SaveSettings(path_, Settings{}, NoSettingsKeys), SettingsSaveResult::Written);
    EXPECT_EQ(FileBytes(path_), FileBytes(fs::path(QUORIX_SOURCE_DIR) / "resources/default_settings.ini"));
}

TEST_F(SettingsFileOnDisk, SaveOfWhatTheFileHoldsLeavesItUntouched) {
    const std::string lf = "[General]\nSeconds in clipboard = 45\nLanguage=auto\n[Password]\nOption = 1\n"
                           "Character classes = 15\nSpecial characters = !#$%&()[]{}<>+-*/=?@^~\nLength = 12\n"
                           "MaxEqual = 4\nMaxSequence = 3\n";
    std::ofstream(fs::path(path_), std::ios::binary) << lf;
    Settings settings;
    settings.SecondsInClipboard = 45;
    EXPECT_EQ(SaveSettings(path_, settings, SettingsKeyNamed(u"Seconds in clipboard")),
              SettingsSaveResult::AlreadyThere);
    EXPECT_EQ(FileBytes(path_), lf);
}

// Saved by Notepad as "Unicode": read, and written back in UTF-8 with its mark, the other values kept.
TEST_F(SettingsFileOnDisk, SaveOverAUtf16FileWritesUtf8) {
    std::ofstream(fs::path(path_), std::ios::binary) << Utf16LittleEndian(NotepadText);
    Settings settings;
    ASSERT_EQ(ReadSettings(path_, settings), SettingsReadResult::Read);
    settings.Rules.MaxEqual = 1;
    EXPECT_EQ(SaveSettings(path_, settings, SettingsKeyNamed(u"MaxEqual")), SettingsSaveResult::Written);
    const std::string bytes = FileBytes(path_);
    EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF[General]\r\nLanguage = auto\r\nSeconds in clipboard = 45\r\n"))
        << bytes;
    EXPECT_NE(bytes.find("Special characters = \xE2\x82\xAC\xC3\xA4!\r\n"), std::string::npos) << bytes;
    Settings read = Scrambled();
    ASSERT_EQ(ReadSettings(path_, read), SettingsReadResult::Read);
    Settings expected;
    NotepadValues(expected);
    expected.Rules.MaxEqual = 1;
    EXPECT_EQ(read, expected);
}

// A file that is no settings file, or no text, is never written: the save leaves it byte for byte.
struct LeftAloneCase {
    const char* name;
    std::string bytes;
};

class SettingsFileLeftAlone : public SettingsFileOnDisk, public ::testing::WithParamInterface<LeftAloneCase> {};

TEST_P(SettingsFileLeftAlone, IsNeitherReadNorWritten) {
    std::ofstream(fs::path(path_), std::ios::binary) << GetParam().bytes;
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::FileRefused);
    EXPECT_EQ(read, Settings{});
    Settings changed;
    changed.Rules.Length = 20;
    EXPECT_EQ(SaveSettings(path_, changed, SettingsKeyNamed(u"Length")), SettingsSaveResult::LeftAlone);
    EXPECT_EQ(FileBytes(path_), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileLeftAlone,
    ::testing::Values(LeftAloneCase{"Note", "Shopping: milk, bread\r\nPIN of the old phone: 1234\r\n"},
                      LeftAloneCase{"OtherProgramsFile", "[Window]\r\nLeft = 10\r\nLength = 20\r\n"},
                      LeftAloneCase{"Utf16OfOddLength", Utf16LittleEndian(NotepadText) + "x"},
                      LeftAloneCase{"Utf32", std::string("\xFF\xFE\0\0[\0\0\0", 8)}),
    quorix::test::RowName{});

TEST_F(SettingsFileOnDisk, MissingFileGivesDefaultsAndZero) {
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::FileMissing);
    EXPECT_EQ(read, Settings{});
}

TEST_F(SettingsFileOnDisk, EmptyFileGivesDefaultsAndMinusOne) {
    std::ofstream(fs::path(path_), std::ios::binary).flush();
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::GroupMissing);
    EXPECT_EQ(read, Settings{});
}

TEST_F(SettingsFileOnDisk, FolderInsteadOfFileIsNotRead) {
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(folder_.u16string(), read), SettingsReadResult::FileMissing);
    EXPECT_EQ(read, Settings{});
}

// A file of exactly the limit is read; one byte more and it is refused unread, like anything that is not a file on
// a disk. The padding is a comment, so the settings in front of it count when the file is read.
struct SizeCase {
    const char* name;
    std::int64_t beyondLimit; // bytes beyond MaxPreferenceFileBytes (negative: below it)
    SettingsReadResult result;
};

class SettingsFileSize : public SettingsFileOnDisk, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SettingsFileSize, LargerThanTheLimitIsRefused) {
    const std::string head = "[General]\r\nSeconds in clipboard = 42\r\n[Password]\r\n;";
    const auto size = static_cast<std::int64_t>(MaxPreferenceFileBytes) + GetParam().beyondLimit;
    std::ofstream(fs::path(path_), std::ios::binary) << head << std::string(size - head.size(), 'x');
    ASSERT_EQ(static_cast<std::int64_t>(fs::file_size(path_)), size);
    Settings read = Scrambled();
    EXPECT_EQ(ReadSettings(path_, read), GetParam().result);
    EXPECT_EQ(read.SecondsInClipboard, GetParam().result == SettingsReadResult::Read ? 42 : DefaultSecondsInClipboard);
    PreferenceReader reader;
    EXPECT_EQ(OpenPreferenceFile(reader, path_), GetParam().result == SettingsReadResult::Read);
    EXPECT_EQ(reader.Refused, GetParam().result == SettingsReadResult::FileRefused);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsFileSize,
                         ::testing::Values(SizeCase{"OneByteBelow", -1, SettingsReadResult::Read},
                                           SizeCase{"ExactlyTheLimit", 0, SettingsReadResult::Read},
                                           SizeCase{"OneByteMore", 1, SettingsReadResult::FileRefused},
                                           SizeCase{"SixteenTimesTheLimit", 15 * 1024 * 1024,
                                                    SettingsReadResult::FileRefused}),
                         quorix::test::RowName{});

#if !defined(_WIN32) // the Windows devices and pipes are tested in SettingsFileWinTest.cpp
// Devices and pipes are refused without being read: /dev/zero would never end, a pipe would wait for a writer.
TEST_F(SettingsFileOnDisk, DevicesAndPipesAreRefused) {
    const fs::path pipe = folder_ / "pipe.ini";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::u16string& path : {std::u16string(u"/dev/zero"), std::u16string(u"/dev/null"), pipe.u16string()}) {
        Settings read = Scrambled();
        EXPECT_EQ(ReadSettings(path, read), SettingsReadResult::FileRefused) << fs::path(path);
        EXPECT_EQ(read, Settings{});
    }
}
#endif

// A file that grows while it is read is cut off at the limit and refused as well.
TEST(PreferenceFileReading, PiecesBeyondTheLimitAreRefused) {
    // Twice the limit in pieces, then the end: far more than a file of the limit could hold.
    static std::uint64_t given = 0;
    constexpr auto growing = [](std::intptr_t, char* buffer, std::size_t size) -> std::int64_t {
        if (given >= 2 * MaxPreferenceFileBytes) {
            return 0;
        }
        std::fill_n(buffer, size, ';');
        given += size;
        return static_cast<std::int64_t>(size);
    };
    std::string bytes = "old";
    EXPECT_EQ(detail::ReadWholeFile(0, growing, bytes), detail::FileReading::Refused);
    EXPECT_TRUE(bytes.empty());
    constexpr auto failing = [](std::intptr_t, char*, std::size_t) -> std::int64_t { return -1; };
    EXPECT_EQ(detail::ReadWholeFile(0, failing, bytes), detail::FileReading::NotOpened);
}

// A locked file is tried again for about a second; a missing one is not waited for.
struct RetryCase {
    const char* name;
    std::vector<detail::OpenTry> found; // what each try finds; the last entry repeats
    detail::OpenTry result;
    int tries;
};

class LockedFileRetry : public ::testing::TestWithParam<RetryCase> {
protected:
    static inline std::vector<std::uint32_t> waits;
};

TEST_P(LockedFileRetry, TriesALockedFileForAboutASecond) {
    waits.clear();
    int tries = 0;
    const std::vector<detail::OpenTry>& found = GetParam().found;
    const detail::OpenTry result = detail::OpenRetryingLocked(
        [&] { return found[std::min<std::size_t>(static_cast<std::size_t>(tries++), found.size() - 1)]; },
        [](std::uint32_t ms) { waits.push_back(ms); });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(tries, GetParam().tries);
    EXPECT_EQ(waits, std::vector<std::uint32_t>(static_cast<std::size_t>(tries - 1), detail::LockedFileWaitMs));
}

using detail::OpenTry;
INSTANTIATE_TEST_SUITE_P(
    Cases, LockedFileRetry,
    ::testing::Values(RetryCase{"OpensAtOnce", {OpenTry::Opened}, OpenTry::Opened, 1},
                      RetryCase{"MissingIsNotWaitedFor", {OpenTry::Missing}, OpenTry::Missing, 1},
                      RetryCase{"LetGoAfterAFewTries",
                                {OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Opened},
                                OpenTry::Opened,
                                4},
                      RetryCase{"LockedOnTheLastTryStillOpens",
                                {OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked,
                                 OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked,
                                 OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked,
                                 OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked, OpenTry::Locked,
                                 OpenTry::Opened},
                                OpenTry::Opened,
                                detail::LockedFileTries},
                      RetryCase{"RemovedWhileLocked", {OpenTry::Locked, OpenTry::Missing}, OpenTry::Missing, 2},
                      RetryCase{"LockedThroughout", {OpenTry::Locked}, OpenTry::Locked, detail::LockedFileTries}),
    quorix::test::RowName{});

TEST(LockedFileRetry, WaitsAboutASecondInAll) {
    const std::uint32_t total = (detail::LockedFileTries - 1) * detail::LockedFileWaitMs;
    EXPECT_GE(total, 900u);
    EXPECT_LE(total, 1200u);
}

TEST_F(SettingsFileOnDisk, MissingFolderIsNotCreated) {
    const std::u16string path = (folder_ / "missing" / "Quorix.ini").u16string();
    EXPECT_FALSE(WriteSettings(path, Settings{}));
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

} // namespace
} // namespace quorix
