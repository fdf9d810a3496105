// The program's path, path pieces, special folders, probing paths and creating folders, on the real file system.
#include "platform/win32/Paths.h"

#include "ServicesTestSupport.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

using testing::TempFolder;
using testing::WriteFileBytes;

// Compares ordinally while ignoring case, so "C:\TOOLS" equals "c:\tools" whatever the user's
// locale; the -1 lengths make both strings be read up to their terminating zero.
bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
    return ::CompareStringOrdinal(WidePtr(a), -1, WidePtr(b), -1, TRUE) == CSTR_EQUAL;
}

// The size check comes first, so substr is never asked to start past the end of a text shorter
// than the ending.
bool EndsWithNoCase(const std::u16string& text, const std::u16string& end) {
    return text.size() >= end.size() && EqualNoCase(text.substr(text.size() - end.size()), end);
}

// One row of the splitting table: the path given, then the folder part and the file part it must
// split into.
struct PathPieceCase {
    const char* name;
    std::u16string path;
    std::u16string pathPart;
    std::u16string filePart;
};

// Names the case in test output instead of dumping its bytes.
class PathPiecesTest : public ::testing::TestWithParam<PathPieceCase> {};

// Both pieces come from the same input, so each row checks that the split points agree.
TEST_P(PathPiecesTest, SplitsAtTheLastSeparator) {
    EXPECT_EQ(PathPart(GetParam().path), GetParam().pathPart);
    EXPECT_EQ(FilePart(GetParam().path), GetParam().filePart);
}

// Quotes around the program are dropped, and so is anything after the closing quote. A "|" ends
// the path part: "C:\Tools|sub\x.txt" gives "C:\" while the file part is still "x.txt". The "\\?\"
// and "\\server\share\" starts stay in the path part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathPiecesTest,
    ::testing::Values(
        PathPieceCase{"Backslashes", u"C:\\Tools\\Quorix.exe", u"C:\\Tools\\", u"Quorix.exe"},
        PathPieceCase{"ForwardSlashes", u"C:/Tools/Quorix.exe", u"C:/Tools/", u"Quorix.exe"},
        PathPieceCase{"MixedSeparators", u"C:\\Tools/sub\\Quorix.exe", u"C:\\Tools/sub\\", u"Quorix.exe"},
        PathPieceCase{"NoSeparator", u"Quorix.exe", u"", u"Quorix.exe"}, PathPieceCase{"Empty", u"", u"", u""},
        PathPieceCase{"FolderOnly", u"C:\\Tools\\", u"C:\\Tools\\", u""},
        PathPieceCase{"Quoted", u"\"C:\\Program Files\\Quorix.exe\"", u"C:\\Program Files\\", u"Quorix.exe"},
        PathPieceCase{"QuotedWithArguments", u"\"C:\\Tools\\Quorix.exe\" -x", u"C:\\Tools\\", u"Quorix.exe"},
        PathPieceCase{"PipeEndsPathPart", u"C:\\Tools|sub\\x.txt", u"C:\\", u"x.txt"},
        PathPieceCase{"LongPathPrefix", u"\\\\?\\C:\\a\\b.exe", u"\\\\?\\C:\\a\\", u"b.exe"},
        PathPieceCase{"Network", u"\\\\server\\share\\f", u"\\\\server\\share\\", u"f"}),
    quorix::test::RowName{});

// Seven characters is the least that holds "C:\" plus ".exe", so path[1] below is in range; the
// path must be drive-lettered, carry no "\\?\" prefix, and name an existing non-empty file.
TEST(ProgramPathTest, IsTheFullPathOfThisProgram) {
    std::u16string path = ProgramPath();
    ASSERT_GE(path.size(), 7u);
    EXPECT_TRUE(EndsWithNoCase(path, u".exe"));
    EXPECT_FALSE(path.starts_with(u"\\\\?\\"));
    EXPECT_EQ(path[1], u':');
    EXPECT_TRUE(EndsWithNoCase(path, u"\\platform_paths_tests.exe"));
    EXPECT_EQ(ProbePath(path).Kind, PathKind::File);
    EXPECT_GT(ProbePath(path).Size, 0);
}

