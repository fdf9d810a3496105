// The settings file and the preference reader on real Windows files: attributes, locks and sharing.
#include "platform/system/TextFile.h"
#include "platform/system/Unique.h"
#include "platform/system/WinText.h"
#include "settings/SettingsFile.h"
#include "tests/common/FolderNames.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

namespace fs = std::filesystem;

std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ExpectedDefaultBytes() {
    return FileBytes(fs::path(QUORIX_SOURCE_DIR) / "resources/default_settings.ini");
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
        // The settings file first: where it is a link, fs::remove_all under Wine hangs once the link leads nowhere.
        ::DeleteFileW(ToWide((folder_ / "Quorix.ini").u16string()).c_str());
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(folder_, ignored)) {
            ::SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(folder_, ignored);
    }
    void WriteRaw(std::string_view bytes) { std::ofstream(fs::path(path_), std::ios::binary) << bytes; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const { return test::SortedNamesIn(folder_); }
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

class SettingsFileAttributes : public SettingsFileWin, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(SettingsFileAttributes, ExistingFileIsRewrittenAndKeepsItsAttribute) {
    WriteRaw("[General]\r\nLanguage = old\r\n; a longer file than the new one will be " + std::string(300, 'x'));
    ASSERT_TRUE(::SetFileAttributesW(wide_.c_str(), GetParam().attribute));
    // ReplaceFileW hands the attributes on under Windows; Wine 8's does not, which the writer makes up for by giving
    // them to the temporary file first.
    EXPECT_TRUE(WriteSettings(path_, Settings{}));
    EXPECT_EQ(FileBytes(path_), ExpectedDefaultBytes());
    const DWORD attributes = ::GetFileAttributesW(wide_.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY),
              GetParam().attribute);
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsFileAttributes,
    ::testing::Values(AttributeCase{"Hidden", FILE_ATTRIBUTE_HIDDEN}, AttributeCase{"System", FILE_ATTRIBUTE_SYSTEM},
                      AttributeCase{"HiddenSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}),
    quorix::test::RowName{});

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
    EXPECT_FALSE(WriteSettings(path_, Settings{}));
    EXPECT_EQ(FileBytes(path_), original);
    Settings read;
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::Read); // opened for reading only
    EXPECT_EQ(read.Language, u"kept");
}

TEST_F(SettingsFileWin, FolderInPlaceOfTheSettingsFileIsNotReplaced) {
    fs::create_directory(path_);
    std::ofstream(fs::path(path_) / "inside.txt", std::ios::binary) << "x";
    EXPECT_FALSE(WriteSettings(path_, Settings{}));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_EQ(FileBytes(fs::path(path_) / "inside.txt"), "x");
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}

