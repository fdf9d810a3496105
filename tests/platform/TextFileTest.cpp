#include "platform/system/TextFile.h"
#include "tests/common/FolderNames.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("quorix_textfile_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path File(const char* name) const { return folder_ / name; }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const { return test::SortedNamesIn(folder_); }
    static std::u16string Path(const fs::path& p) { return p.u16string(); }
    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path folder_;
};

TEST_F(TextFileTest, EmptyLineWritesOnlyTheLineEnd) {
    const fs::path path = File("empty.txt");
    std::optional<TextFile> file = CreateTextFile(Path(path));
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"");
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), "\r\n");
}

TEST_F(TextFileTest, WritesMarkAndUtf8Lines) {
    const fs::path path = File("lines.txt");
    std::optional<TextFile> file = CreateTextFile(Path(path));
    ASSERT_TRUE(file);
    WriteByteOrderMark(*file, TextFormatUtf8);
    WriteByteOrderMark(*file, 25); // not written by this writer
    WriteTextLine(*file, u"a\u00E4\u20AC");
    WriteTextLine(*file, std::u16string{u'x', char16_t(0xD800)});
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), "\xEF\xBB\xBF"
                           "a\xC3\xA4\xE2\x82\xAC\r\n"
                           "x\xEF\xBF\xBD\r\n");
}

TEST_F(TextFileTest, ContentCrossingTheBufferSizeArrivesInOrder) {
    const fs::path path = File("big.txt");
    std::string expected;
    std::optional<TextFile> file = CreateTextFile(Path(path));
    ASSERT_TRUE(file);
    // Lines just below, at and far above the buffer size, mixed with short ones.
    for (std::size_t length : {10u, 4093u, 4094u, 1u, 4096u, 3u, 9000u, 0u, 4095u, 2u}) {
        const std::u16string line(length, static_cast<char16_t>(u'a' + length % 26));
        WriteTextLine(*file, line);
        expected += std::string(length, static_cast<char>('a' + length % 26)) + "\r\n";
    }
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), expected);
}

TEST_F(TextFileTest, ReplacesExistingContent) {
    const fs::path path = File("old.txt");
    std::ofstream(path, std::ios::binary) << std::string(10000, 'z');
    std::optional<TextFile> file = CreateTextFile(Path(path));
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"new");
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), "new\r\n");
}