// The ProgramPath() of the probe started from the given application name; empty when it did not run as it should.
std::u16string ProgramPathOfProbe(const std::wstring& application, const std::u16string& program,
                                  const std::u16string& output) {
    // Builds the probe's "path" mode command line; the probe accepts exactly three arguments, so
    // the program and the output file are each quoted to stay one argument even with spaces.
    std::wstring command = L"\"" + ToWide(program) + L"\" path \"" + ToWide(output) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The application name is given separately from the command line. The process is therefore
    // started through that exact name (a "\\?\" or 8.3 form), while argv[0] stays the plain path.
    // CreateProcessW may write into the command buffer, so command.data() is passed rather than a
    // constant string.
    if (!::CreateProcessW(application.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info)) {
        ADD_FAILURE() << "the probe cannot be started: " << ::GetLastError();
        return {};
    }
    // Both handles are owned from here on, so they are closed on every return below.
    UniqueHandle thread(info.hThread);
    UniqueHandle process(info.hProcess);
    EXPECT_EQ(::WaitForSingleObject(process.get(), 60000), WAIT_OBJECT_0);
    // Starts at 99 so that a failed GetExitCodeProcess cannot pass for a clean exit 0.
    DWORD code = 99;
    ::GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);

    UniqueFile file(::CreateFileW(WidePtr(output), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    // 1024 UTF-16 units are 2048 bytes, the size handed to ReadFile. A longer report would be cut
    // short.
    std::u16string reported(1024, u'\0');
    DWORD read = 0;
    if (!file || !::ReadFile(file.get(), reported.data(), 2048, &read, nullptr)) {
        ADD_FAILURE() << "the probe wrote no path";
        return {};
    }
    // The probe writes raw UTF-16 with no terminator, so the byte count halved is the number of
    // characters.
    reported.resize(read / 2);
    return reported;
}

TEST(ProgramPathTest, DropsTheLongPathPrefix) {
    TempFolder temp;
    const std::u16string program = temp.path() + u"probe.exe";
    // The probe is copied into a fresh folder, so the expected path is known exactly.
    ASSERT_TRUE(testing::CopyFileTo(testing::HelperPath(u"quorix_services_probe.exe"), program));
    // Started through "\\?\" + its path, the way a module name with that prefix comes about.
    const std::u16string reported =
        ProgramPathOfProbe(L"\\\\?\\" + ToWide(program), program, temp.path() + u"path.txt");
    // The failure message narrows each UTF-16 unit to one char, which reads correctly for ASCII
    // paths.
    EXPECT_TRUE(EqualNoCase(reported, program)) << std::string(reported.begin(), reported.end());
}

// A copy installed under Program Files and started by its short (8.3) name (C:\PROGRA~1\QUORIX~1\...) has the long
// path, which begins with the Program Files folder: it counts as installed.
TEST(ProgramPathTest, IsTheLongPathWhenStartedByItsShortName) {
    const std::u16string programFiles = SpecialFolder(kProgramFilesFolder);
    ASSERT_FALSE(programFiles.empty());
    const std::u16string folder =
        programFiles + u"Quorix short name test " + FromWide(std::to_wstring(::GetCurrentProcessId())) + u"\\";
    ASSERT_TRUE(::CreateDirectoryW(WidePtr(folder), nullptr));
    // Declared only after the folder was created. Its destructor removes the folder on every exit,
    // including a failed ASSERT or the skip below.
    struct RemoveFolder {
        std::u16string path;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::path(ToWide(path)), ignored);
        }
    } removeFolder{folder};
    const std::u16string program = folder + u"Quorix probe.exe";
    ASSERT_TRUE(testing::CopyFileTo(testing::HelperPath(u"quorix_services_probe.exe"), program));
    wchar_t shortName[MAX_PATH] = {};
    // On success the result is the length without the terminator; a result of MAX_PATH or more
    // means the buffer was too small. The two checks below rule out both failure and truncation.
    const DWORD length = ::GetShortPathNameW(WidePtr(program), shortName, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
    const std::u16string shortPath = FromWide(std::wstring_view(shortName, length));
    // When the volume hands back the long name unchanged, there is no short name to test with.
    if (EqualNoCase(shortPath, program)) {
        GTEST_SKIP() << "this file system gives no short names"; // Windows: 8.3 names switched off for the volume
    }
    // The short path must really lack "Program Files", or matching it against the Program Files
    // folder would prove nothing.
    ASSERT_EQ(shortPath.find(u"Program Files"), std::u16string::npos);
    EXPECT_TRUE(EqualNoCase(LongPathOf(shortPath), program));

    // Windows reports the module by the name it was started by; Wine 8 reports the long name whatever the name, so
    // there the started copy alone cannot show the short name coming through, and the module name Windows would
    // report is handed to ProgramPathOf as well.
    TempFolder temp;
    const std::u16string started = ProgramPathOfProbe(ToWide(shortPath), shortPath, temp.path() + u"path.txt");
    // Three routes must all give the long name: the started copy, the short name directly, and the
    // short name behind "\\?\".
    for (const std::u16string& reported : {started, ProgramPathOf(shortPath), ProgramPathOf(u"\\\\?\\" + shortPath)}) {
        EXPECT_TRUE(EqualNoCase(reported, program)) << std::string(reported.begin(), reported.end());
        // The size test ensures that a file name follows the folder and that substr stays in
        // range.
        EXPECT_TRUE(reported.size() > programFiles.size() &&
                    EqualNoCase(reported.substr(0, programFiles.size()), programFiles));
    }
}

