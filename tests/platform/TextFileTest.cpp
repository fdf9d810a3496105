#include "platform/system/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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
#ifdef _WIN32
    GTEST_SKIP() << "needs a device that refuses writes (/dev/full)";
#else
    std::optional<TextFile> file = CreateTextFile(u"/dev/full");
    ASSERT_TRUE(file);
    WriteTextLine(*file, u"lost");
    EXPECT_FALSE(CloseTextFile(*file));
#endif
}

} // namespace
} // namespace quorix