// Only an explicit close commits: a writer dropped half-way (an exception, a return without closing, a move over
// it) leaves the target as it was and no temporary file.
TEST_F(TextFileTest, WriterDroppedWithoutCloseCommitsNothing) {
    const fs::path path = File("dropped.txt");
    std::ofstream(path, std::ios::binary) << "before\r\n";
    {
        std::optional<TextFile> file = CreateTextFile(Path(path));
        ASSERT_TRUE(file);
        WriteTextLine(*file, u"lost");
        TextFile moved = std::move(*file); // the moved-from file must not close the handle twice
        WriteTextLine(moved, std::u16string(5000, u'x'));
    }
    EXPECT_EQ(Bytes(path), "before\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"dropped.txt"});

    try {
        std::optional<TextFile> file = CreateTextFile(Path(File("new.txt")));
        ASSERT_TRUE(file);
        WriteTextLine(*file, u"half");
        throw std::runtime_error("half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"dropped.txt"});
}

TEST_F(TextFileTest, MovingAWriterOverAnotherAbandonsTheOther) {
    const fs::path first = File("first.txt");
    const fs::path second = File("second.txt");
    std::optional<TextFile> a = CreateTextFile(Path(first));
    std::optional<TextFile> b = CreateTextFile(Path(second));
    ASSERT_TRUE(a && b);
    WriteTextLine(*a, u"a");
    WriteTextLine(*b, u"b");
    *a = std::move(*b);
    EXPECT_TRUE(CloseTextFile(*a));
    EXPECT_EQ(Names(), std::vector<std::string>{"second.txt"});
    EXPECT_EQ(Bytes(second), "b\r\n");
}

TEST_F(TextFileTest, MissingFolderGivesNoFile) {
    EXPECT_FALSE(CreateTextFile(Path(File("no such folder") / "x.txt")));
    EXPECT_FALSE(CreateTextFile(u""));
    EXPECT_FALSE(CreateTextFile(Path(File("nul")) + std::u16string(1, u'\0') + u"x"));
}

TEST_F(TextFileTest, FailedWritesAreReportedAtClose) {
    const fs::path path = File("lost.txt");
    FileCalls calls = SystemFileCalls();
    calls.Write = [](std::intptr_t, const char*, std::size_t) { return false; };
    std::optional<TextFile> file = CreateTextFile(Path(path), calls);
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"lost");
    EXPECT_FALSE(CloseTextFile(*file));
    EXPECT_FALSE(fs::exists(path));
}

#ifndef _WIN32
// ---- What the user set on the file stays (POSIX; the Windows side is in tests/settings/SettingsFileWinTest) ----

// A symbolic link stays a link: the file it leads to is replaced from a temporary file beside that file.
TEST_F(TextFileTest, SymbolicLinkStaysALinkAndItsFileIsReplaced) {
    fs::create_directory(File("elsewhere"));
    const fs::path real = File("elsewhere") / "real.ini";
    std::ofstream(real, std::ios::binary) << "old\r\n";
    const fs::path link = File("Quorix.ini");
    fs::create_symlink(real, link);
    std::optional<TextFile> file = CreateTextFile(Path(link));
    ASSERT_TRUE(file);
    EXPECT_EQ(fs::path(file->Temporary).parent_path(), fs::canonical(File("elsewhere")));
    WriteTextLine(*file, u"new");
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_EQ(Bytes(real), "new\r\n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Quorix.ini", "elsewhere"}));
    EXPECT_EQ(fs::directory_iterator(File("elsewhere"))->path().filename(), "real.ini");
}

TEST_F(TextFileTest, LinkThatLeadsNowhereIsNotReplaced) {
    const fs::path link = File("Quorix.ini");
    fs::create_symlink(File("missing.ini"), link);
    EXPECT_FALSE(CreateTextFile(Path(link)));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}

TEST_F(TextFileTest, ReplacedFileKeepsItsPermissions) {
    const fs::path path = File("Quorix.ini");
    std::ofstream(path, std::ios::binary) << "old\r\n";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::optional<TextFile> file = CreateTextFile(Path(path));
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"new");
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), "new\r\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A file nobody may write is read-only: kept as it is, also when the process could write it anyway (root).
TEST_F(TextFileTest, ReadOnlyFileIsKept) {
    const fs::path path = File("Quorix.ini");
    std::ofstream(path, std::ios::binary) << "old\r\n";
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    std::optional<TextFile> file = CreateTextFile(Path(path));
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"new");
    EXPECT_FALSE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), "old\r\n");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}
#endif

// ---- A file is replaced whole or not at all ----

// The steps as they happen, recorded by calls that then do the real work.
std::vector<std::string>& StepLog() {
    static std::vector<std::string> log;
    return log;
}

FileCalls RecordingCalls() {
    return FileCalls{
        [](std::u16string_view path) {
            StepLog().push_back("resolve " + fs::path(path).filename().string());
            return SystemFileCalls().Resolve(path);
        },
        [] { return std::uint64_t{0x0123456789abcdef}; },
        [](std::u16string_view path, bool& taken) {
            StepLog().push_back("create " + fs::path(path).filename().string());
            return SystemFileCalls().CreateNew(path, taken);
        },
        [](std::intptr_t file, const char* data, std::size_t size) {
            StepLog().push_back("write");
            return SystemFileCalls().Write(file, data, size);
        },
        [](std::intptr_t file) {
            StepLog().push_back("flush");
            return SystemFileCalls().Flush(file);
        },
        [](std::intptr_t file) {
            StepLog().push_back("close");
            return SystemFileCalls().Close(file);
        },
        [](std::u16string_view from, std::u16string_view to) {
            StepLog().push_back("replace " + fs::path(from).filename().string() + " " +
                                fs::path(to).filename().string());
            return SystemFileCalls().Replace(from, to);
        },
        [](std::u16string_view path) {
            StepLog().push_back("remove " + fs::path(path).filename().string());
            return SystemFileCalls().Remove(path);
        },
    };
}