// A path that does not exist cannot be lengthened, so it comes back unchanged; empty stays empty.
TEST(ProgramPathTest, LongPathOfAMissingPathIsThePathAsItIs) {
    EXPECT_EQ(LongPathOf(u"C:\\no such folder\\QUORIX~1.EXE"), u"C:\\no such folder\\QUORIX~1.EXE");
    EXPECT_EQ(LongPathOf(u""), u"");
}

TEST(SpecialFolderTest, ProgramFilesAndRoamingAppData) {
    EXPECT_TRUE(EqualNoCase(SpecialFolder(kProgramFilesFolder), u"C:\\Program Files\\"));
    // Wine puts the roaming folder at C:\users\<user>\AppData\Roaming, as Windows 7 and later do.
    std::u16string roaming = SpecialFolder(kRoamingAppDataFolder);
    EXPECT_TRUE(EndsWithNoCase(roaming, u"\\AppData\\Roaming\\"));
    EXPECT_EQ(ProbePath(roaming).Kind, PathKind::Folder);
}

// Kinds 0 to 9 must each give a drive-lettered folder ending in "\", so callers can append a file
// name directly.
TEST(SpecialFolderTest, EveryKnownKindEndsWithBackslash) {
    for (int kind = 0; kind <= 9; ++kind) {
        std::u16string folder = SpecialFolder(kind);
        ASSERT_FALSE(folder.empty()) << "kind " << kind;
        EXPECT_EQ(folder.back(), u'\\') << "kind " << kind;
        EXPECT_EQ(folder[1], u':') << "kind " << kind;
    }
    EXPECT_TRUE(EndsWithNoCase(SpecialFolder(kDownloadsFolder), u"\\Downloads\\"));
}

// Kinds just outside 0..9 on both sides give an empty string rather than failing.
TEST(SpecialFolderTest, UnknownKindsAreEmpty) {
    EXPECT_EQ(SpecialFolder(-1), u"");
    EXPECT_EQ(SpecialFolder(10), u"");
}

// Each test gets its own fresh temporary folder, removed with its contents afterwards.
class ProbePathTest : public ::testing::Test {
protected:
    TempFolder temp;
};

// A drive root counts as a folder with or without a separator, with either slash, and in lower
// case.
TEST_F(ProbePathTest, DrivesAreFolders) {
    EXPECT_EQ(ProbePath(u"C:").Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(u"C:\\").Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(u"c:/").Kind, PathKind::Folder);
}

// Missing letters give DRIVE_UNKNOWN or DRIVE_NO_ROOT_DIR, hence the <=. Only the first free
// letter is checked, both as "X:\" and as bare "X:".
TEST_F(ProbePathTest, MissingDriveIsMissing) {
    // Pick a letter with no drive behind it.
    for (char16_t letter = u'Q'; letter <= u'Y'; ++letter) {
        std::u16string root{letter, u':', u'\\'};
        if (::GetDriveTypeW(WidePtr(root)) <= DRIVE_NO_ROOT_DIR) {
            EXPECT_EQ(ProbePath(root).Kind, PathKind::Missing);
            EXPECT_EQ(ProbePath(root.substr(0, 2)).Kind, PathKind::Missing);
            return;
        }
    }
    GTEST_SKIP() << "every drive letter from Q to Y is in use";
}

