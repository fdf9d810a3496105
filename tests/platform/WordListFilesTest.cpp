// Listing and reading the files of word lists on the system itself (natively, and under Wine in the Windows build).
#include "platform/system/WordListFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quorix {
namespace {

namespace fs = std::filesystem;

class WordListFilesTest : public testing::Test {
protected:
    // Each test gets its own folder named after the test, removed first so that files left by an
    // earlier run cannot show up in the listing.
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("quorix-word-lists-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error-code form reports a failed removal instead of throwing out of TearDown.
        fs::remove_all(folder_, ignored);
    }
    void Write(const fs::path& name, const std::string& bytes) {
        // Binary mode writes the bytes unchanged, so each file's size equals the string's length,
        // which the size checks in the reading test depend on.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    // The folder as the lists' folders are given: ending in its separator.
    std::u16string Folder() const { return (folder_ / "").u16string(); }

    fs::path folder_;
};

// Only regular files whose name ends in ".txt" in any case, with something before the extension,
// are listed. Name drops the extension. The expected order matches comparing by code unit: "P" and
// "Z" sort before "a".
TEST_F(WordListFilesTest, ListsTheTextFilesOfAFolderInOrder) {
    Write("Zulu.txt", "z");
    Write("alpha.TXT", "a");
    Write(fs::u8path("Portugu\xC3\xAAs (Brasil).txt"), "p");
    Write("notes.txt.bak", "n");
    Write("long.txtx", "l");
    Write(".txt", "nothing before the extension");
    Write("readme", "r");
    fs::create_directories(folder_ / "folder.txt");
    const std::vector<FoundTextFile> files = ListTextFiles(Folder());
    std::vector<std::u16string> names;
    for (const FoundTextFile& file : files) {
        names.push_back(file.Name);
        EXPECT_EQ(file.Path.substr(0, Folder().size()), Folder());
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Portugu\u00EAs (Brasil)", u"Zulu", u"alpha"}));
    ASSERT_EQ(files.size(), 3u);
    // Path keeps the file's own spelling of the extension, here ".TXT".
    EXPECT_EQ(files[2].Path, Folder() + u"alpha.TXT");
}

TEST_F(WordListFilesTest, AMissingFolderListsNothing) {
    // Folder().back() is the separator, so the missing folder is given in the same
    // trailing-separator form as a real one.
    EXPECT_TRUE(ListTextFiles(Folder() + u"missing" + Folder().back()).empty());
    EXPECT_TRUE(ListTextFiles(u"").empty());
}

TEST_F(WordListFilesTest, ReadsAFileWithinOneMiB) {
    Write("small.txt", "abc\ndef\n");
    Write("exact.txt", std::string(MaxWordListFileBytes, '\n'));
    Write("large.txt", std::string(MaxWordListFileBytes + 1, '\n'));
    // The non-empty start shows that a successful read replaces the contents, and that a refused
    // read leaves the string empty.
    std::string bytes = "left over";
    EXPECT_EQ(ReadWordListFile(Folder() + u"small.txt", bytes), WordFileReading::Read);
    EXPECT_EQ(bytes, "abc\ndef\n");
    EXPECT_EQ(ReadWordListFile(Folder() + u"exact.txt", bytes), WordFileReading::Read);
    EXPECT_EQ(bytes.size(), MaxWordListFileBytes);
    EXPECT_EQ(ReadWordListFile(Folder() + u"large.txt", bytes), WordFileReading::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadWordListFile(Folder() + u"missing.txt", bytes), WordFileReading::NotOpened);
    EXPECT_EQ(ReadWordListFile(Folder(), bytes), WordFileReading::NotOpened); // a folder
}

TEST(RunningProgramFolder, IsTheFolderOfThisTest) {
    const std::u16string folder = RunningProgramFolder();
    ASSERT_FALSE(folder.empty());
    // Either separator is accepted, because the same test also runs in the Windows build.
    EXPECT_TRUE(folder.back() == u'\\' || folder.back() == u'/');
    EXPECT_TRUE(fs::exists(fs::path(folder)));
}

} // namespace
} // namespace quorix