TEST_F(TextFileTest, WritesATemporaryFileFlushesItAndPutsItInPlace) {
    const fs::path path = File("settings.ini");
    std::ofstream(path, std::ios::binary) << "old\r\n";
    StepLog().clear();
    const FileCalls calls = RecordingCalls();
    std::optional<TextFile> file = CreateTextFile(Path(path), calls);
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"new");
    EXPECT_EQ(Bytes(path), "old\r\n"); // nothing reaches the file before it is closed
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(StepLog(),
              (std::vector<std::string>{"resolve settings.ini", "create settings.ini.0123456789abcdef.tmp", "write",
                                        "flush", "close", "replace settings.ini.0123456789abcdef.tmp settings.ini"}));
    EXPECT_EQ(Bytes(path), "new\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"});
}

TEST(TemporaryName, IsTheTargetWithSixteenHexDigitsAndTmp) {
    EXPECT_EQ(TemporaryNameFor(u"C:\\x\\Quorix.ini", 0), u"C:\\x\\Quorix.ini.0000000000000000.tmp");
    EXPECT_EQ(TemporaryNameFor(u"a", 0xfedcba9876543210u), u"a.fedcba9876543210.tmp");
}

// A name that is taken, by a leftover of an earlier run or by another copy saving right now, is never opened or
// emptied: the writer moves on to the next name. The old fixed name means nothing any more.
TEST_F(TextFileTest, TakenTemporaryNamesAreLeftAloneAndSkipped) {
    const fs::path path = File("Quorix.ini");
    const std::string leftover(5000, 'x');
    for (const std::u16string& taken : {TemporaryNameFor(Path(path), 0x0123456789abcdef),
                                        TemporaryNameFor(Path(path), 0x0123456789abcdf0), Path(path) + u".tmp"}) {
        std::ofstream(fs::path(taken), std::ios::binary) << leftover;
    }
    StepLog().clear();
    const FileCalls calls = RecordingCalls();
    std::optional<TextFile> file = CreateTextFile(Path(path), calls);
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"mine");
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(Bytes(path), "mine\r\n");
    EXPECT_EQ(std::count(StepLog().begin(), StepLog().end(), "create Quorix.ini.0123456789abcdf1.tmp"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Quorix.ini", "Quorix.ini.0123456789abcdef.tmp",
                                                 "Quorix.ini.0123456789abcdf0.tmp", "Quorix.ini.tmp"}));
    EXPECT_EQ(Bytes(File("Quorix.ini.tmp")), leftover);
    EXPECT_EQ(Bytes(File("Quorix.ini.0123456789abcdef.tmp")), leftover);
}

TEST_F(TextFileTest, EveryNameTakenGivesNoFile) {
    const fs::path path = File("Quorix.ini");
    FileCalls calls = SystemFileCalls();
    calls.CreateNew = [](std::u16string_view, bool& taken) {
        taken = true;
        return NoFileHandle;
    };
    EXPECT_FALSE(CreateTextFile(Path(path), calls));
    EXPECT_TRUE(Names().empty());
}

