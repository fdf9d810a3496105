// The settings file and the preference reader on real Windows files: attributes, locks and sharing.
#include "platform/Unique.h"
#include "platform/WinText.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

namespace quorix {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ExpectedDefaultBytes() {
    return FileBytes(fs::path(QUORIX_SOURCE_DIR) / "tests/settings/data/expected_default.ini");
}

class SettingsFileWin : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("quorix_settings_win_") + info->name());
        RemoveFolder();
        fs::create_directories(folder_);
        path_ = (folder_ / "Quorix.ini").u16string();
        wide_ = ToWide(path_);
    }
    void TearDown() override { RemoveFolder(); }

    void RemoveFolder() {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder_, ignored)) {
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(folder_, ignored);
    }
    void WriteRaw(std::string_view bytes) { std::ofstream(fs::path(path_), std::ios::binary) << bytes; }
    UniqueFile OpenOther(DWORD access, DWORD sharing) const {
        return UniqueFile(
            ::CreateFileW(wide_.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }

    fs::path folder_;
    std::u16string path_;
    std::wstring wide_;
};

struct AttributeCase {
    const char* name;
    DWORD attribute;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsFileAttributes : public SettingsFileWin, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(SettingsFileAttributes, ExistingFileIsRewrittenAndKeepsItsAttribute) {
    WriteRaw("[General]\r\nLanguage = old\r\n; a longer file than the new one will be " + std::string(300, 'x'));
    ASSERT_TRUE(::SetFileAttributesW(wide_.c_str(), GetParam().attribute));
    // Windows refuses to re-create a hidden or system file with normal attributes (access denied), so the writer
    // reaches its second attempt, which truncates the file in place. Wine 8 re-creates such a file instead and
    // keeps the attribute as well, so under Wine this test shows the outcome but not the fallback itself.
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsWritten);
    EXPECT_EQ(FileBytes(path_), ExpectedDefaultBytes());
    const DWORD attributes = ::GetFileAttributesW(wide_.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & GetParam().attribute);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsFileAttributes,
    ::testing::Values(AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN}, AttributeCase{"System", FILE_ATTRIBUTE_SYSTEM},
                      AttributeCase{"HiddenSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}),
    [](const auto& info) { return std::string(info.param.name); });

// Windows refuses to open a read-only file for writing. Wine maps the attribute to the Unix permission bits,
// which a process running as root (as in the project's containers) ignores; there the refusal cannot be shown
// and the test is skipped rather than weakened.
TEST_F(SettingsFileWin, ReadOnlyFileIsNotWritten) {
    const std::string original = "[General]\r\nLanguage = kept\r\n[Password]\r\n";
    WriteRaw(original);
    ASSERT_TRUE(::SetFileAttributesW(wide_.c_str(), FILE_ATTRIBUTE_READONLY));
    if (OpenOther(GENERIC_WRITE, 0)) {
        GTEST_SKIP() << "this system lets the read-only file be opened for writing (Wine running as root)";
    }
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsNotWritten);
    EXPECT_EQ(FileBytes(path_), original);
    Settings read;
    EXPECT_EQ(ReadSettings(path_, read), SettingsRead); // opened for reading only
    EXPECT_EQ(read.Language, u"kept");
}

// Something in the way of writing: the settings file keeps every byte, and no temporary file is left behind.
TEST_F(SettingsFileWin, FolderInTheWayOfTheTemporaryFileLeavesTheFileAsItWas) {
    const std::string original = "\xEF\xBB\xBF[General]\r\nLanguage = kept\r\n; the user's note\r\n";
    WriteRaw(original);
    const fs::path temporary = folder_ / "Quorix.ini.tmp";
    fs::create_directory(temporary);
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsNotWritten);
    EXPECT_EQ(FileBytes(path_), original);
    EXPECT_TRUE(fs::is_directory(temporary)); // not ours: left alone
}

TEST_F(SettingsFileWin, FolderInPlaceOfTheSettingsFileIsNotReplaced) {
    fs::create_directory(path_);
    std::ofstream(fs::path(path_) / "inside.txt", std::ios::binary) << "x";
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsNotWritten);
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(FileBytes(fs::path(path_) / "inside.txt"), "x");
    EXPECT_FALSE(fs::exists(folder_ / "Quorix.ini.tmp"));
}

TEST_F(SettingsFileWin, ReadOnlySettingsFileIsNotReplaced) {
    const std::string original = "[General]\r\nLanguage = kept\r\n";
    WriteRaw(original);
    ASSERT_TRUE(::SetFileAttributesW(wide_.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsNotWritten);
    EXPECT_EQ(FileBytes(path_), original);
    EXPECT_FALSE(fs::exists(folder_ / "Quorix.ini.tmp"));
}

// A temporary file left by an earlier run that ended during a save is simply written over.
TEST_F(SettingsFileWin, LeftoverTemporaryFileIsReused) {
    std::ofstream(folder_ / "Quorix.ini.tmp", std::ios::binary) << std::string(5000, 'x');
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsWritten);
    EXPECT_EQ(FileBytes(path_), ExpectedDefaultBytes());
    EXPECT_FALSE(fs::exists(folder_ / "Quorix.ini.tmp"));
}

