#include "settings/SettingsFile.h"
#include "tests/common/TestNames.h"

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
                              .MaxSequence = -9},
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
};

INSTANTIATE_TEST_SUITE_P(Files, SettingsReadTest, ::testing::ValuesIn(ReadCases), quorix::test::RowName{});

TEST(SettingsFileTest, UnopenedReaderGivesDefaultsAndResultZero) {
    PreferenceReader reader;
    Settings out = Scrambled();
    EXPECT_EQ(ReadSettingsFrom(reader, out), SettingsReadResult::FileMissing);
    EXPECT_EQ(out, Settings{});
}

// ---- Writing ----

TEST(SettingsFileTest, ElevenLinesInOrder) {
    const Settings settings{.Language = u"Deutsch",
                            .Rules = {.Option = 2,
                                      .CharacterClasses = 7,
                                      .SpecialCharacters = u" =;x ",
                                      .Length = 80,
                                      .MaxEqual = -1,
                                      .MaxSequence = Min64},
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
    };
    EXPECT_EQ(SettingsFileLines(settings), expected);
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