TEST_F(SettingsFileWin, ReadOnlySettingsFileIsNotReplaced) {
    const std::string original = "[General]\r\nLanguage = kept\r\n";
    WriteRaw(original);
    ASSERT_TRUE(::SetFileAttributesW(wide_.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(WriteSettings(path_, Settings{}));
    EXPECT_EQ(FileBytes(path_), original);
    EXPECT_EQ(::GetFileAttributesW(wide_.c_str()) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}

// A temporary file left by an earlier run, hidden and read-only, passes on nothing: it is neither opened nor
// emptied, the saved file keeps its own attributes, and later saves go on working.
TEST_F(SettingsFileWin, LeftoverTemporaryFilePassesOnNothing) {
    const fs::path leftover = folder_ / "Quorix.ini.tmp";
    std::ofstream(leftover, std::ios::binary) << std::string(5000, 'x');
    ASSERT_TRUE(::SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    for (int save = 0; save < 2; ++save) {
        EXPECT_TRUE(WriteSettings(path_, Settings{})) << save;
        EXPECT_EQ(FileBytes(path_), ExpectedDefaultBytes());
        EXPECT_EQ(::GetFileAttributesW(wide_.c_str()) &
                      (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM),
                  0u);
    }
    EXPECT_EQ(FileBytes(leftover), std::string(5000, 'x'));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Quorix.ini", "Quorix.ini.tmp"}));
}

// ---- A settings file that is a symbolic link stays a link ----

// Makes a symbolic link at link that leads to target (relative to the link's folder, with "/" between names).
// Windows: CreateSymbolicLinkW, which needs the privilege or developer mode. Wine 8's CreateSymbolicLinkW reports
// success and makes nothing; there the link is made in the Unix file system by /bin/ln, which Wine starts as a Unix
// program and shows to Windows programs as a plain file. Empty when neither works, with the reason.
std::string MakeSymbolicLink(const fs::path& link, const std::string& target) {
    std::wstring windowsTarget = fs::path(target).make_preferred().wstring();
    const BOOL made =
        ::CreateSymbolicLinkW(link.c_str(), windowsTarget.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    if (made && ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    using UnixName = char*(CDECL*)(const wchar_t*);
    auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) {
        return "this system does not let the test make a symbolic link (privilege or developer mode needed)";
    }
    char* unixLink = unixName(link.c_str());
    if (!unixLink) {
        return "the link's Unix path is not known";
    }
    std::wstring command = L"/bin/ln -s " + fs::path(target).wstring() + L" " + fs::path(unixLink).wstring();
    ::HeapFree(::GetProcessHeap(), 0, unixLink);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process)) {
        return "/bin/ln cannot be started";
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Wine cannot wait for a Unix process: wait for the link itself.
    for (int i = 0; i < 500 && ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) {
        ::Sleep(20);
    }
    return ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES ? "" : "/bin/ln made no link";
}

// The file the link leads to is replaced from a temporary file beside it, and the link stays a link: what is
// written through one name is read through the other. (Wine 8's ReplaceFileW onto the link itself replaced the link
// with a plain file and deleted the file it led to.)
TEST_F(SettingsFileWin, SymbolicLinkStaysALinkAndItsFileIsReplaced) {
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    const fs::path real = elsewhere / "real.ini";
    std::ofstream(real, std::ios::binary) << "[General]\r\nLanguage = old\r\n";
    if (const std::string why = MakeSymbolicLink(path_, "elsewhere/real.ini"); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ASSERT_EQ(FileBytes(path_), "[General]\r\nLanguage = old\r\n");

    EXPECT_TRUE(WriteSettings(path_, Settings{}));
    EXPECT_EQ(FileBytes(real), ExpectedDefaultBytes());
    EXPECT_EQ(FileBytes(path_), ExpectedDefaultBytes());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Quorix.ini", "elsewhere"}));
    std::vector<std::string> inside;
    for (const auto& entry : fs::directory_iterator(elsewhere)) {
        inside.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(inside, std::vector<std::string>{"real.ini"});
    std::ofstream(real, std::ios::binary) << "written through the file";
    EXPECT_EQ(FileBytes(path_), "written through the file"); // still one file under two names
}

// A note behind a symbolic link in place of the settings file is no settings file: it is neither read nor written
// through the link.
TEST_F(SettingsFileWin, NoteBehindASymbolicLinkIsNeverWritten) {
    const fs::path elsewhere = folder_ / "elsewhere";
    fs::create_directory(elsewhere);
    const std::string note = "Shopping: milk, bread\r\nPIN of the old phone: 1234\r\n";
    std::ofstream(elsewhere / "note.txt", std::ios::binary) << note;
    if (const std::string why = MakeSymbolicLink(path_, "elsewhere/note.txt"); !why.empty()) {
        GTEST_SKIP() << why;
    }
    ASSERT_EQ(FileBytes(path_), note);
    Settings read;
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::FileRefused);
    EXPECT_EQ(read, Settings{});
    Settings changed;
    changed.Rules.Length = 20;
    EXPECT_EQ(SaveSettings(path_, changed, SettingsKeyNamed(u"Length")), SettingsSaveResult::LeftAlone);
    EXPECT_EQ(FileBytes(elsewhere / "note.txt"), note);
    EXPECT_EQ(FileBytes(path_), note);
}

// Held without sharing through every try: not read (the program then keeps the defaults and never writes it).
TEST_F(SettingsFileWin, FileLockedThroughEveryTryIsLeftUnread) {
    WriteRaw("[General]\r\nLanguage = kept\r\n");
    UniqueFile other = OpenOther(GENERIC_READ, 0);
    ASSERT_TRUE(other);
    EXPECT_FALSE(WriteSettings(path_, Settings{}));
    PreferenceReader reader;
    EXPECT_FALSE(OpenPreferenceFile(reader, path_));
    EXPECT_TRUE(reader.Refused);
    EXPECT_EQ(ReadTextValue(reader, u"Language", u"d"), u"d");
    Settings read;
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::FileRefused);
    EXPECT_EQ(read, Settings{});
    other.reset();
    EXPECT_EQ(FileBytes(path_), "[General]\r\nLanguage = kept\r\n");
}

// The other program lets go while the reader waits: the file is read. The wait itself lets go of the file, on a
// chosen try, so the test knows the first tries found it locked.
struct LetGoCase {
    const char* name;
    DWORD otherAccess;
    DWORD otherSharing;
    int letGoAfterWaits; // > the waits there are: never
    detail::FileReading reading;
};

// A handle another program holds on a file, let go of in the wait before a chosen try (letGoAfter waits).
class HeldUntilAWait : public SettingsFileWin {
protected:
    static inline UniqueFile held;
    static inline int waits = 0;
    static inline int letGoAfter = 0;
    static void Wait(std::uint32_t) {
        if (++waits == letGoAfter) {
            held.reset();
        }
    }
};

class LockedFileLetGo : public HeldUntilAWait, public ::testing::WithParamInterface<LetGoCase> {};

TEST_P(LockedFileLetGo, ReadsTheFileWhenItIsFreeWithinTheTries) {
    WriteRaw("[General]\r\nLanguage = Deutsch\r\n[Password]\r\n");
    held = OpenOther(GetParam().otherAccess, GetParam().otherSharing);
    ASSERT_TRUE(held);
    waits = 0;
    letGoAfter = GetParam().letGoAfterWaits;
    std::shared_ptr<void> file;
    std::string bytes;
    EXPECT_EQ(detail::OpenAndReadFile(path_, file, bytes, Wait), GetParam().reading);
    const bool read = GetParam().reading == detail::FileReading::Read;
    EXPECT_EQ(bytes.find("Deutsch") != std::string::npos, read);
    EXPECT_EQ(waits, read ? GetParam().letGoAfterWaits : detail::LockedFileTries - 1);
    held.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Others, LockedFileLetGo,
    ::testing::Values(LetGoCase{"ReaderSharingNothingAfterOneWait", GENERIC_READ, 0, 1, detail::FileReading::Read},
                      LetGoCase{"WriterSharingWriteOnTheLastTry", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                detail::LockedFileTries - 1, detail::FileReading::Read},
                      LetGoCase{"NeverLetGo", GENERIC_READ, 0, detail::LockedFileTries, detail::FileReading::Locked}),
    quorix::test::RowName{});

// ---- Another program holds a file of the save for a moment (a virus scanner, the search indexer, a sync client) ----

// The real ReplaceFileW and MoveFileExW meet a file that another handle holds without sharing deletion; the wait
// between two tries lets go of it on a chosen try, so the test knows the first tries found it held.
struct HeldCase {
    const char* name;
    bool targetThere;     // an old settings file is there (ReplaceFileW) or not (MoveFileExW)
    bool holdReplacement; // the new file is held, else the old one
    int letGoAfterWaits;  // > the waits there are: never
    bool saved;
};

class HeldDuringSave : public HeldUntilAWait, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldDuringSave, IsTriedAgainUntilTheOtherProgramLetsGo) {
    const HeldCase& c = GetParam();
    const fs::path replacement = folder_ / "new.tmp";
    std::ofstream(replacement, std::ios::binary) << "new";
    if (c.targetThere) {
        WriteRaw("old");
    }
    const fs::path heldPath = c.holdReplacement ? replacement : fs::path(path_);
    held = UniqueFile(::CreateFileW(heldPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    waits = 0;
    letGoAfter = c.letGoAfterWaits;
    ReplaceCalls calls = detail::SystemReplaceCalls();
    calls.Wait = Wait;
    EXPECT_EQ(detail::ReplaceKeepingTarget(replacement.u16string(), path_, calls), c.saved);
    held.reset();
    EXPECT_EQ(waits, c.saved ? c.letGoAfterWaits : BusyFileTries - 1);
    if (c.saved) {
        EXPECT_EQ(FileBytes(path_), "new");
        EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"}); // no backup is left over
    } else {
        EXPECT_EQ(FileBytes(path_), c.targetThere ? "old" : "");
        EXPECT_EQ(fs::exists(path_), c.targetThere);
        EXPECT_EQ(FileBytes(replacement), "new"); // removed by the writer, which owns it
        EXPECT_EQ(Names().size(), c.targetThere ? 2u : 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldDuringSave,
                         ::testing::Values(HeldCase{"OldFileForOneWait", true, false, 1, true},
                                           HeldCase{"NewFileForThreeWaits", true, true, 3, true},
                                           HeldCase{"OldFileUpToTheLastTry", true, false, BusyFileTries - 1, true},
                                           HeldCase{"OldFileThroughout", true, false, BusyFileTries, false},
                                           HeldCase{"NewFileWithNoOldOneForTwoWaits", false, true, 2, true},
                                           HeldCase{"NewFileWithNoOldOneThroughout", false, true, BusyFileTries,
                                                    false}),
                         quorix::test::RowName{});

// A missing file, or a folder in its place, is not waited for.
TEST_F(SettingsFileWin, MissingFileOrFolderIsNotTriedAgain) {
    static int waits = 0;
    waits = 0;
    std::shared_ptr<void> file;
    std::string bytes;
    EXPECT_EQ(detail::OpenAndReadFile(path_, file, bytes, [](std::uint32_t) { ++waits; }),
              detail::FileReading::NotOpened);
    fs::create_directory(path_);
    EXPECT_EQ(detail::OpenAndReadFile(path_, file, bytes, [](std::uint32_t) { ++waits; }),
              detail::FileReading::NotOpened);
    EXPECT_EQ(waits, 0);
    Settings read;
    EXPECT_EQ(ReadSettings(path_, read), SettingsReadResult::FileMissing);
}

TEST_F(SettingsFileWin, ReaderKeepsFileOpenForReadingOnlyUntilClosed) {
    WriteRaw("[General]\r\nLanguage = de\r\n");
    PreferenceReader reader;
    ASSERT_TRUE(OpenPreferenceFile(reader, path_));
    EXPECT_EQ(reader.Path, path_);
    EXPECT_TRUE(OpenOther(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE));
    EXPECT_FALSE(OpenOther(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(WriteSettings(path_, Settings{}));

    ClosePreferenceFile(reader);
    EXPECT_TRUE(OpenOther(GENERIC_WRITE, 0));
    EXPECT_TRUE(WriteSettings(path_, Settings{}));
}

struct SharingCase {
    const char* name;
    DWORD otherAccess;
    DWORD otherSharing;
    bool opens;
};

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
                         quorix::test::RowName{});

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
    UniqueFile pipe(
        ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
    ASSERT_TRUE(pipe);
    for (const std::u16string& path : {std::u16string(u"\\\\.\\NUL"), FromWide(pipeName)}) {
        Settings read;
        read.SecondsInClipboard = -9;
        EXPECT_EQ(ReadSettings(path, read), SettingsReadResult::FileRefused) << std::string(path.begin(), path.end());
        EXPECT_EQ(read, Settings{});
    }
}

} // namespace
} // namespace quorix