// Two writers of one file at the same time: each has a temporary file of its own, and the file ends up whole as
// the one closed last wrote it.
TEST_F(TextFileTest, TwoWritersAtOnceUseTemporaryFilesOfTheirOwn) {
    const fs::path path = File("Quorix.ini");
    std::optional<TextFile> first = CreateTextFile(Path(path));
    std::optional<TextFile> second = CreateTextFile(Path(path));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->Temporary, second->Temporary);
    WriteTextLine(*first, std::u16string(6000, u'1'));
    WriteTextLine(*second, std::u16string(7000, u'2'));
    EXPECT_TRUE(CloseTextFile(*first));
    EXPECT_TRUE(CloseTextFile(*second));
    EXPECT_EQ(Bytes(path), std::string(7000, '2') + "\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}

// One step fails: the file keeps every byte it had (or stays absent) and no temporary file is left behind.
struct FailingStepCase {
    const char* name;
    void (*breakStep)(FileCalls& calls);
    bool createFails;
};

class FailingStep : public TextFileTest, public ::testing::WithParamInterface<FailingStepCase> {
protected:
    void WriteWithBrokenStep(const fs::path& path) {
        FileCalls calls = SystemFileCalls();
        GetParam().breakStep(calls);
        std::optional<TextFile> file = CreateTextFile(Path(path), calls);
        if (GetParam().createFails) {
            EXPECT_FALSE(file);
            return;
        }
        ASSERT_TRUE(file);
        WriteByteOrderMark(*file, TextFormatUtf8);
        WriteTextLine(*file, u"[General]");
        WriteTextLine(*file, std::u16string(6000, u'x')); // more than one buffer
        EXPECT_FALSE(CloseTextFile(*file));
    }
};

TEST_P(FailingStep, LeavesTheOldFileAsItWasAndNoTemporaryFile) {
    const fs::path path = File("Quorix.ini");
    const std::string before = "\xEF\xBB\xBF[General]\r\nLanguage = Deutsch\r\n; kept byte for byte\r\n";
    std::ofstream(path, std::ios::binary) << before;
    WriteWithBrokenStep(path);
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"Quorix.ini"});
}