TEST_F(SettingsFileWin, FileLockedByAnotherHandleIsNeitherWrittenNorRead) {
    WriteRaw("[General]\r\nLanguage = kept\r\n");
    UniqueFile other = OpenOther(GENERIC_READ, 0);
    ASSERT_TRUE(other);
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsNotWritten);
    PreferenceReader reader;
    EXPECT_FALSE(OpenPreferenceFile(reader, path_));
    EXPECT_EQ(ReadTextValue(reader, u"Language", u"d"), u"d");
    Settings read;
    EXPECT_EQ(ReadSettings(path_, read), SettingsFileMissing);
    other.reset();
    EXPECT_EQ(FileBytes(path_), "[General]\r\nLanguage = kept\r\n");
}

TEST_F(SettingsFileWin, ReaderKeepsFileOpenForReadingOnlyUntilClosed) {
    WriteRaw("[General]\r\nLanguage = de\r\n");
    PreferenceReader reader;
    ASSERT_TRUE(OpenPreferenceFile(reader, path_));
    EXPECT_EQ(reader.Path, path_);
    EXPECT_TRUE(OpenOther(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
    EXPECT_FALSE(OpenOther(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsNotWritten);

    ClosePreferenceFile(reader);
    EXPECT_TRUE(OpenOther(GENERIC_WRITE, 0));
    EXPECT_EQ(WriteSettings(path_, Settings{}), SettingsWritten);
}

struct SharingCase {
    const char* name;
    DWORD otherAccess;
    DWORD otherSharing;
    bool opens;
};

void PrintTo(const SharingCase& c, std::ostream* os) {
    *os << c.name;
}

class PreferenceFileSharing : public SettingsFileWin, public ::testing::WithParamInterface<SharingCase> {};

// The reader tries read-write, then read, then read while letting others write: each row needs a different one.
TEST_P(PreferenceFileSharing, OpensWhenAnyAttemptIsAllowed) {
    WriteRaw("\xEF\xBB\xBF[General]\r\nLanguage = \xC3\xA4\r\n");
    UniqueFile other = OpenOther(GetParam().otherAccess, GetParam().otherSharing);
    ASSERT_TRUE(other);
    PreferenceReader reader;
    EXPECT_EQ(OpenPreferenceFile(reader, path_), GetParam().opens);
    SelectGroup(reader, u"General");
    EXPECT_EQ(ReadTextValue(reader, u"Language", u"d"), GetParam().opens ? u"\u00E4" : u"d");
}

constexpr DWORD ReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

INSTANTIATE_TEST_SUITE_P(Others, PreferenceFileSharing,
                         ::testing::Values(SharingCase{"ReaderSharingRead", GENERIC_READ, FILE_SHARE_READ, true},
                                           SharingCase{"ReaderSharingAll", GENERIC_READ, ShareAll, true},
                                           SharingCase{"WriterSharingAll", ReadWrite, ShareAll, true},
                                           SharingCase{"WriterSharingRead", ReadWrite, FILE_SHARE_READ, true},
                                           SharingCase{"ReaderSharingNothing", GENERIC_READ, 0, false},
                                           SharingCase{"ReaderSharingWrite", GENERIC_READ, FILE_SHARE_WRITE, false},
                                           SharingCase{"WriterSharingWrite", ReadWrite, FILE_SHARE_WRITE, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileWin, OpeningASecondFileReleasesTheFirst) {
    WriteRaw("a=1\r\n");
    const std::u16string second = (folder_ / "second.ini").u16string();
    std::ofstream(fs::path(second), std::ios::binary) << "b=2\r\n";
    PreferenceReader reader;
    ASSERT_TRUE(OpenPreferenceFile(reader, path_));
    ASSERT_TRUE(OpenPreferenceFile(reader, second));
    EXPECT_EQ(ReadTextValue(reader, u"a", u"d"), u"d");
    EXPECT_EQ(ReadTextValue(reader, u"b", u"d"), u"2");
    EXPECT_TRUE(OpenOther(GENERIC_WRITE, 0)); // the first file is free again
}

// Anything that is not a file on a disk is refused without a read: a device would block or never end, a pipe
// gives what its other end wants.
TEST_F(SettingsFileWin, DevicesAndPipesAreRefused) {
    const std::wstring pipeName = L"\\\\.\\pipe\\quorix-settings-" + std::to_wstring(::GetCurrentProcessId());
    UniqueFile pipe(::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(pipe);
    for (const std::u16string& path : {std::u16string(u"\\\\.\\NUL"), FromWide(pipeName)}) {
        Settings read;
        read.SecondsInClipboard = -9;
        EXPECT_EQ(ReadSettings(path, read), SettingsFileRefused) << std::string(path.begin(), path.end());
        EXPECT_EQ(read, Settings{});
    }
}

} // namespace
} // namespace quorix