// 70000 is above 65535, so a size held in 16 bits would not pass; the empty file shows that 0
// still counts as a file.
TEST_F(ProbePathTest, FilesGiveTheirSize) {
    ASSERT_TRUE(WriteFileBytes(temp.path() + u"empty.txt", ""));
    ASSERT_TRUE(WriteFileBytes(temp.path() + u"five.txt", "12345"));
    ASSERT_TRUE(WriteFileBytes(temp.path() + u"big.bin", std::string(70000, 'x')));
    EXPECT_EQ(ProbePath(temp.path() + u"empty.txt"), (PathProbe{PathKind::File, 0}));
    EXPECT_EQ(ProbePath(temp.path() + u"five.txt"), (PathProbe{PathKind::File, 5}));
    EXPECT_EQ(ProbePath(temp.path() + u"big.bin"), (PathProbe{PathKind::File, 70000}));
    // Trailing separators are ignored for files too.
    EXPECT_EQ(ProbePath(temp.path() + u"five.txt\\"), (PathProbe{PathKind::File, 5}));
}

// A folder is found whether its path ends in no separator, one, or a run of mixed ones.
TEST_F(ProbePathTest, FoldersWithAndWithoutTrailingSeparators) {
    std::u16string folder = temp.path(); // ends in "\"
    EXPECT_EQ(ProbePath(folder).Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(folder.substr(0, folder.size() - 1)).Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(folder + u"/\\").Kind, PathKind::Folder);
}

// Covers the empty path, a missing file, and a missing nested folder given with a trailing
// separator.
TEST_F(ProbePathTest, MissingPaths) {
    EXPECT_EQ(ProbePath(u"").Kind, PathKind::Missing);
    EXPECT_EQ(ProbePath(temp.path() + u"nothing.txt").Kind, PathKind::Missing);
    EXPECT_EQ(ProbePath(temp.path() + u"no\\such\\folder\\").Kind, PathKind::Missing);
}

// With "five.txt" present, "*" and "fiv?.txt" must still report Missing: a pattern is never taken
// to mean the file it would match.
TEST_F(ProbePathTest, WildcardsNeverMatchAnotherEntry) {
    ASSERT_TRUE(WriteFileBytes(temp.path() + u"five.txt", "12345"));
    EXPECT_EQ(ProbePath(temp.path() + u"*").Kind, PathKind::Missing);
    EXPECT_EQ(ProbePath(temp.path() + u"fiv?.txt").Kind, PathKind::Missing);
    // The long-path prefix itself holds a "?" and still works.
    EXPECT_EQ(ProbePath(u"\\\\?\\" + temp.path() + u"five.txt"), (PathProbe{PathKind::File, 5}));
}

// The current folder is process-wide, so it is saved and restored. An ASSERT failure returns
// before any change, leaving nothing to restore.
TEST_F(ProbePathTest, RelativePathWithTwoDots) {
    // ".." names an existing folder from any current folder but the root.
    wchar_t previous[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW(WidePtr(temp.path())));
    EXPECT_EQ(ProbePath(u"..").Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(u"..\\").Kind, PathKind::Folder);
    EXPECT_EQ(ProbePath(u"..\\quorix-no-such-entry").Kind, PathKind::Missing);
    ::SetCurrentDirectoryW(previous);
}

class MakeDirectoryTest : public ::testing::Test {
protected:
    TempFolder temp;
};

TEST_F(MakeDirectoryTest, CreatesTheLastLevelDespiteTrailingBackslashAndSpace) {
    std::u16string target = temp.path() + u"new";
    EXPECT_NE(MakeDirectory(target + u"\\ "), 0);
    EXPECT_EQ(ProbePath(target).Kind, PathKind::Folder);
    // Only "new" itself: no level named " " inside it.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(ToWide(target))));
}

// Only the last level is created: a missing parent fails the call and is not created along the
// way.
TEST_F(MakeDirectoryTest, FailsWhenTheParentIsMissing) {
    std::u16string target = temp.path() + u"missing\\new";
    EXPECT_EQ(MakeDirectory(target + u"\\ "), 0);
    EXPECT_EQ(ProbePath(temp.path() + u"missing").Kind, PathKind::Missing);
}

// Making a folder that already exists fails, and so does a path that is empty or holds only
// separators and spaces.
TEST_F(MakeDirectoryTest, FailsWhenItExistsOrIsEmpty) {
    EXPECT_NE(MakeDirectory(temp.path() + u"twice"), 0);
    EXPECT_EQ(MakeDirectory(temp.path() + u"twice"), 0);
    EXPECT_EQ(MakeDirectory(u""), 0);
    EXPECT_EQ(MakeDirectory(u" \\/ "), 0);
}

} // namespace
} // namespace quorix