TEST_P(FailingStep, MakesNoFileWhereThereWasNone) {
    const fs::path path = File("Quorix.ini");
    WriteWithBrokenStep(path);
    EXPECT_TRUE(Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(
        FailingStepCase{"Resolve",
                        [](FileCalls& c) { c.Resolve = [](std::u16string_view) { return std::u16string(); }; }, true},
        FailingStepCase{"CreateTemporary",
                        [](FileCalls& c) { c.CreateNew = [](std::u16string_view, bool&) { return NoFileHandle; }; },
                        true},
        FailingStepCase{"Write",
                        [](FileCalls& c) { c.Write = [](std::intptr_t, const char*, std::size_t) { return false; }; },
                        false},
        FailingStepCase{"Flush", [](FileCalls& c) { c.Flush = [](std::intptr_t) { return false; }; }, false},
        FailingStepCase{"Close",
                        [](FileCalls& c) {
                            c.Close = [](std::intptr_t file) {
                                SystemFileCalls().Close(file); // closed, but reported as failed
                                return false;
                            };
                        },
                        false},
        FailingStepCase{
            "Replace", [](FileCalls& c) { c.Replace = [](std::u16string_view, std::u16string_view) { return false; }; },
            false}),
    quorix::test::RowName{});

// ---- Putting the file in place through the system's calls: busy files and ReplaceFileW's half-way failures ----

// What a faked Replace leaves when it fails.
enum class Leaves {
    BothAsBefore,   // no file moved (a busy file, 1175, 1176 as documented with a backup name)
    TargetAtBackup, // the old file was moved to the backup name and not back (1177; 1176 as read the other way)
};

struct SystemCallCase {
    const char* name;
    bool targetThere;           // an old file is there before the save
    std::uint32_t replaceError; // what Replace gives ...
    int replaceFailures;        // ... this many times, then it works as the system's does
    Leaves leaves;              // what each of those failures leaves
    std::uint32_t moveError;    // what Move gives ...
    int moveFailures;           // ... this many times, then it works
    std::uint32_t deleteError;  // what Delete gives ...
    int deleteFailures;         // ... this many times, then it works
    bool saved;                 // what CloseTextFile says
    const char* targetHolds;    // the file's content afterwards; nullptr: no file of that name
    const char* elsewhere;      // the content of the one other file left in the folder; nullptr: none
    int waits;
};

constexpr int Always = 1000;

// The fakes work on the real files, the way the system's calls do when they succeed and the way the row's error
// leaves them when they fail.
class SystemCallFailure : public TextFileTest, public ::testing::WithParamInterface<SystemCallCase> {
protected:
    static inline const SystemCallCase* row = nullptr;
    static inline int replaceCalls = 0, moveCalls = 0, deleteCalls = 0, waits = 0;

    static void MoveOver(const fs::path& from, const fs::path& to) {
        fs::remove(to);
        fs::rename(from, to);
    }
    static std::uint32_t Replace(std::u16string_view replaced, std::u16string_view replacement,
                                 std::u16string_view backup) {
        if (++replaceCalls <= row->replaceFailures) {
            if (row->leaves == Leaves::TargetAtBackup) {
                MoveOver(replaced, backup);
            }
            return row->replaceError;
        }
        MoveOver(replaced, backup);
        fs::rename(replacement, replaced);
        return NoFileError;
    }
    static std::uint32_t Move(std::u16string_view from, std::u16string_view to) {
        if (++moveCalls <= row->moveFailures) {
            return row->moveError;
        }
        if (fs::exists(to)) {
            return 183; // ERROR_ALREADY_EXISTS: a move never replaces a file
        }
        fs::rename(from, to);
        return NoFileError;
    }
    static std::uint32_t Delete(std::u16string_view path) {
        if (++deleteCalls <= row->deleteFailures) {
            return row->deleteError;
        }
        return fs::remove(path) ? NoFileError : 2; // ERROR_FILE_NOT_FOUND
    }
    static constexpr ReplaceCalls Fakes{Replace, Move, Delete,
                                        [](std::u16string_view path) { return fs::exists(path); },
                                        [](std::uint32_t milliseconds) {
                                            EXPECT_EQ(milliseconds, BusyFileWaitMs);
                                            ++waits;
                                        }};

    // The writer's own Replace step, with the fakes in place of the system's calls.
    static bool ReplaceThroughFakes(std::u16string_view from, std::u16string_view to) {
#ifdef _WIN32
        return detail::ReplaceKeepingTarget(from, to, Fakes);
#else
        return fs::exists(to) ? ReplaceWithBackup(from, to, SystemFileCalls(), Fakes) : MoveIntoPlace(from, to, Fakes);
#endif
    }

    // The contents of the files in the folder other than the target, sorted.
    std::vector<std::string> ContentsElsewhere(const fs::path& target) const {
        std::vector<std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path() != target) {
                contents.push_back(Bytes(entry.path()));
            }
        }
        std::sort(contents.begin(), contents.end());
        return contents;
    }
};

TEST_P(SystemCallFailure, LeavesTheNewFileOrTheOldOneAndReportsWhich) {
    const SystemCallCase& c = GetParam();
    row = &c;
    replaceCalls = moveCalls = deleteCalls = waits = 0;
    const fs::path path = File("Quorix.ini");
    if (c.targetThere) {
        std::ofstream(path, std::ios::binary) << "old";
    }
    FileCalls calls = SystemFileCalls();
    calls.Replace = ReplaceThroughFakes;
    std::optional<TextFile> file = CreateTextFile(Path(path), calls);
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"new");
    EXPECT_EQ(CloseTextFile(*file), c.saved);
    if (c.targetHolds) {
        EXPECT_EQ(Bytes(path), c.targetHolds);
    } else {
        EXPECT_FALSE(fs::exists(path));
    }
    EXPECT_EQ(ContentsElsewhere(path),
              c.elsewhere ? std::vector<std::string>{c.elsewhere} : std::vector<std::string>{});
    EXPECT_EQ(waits, c.waits);
}

constexpr std::uint32_t NoError = NoFileError;
constexpr int Retries = BusyFileTries - 1; // the waits of a call that stays busy through every try
constexpr Leaves Both = Leaves::BothAsBefore;
constexpr Leaves AtBackup = Leaves::TargetAtBackup;

