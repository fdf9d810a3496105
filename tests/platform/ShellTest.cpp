// Opening programs and documents with OpenWithAssociatedProgram, under a real shell.
#include "platform/win32/Shell.h"

#include "platform/win32/ShellLibraries.h"

#include "DocumentAssociation.h"
#include "ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using testing::CopyFileTo;
using testing::HelperPath;
using testing::TempFolder;
using testing::WaitForFile;

// The two lines the marker writer records: its command line and its current folder.
struct Marker {
    std::u16string commandLine;
    std::u16string folder;
};

Marker ReadMarker(const std::u16string& path) {
    UniqueFile file(::CreateFileW(WidePtr(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::u16string text(4096, u'\0');
    DWORD read = 0;
    if (!file || !::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size() * 2), &read, nullptr)) {
        return {};
    }
    text.resize(read / 2);
    std::size_t first = text.find(u'\n');
    std::size_t second = text.find(u'\n', first + 1);
    if (first == std::u16string::npos || second == std::u16string::npos) {
        return {};
    }
    return Marker{text.substr(0, first), text.substr(first + 1, second - first - 1)};
}

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
    return ::CompareStringOrdinal(WidePtr(a), -1, WidePtr(b), -1, TRUE) == CSTR_EQUAL;
}

class OpenWithAssociatedProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No COM here: opening a document starts it on the thread itself.
        // A folder name with a space: the path must reach the started program quoted.
        folder_ = temp_.path() + u"with space\\";
        ASSERT_TRUE(::CreateDirectoryW(WidePtr(folder_), nullptr));
        program_ = folder_ + u"marker writer.exe";
        ASSERT_TRUE(CopyFileTo(HelperPath(u"quorix_marker_writer.exe"), program_));
    }
    void TearDown() override { StopCom(); }

    TempFolder temp_;
    std::u16string folder_;
    std::u16string program_;
};

TEST_F(OpenWithAssociatedProgramTest, MissingFilesGiveZero) {
    EXPECT_EQ(OpenWithAssociatedProgram(folder_ + u"missing.exe"), 0);
    EXPECT_EQ(OpenWithAssociatedProgram(folder_ + u"missing.htm"), 0);
    EXPECT_EQ(OpenWithAssociatedProgram(u""), 0);
}

TEST_F(OpenWithAssociatedProgramTest, StartsAProgramWithItsQuotedPath) {
    ASSERT_EQ(OpenWithAssociatedProgram(program_), 1);
    ASSERT_TRUE(WaitForFile(program_ + u".ran"));
    Marker marker = ReadMarker(program_ + u".ran");
    EXPECT_EQ(marker.commandLine, u"\"" + program_ + u"\"");
}

TEST_F(OpenWithAssociatedProgramTest, PassesParametersAndKeepsAQuotedPath) {
    ASSERT_EQ(OpenWithAssociatedProgram(u"\"" + program_ + u"\"", u"--flag x"), 1);
    ASSERT_TRUE(WaitForFile(program_ + u".ran"));
    EXPECT_EQ(ReadMarker(program_ + u".ran").commandLine, u"\"" + program_ + u"\" --flag x");
}

TEST_F(OpenWithAssociatedProgramTest, DocumentWithoutAssociationGivesZero) {
    std::u16string document = folder_ + u"page.quorixnone";
    ASSERT_TRUE(testing::WriteFileBytes(document, "text"));
    EXPECT_EQ(OpenWithAssociatedProgram(document), 0);
}

// The help page takes this path: the shell opens it with its associated program in the document's own folder. (Under
// Wine a .htm file opens Wine's browser launcher only when the prefix has Gecko; the project's test prefix has none, so
// .htm has no association there, as on a machine without a browser. A document type of our own makes the test
// independent of that.)
TEST_F(OpenWithAssociatedProgramTest, OpensADocumentWithItsProgramInItsFolder) {
    DocumentAssociation association(L".quorixdoc", ToWide(program_));
    ASSERT_TRUE(association);
    std::u16string docs = temp_.path() + u"docs";
    ASSERT_TRUE(::CreateDirectoryW(WidePtr(docs), nullptr));
    std::u16string document = docs + u"\\help page.quorixdoc";
    ASSERT_TRUE(testing::WriteFileBytes(document, "<html></html>"));

    ASSERT_EQ(OpenWithAssociatedProgram(document), 1);
    ASSERT_TRUE(WaitForFile(program_ + u".ran"));
    Marker marker = ReadMarker(program_ + u".ran");
    EXPECT_NE(marker.commandLine.find(u"help page.quorixdoc"), std::u16string::npos);
    EXPECT_TRUE(EqualNoCase(marker.folder, docs));
}

// A program renamed to look like a document is never started itself: the document's program opens it. (Before,
// the path was first tried as a program, so a program named like the help page ran on F1.)
// Wine differs from Windows here: its ShellExecuteExW tries every file as a program before it looks at the file's
// association (seen with Wine 8: the disguised program ran although its type was registered), so there the test
// cannot tell the program's choice from Wine's and is skipped.
TEST_F(OpenWithAssociatedProgramTest, AProgramNamedLikeADocumentIsOpenedNotStarted) {
    if (testing::UnderWine()) {
        GTEST_SKIP() << "Wine's ShellExecuteExW starts a program file itself, whatever its name";
    }
    DocumentAssociation association(L".quorixdoc", ToWide(program_));
    ASSERT_TRUE(association);
    const std::u16string disguised = folder_ + u"Quorix_en.quorixdoc";
    ASSERT_TRUE(CopyFileTo(HelperPath(u"quorix_marker_writer.exe"), disguised));

    ASSERT_EQ(OpenWithAssociatedProgram(disguised), 1);
    ASSERT_TRUE(WaitForFile(program_ + u".ran")); // the associated program ran, with the document as its argument
    EXPECT_NE(ReadMarker(program_ + u".ran").commandLine.find(u"Quorix_en.quorixdoc"), std::u16string::npos);
    EXPECT_EQ(::GetFileAttributesW(WidePtr(disguised + u".ran")), INVALID_FILE_ATTRIBUTES);

    // Without an association the shell cannot open it, and nothing else starts it.
    const std::u16string unknown = folder_ + u"Quorix_de.quorixnone";
    ASSERT_TRUE(CopyFileTo(HelperPath(u"quorix_marker_writer.exe"), unknown));
    EXPECT_EQ(OpenWithAssociatedProgram(unknown), 0);
}

} // namespace
} // namespace quorix
