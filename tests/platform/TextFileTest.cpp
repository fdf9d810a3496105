#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace quorix {
namespace {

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

TEST_F(TextFileTest, DestructorWritesOutAndCloses) {
    const fs::path path = File("dropped.txt");
    {
        std::optional<TextFile> file = CreateTextFile(Path(path));
        ASSERT_TRUE(file);
        WriteTextLine(*file, u"kept");
        TextFile moved = std::move(*file); // the moved-from file must not close the handle twice
    }
    EXPECT_EQ(Bytes(path), "kept\r\n");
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

// ---- A file is replaced whole or not at all ----

// The steps as they happen, recorded by calls that then do the real work.
std::vector<std::string>& StepLog() {
    static std::vector<std::string> log;
    return log;
}

FileCalls RecordingCalls() {
    return FileCalls{
        [](std::u16string_view path) {
            StepLog().push_back("create " + fs::path(path).filename().string());
            return SystemFileCalls().Create(path);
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
            StepLog().push_back("attributes");
            return SystemFileCalls().TakeAttributes(from, to);
        },
        [](std::u16string_view from, std::u16string_view to) {
            StepLog().push_back("replace " + fs::path(from).filename().string() + " " + fs::path(to).filename().string());
            return SystemFileCalls().Replace(from, to);
        },
        [](std::u16string_view path) {
            StepLog().push_back("remove");
            return SystemFileCalls().Remove(path);
        },
    };
}

TEST_F(TextFileTest, WritesATemporaryFileFlushesItAndMovesItInPlace) {
    const fs::path path = File("settings.ini");
    std::ofstream(path, std::ios::binary) << "old\r\n";
    StepLog().clear();
    const FileCalls calls = RecordingCalls();
    std::optional<TextFile> file = CreateTextFile(Path(path), calls);
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"new");
    EXPECT_EQ(Bytes(path), "old\r\n"); // nothing reaches the file before it is closed
    EXPECT_TRUE(CloseTextFile(*file));
    EXPECT_EQ(StepLog(), (std::vector<std::string>{"create settings.ini.tmp", "write", "flush", "close", "attributes",
                                                   "replace settings.ini.tmp settings.ini"}));
    EXPECT_EQ(Bytes(path), "new\r\n");
    EXPECT_FALSE(fs::exists(File("settings.ini.tmp")));
}

// One step fails: the file keeps every byte it had (or stays absent) and no temporary file is left behind.
struct FailingStepCase {
    const char* name;
    friend void PrintTo(const FailingStepCase& c, std::ostream* os) { *os << c.name; }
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
    EXPECT_FALSE(fs::exists(File("Quorix.ini.tmp")));
}

TEST_P(FailingStep, MakesNoFileWhereThereWasNone) {
    const fs::path path = File("Quorix.ini");
    WriteWithBrokenStep(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(File("Quorix.ini.tmp")));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(
        FailingStepCase{"CreateTemporary",
                        [](FileCalls& c) { c.Create = [](std::u16string_view) { return NoFileHandle; }; }, true},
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
            "Attributes",
            [](FileCalls& c) { c.TakeAttributes = [](std::u16string_view, std::u16string_view) { return false; }; },
            false},
        FailingStepCase{"Replace",
                        [](FileCalls& c) { c.Replace = [](std::u16string_view, std::u16string_view) { return false; }; },
                        false}),
    [](const ::testing::TestParamInfo<FailingStepCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quorix