INSTANTIATE_TEST_SUITE_P(
    Errors, SystemCallFailure,
    ::testing::Values(
        // A busy file is tried again, and the save goes through once it is free.
        SystemCallCase{"SharingViolationOnce", true, SharingViolationError, 1, Both, NoError, 0, NoError, 0, true,
                       "new\r\n", nullptr, 1},
        SystemCallCase{"LockViolationTwice", true, LockViolationError, 2, Both, NoError, 0, NoError, 0, true, "new\r\n",
                       nullptr, 2},
        SystemCallCase{"AccessDeniedUpToTheLastTry", true, AccessDeniedError, Retries, Both, NoError, 0, NoError, 0,
                       true, "new\r\n", nullptr, Retries},
        SystemCallCase{"SharingViolationThroughout", true, SharingViolationError, Always, Both, NoError, 0, NoError, 0,
                       false, "old", nullptr, Retries},
        // A backup that is held for a moment after the save is removed on a later try.
        SystemCallCase{"BackupHeldOnce", true, NoError, 0, Both, NoError, 0, SharingViolationError, 1, true, "new\r\n",
                       nullptr, 1},
        // ReplaceFileW's documented failures: the old file is under its name afterwards, or under the backup name.
        SystemCallCase{"UnableToRemoveReplaced", true, RemoveReplacedError, Always, Both, NoError, 0, NoError, 0, false,
                       "old", nullptr, 0},
        SystemCallCase{"UnableToMoveReplacement", true, MoveReplacementError, Always, Both, NoError, 0, NoError, 0,
                       false, "old", nullptr, 0},
        SystemCallCase{"UnableToMoveReplacementOldAtBackup", true, MoveReplacementError, Always, AtBackup, NoError, 0,
                       NoError, 0, false, "old", nullptr, 0},
        SystemCallCase{"UnableToMoveReplacement2", true, MoveReplacement2Error, Always, AtBackup, NoError, 0, NoError,
                       0, false, "old", nullptr, 0},
        SystemCallCase{"UnableToMoveReplacement2AndTheMoveBackBusyOnce", true, MoveReplacement2Error, Always, AtBackup,
                       SharingViolationError, 1, NoError, 0, false, "old", nullptr, 1},
        SystemCallCase{"UnableToMoveReplacement2AndNoMoveBack", true, MoveReplacement2Error, Always, AtBackup,
                       AccessDeniedError, Always, NoError, 0, false, nullptr, "old", Retries},
        SystemCallCase{"OtherError", true, 1, Always, Both, NoError, 0, NoError, 0, false, "old", nullptr, 0},
        // An error that tells nothing, with the target's name free: what is under the backup name is never deleted.
        SystemCallCase{"OtherErrorWithTheTargetGone", true, 1, Always, AtBackup, NoError, 0, NoError, 0, false, nullptr,
                       "old", 0},
        // No file yet: the new one is moved there, also past a busy moment.
        SystemCallCase{"NoFileYet", false, NoError, 0, Both, NoError, 0, NoError, 0, true, "new\r\n", nullptr, 0},
        SystemCallCase{"NoFileYetLockViolationOnce", false, NoError, 0, Both, LockViolationError, 1, NoError, 0, true,
                       "new\r\n", nullptr, 1},
        SystemCallCase{"NoFileYetAccessDeniedThroughout", false, NoError, 0, Both, AccessDeniedError, Always, NoError,
                       0, false, nullptr, nullptr, Retries}),
    quorix::test::RowName{});

TEST(BusyFileError, IsSharingViolationLockViolationOrAccessDenied) {
    for (std::uint32_t error : {SharingViolationError, LockViolationError, AccessDeniedError}) {
        EXPECT_TRUE(IsBusyFileError(error)) << error;
    }
    for (std::uint32_t error : {NoFileError, std::uint32_t{2}, std::uint32_t{183}, RemoveReplacedError,
                                MoveReplacementError, MoveReplacement2Error}) {
        EXPECT_FALSE(IsBusyFileError(error)) << error;
    }
}

} // namespace
} // namespace quorix
