// System version codes and libraries from the system folder only.
#include "platform/system/System.h"

#include "ServicesTestSupport.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name
struct VersionCase {
    const char* name;
    WindowsVersion version;
    int code;
};

// Names the case in test output instead of dumping its bytes.
class VersionCodeTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionCodeTest, MapsTheVersion) {
    EXPECT_EQ(VersionCodeOf(GetParam().version), GetParam().code);
}

constexpr unsigned long kNine = VER_PLATFORM_WIN32_WINDOWS;
constexpr unsigned long kNt = VER_PLATFORM_WIN32_NT;
constexpr unsigned char kWorkstation = VER_NT_WORKSTATION;
constexpr unsigned char kServer = VER_NT_SERVER;

INSTANTIATE_TEST_SUITE_P(Cases, VersionCodeTest,
                         ::testing::Values(VersionCase{"Windows95", {kNine, 4, 0, 950, 0}, 10},
                                           VersionCase{"Windows98", {kNine, 4, 10, 1998, 0}, 30},
                                           VersionCase{"WindowsMe", {kNine, 4, 90, 3000, 0}, 40},
                                           VersionCase{"WindowsNineUnknown", {kNine, 4, 50, 0, 0}, 200},
                                           VersionCase{"Nt351", {kNt, 3, 51, 1057, kWorkstation}, 5},
                                           VersionCase{"Nt4", {kNt, 4, 0, 1381, kWorkstation}, 20},
                                           VersionCase{"Windows2000", {kNt, 5, 0, 2195, kWorkstation}, 50},
                                           VersionCase{"WindowsXp", {kNt, 5, 1, 2600, kWorkstation}, 60},
                                           VersionCase{"WindowsXp64", {kNt, 5, 2, 3790, kWorkstation}, 60},
                                           VersionCase{"Server2003", {kNt, 5, 2, 3790, kServer}, 65},
                                           VersionCase{"Vista", {kNt, 6, 0, 6002, kWorkstation}, 70},
                                           VersionCase{"Server2008", {kNt, 6, 0, 6002, kServer}, 75},
                                           VersionCase{"Windows7", {kNt, 6, 1, 7601, kWorkstation}, 80},
                                           VersionCase{"Server2008R2", {kNt, 6, 1, 7601, kServer}, 85},
                                           VersionCase{"Windows8", {kNt, 6, 2, 9200, kWorkstation}, 90},
                                           VersionCase{"Server2012", {kNt, 6, 2, 9200, kServer}, 95},
                                           VersionCase{"Windows81", {kNt, 6, 3, 9600, kWorkstation}, 100},
                                           VersionCase{"Server2012R2", {kNt, 6, 3, 9600, kServer}, 105},
                                           VersionCase{"Windows10", {kNt, 10, 0, 19045, kWorkstation}, 110},
                                           VersionCase{"Server2022", {kNt, 10, 0, 20348, kServer}, 110},
                                           VersionCase{"Windows11", {kNt, 10, 0, 22000, kWorkstation}, 120},
                                           VersionCase{"Windows11Later", {kNt, 10, 0, 26100, kWorkstation}, 120},
                                           VersionCase{"UnknownNt", {kNt, 11, 0, 30000, kWorkstation}, 200},
                                           VersionCase{"Nt64Unknown", {kNt, 6, 4, 9800, kWorkstation}, 200},
                                           VersionCase{"UnknownPlatform", {0, 10, 0, 19045, kWorkstation}, 200}),
                         quorix::test::RowName{});

TEST(WindowsVersionCodeTest, ReportsTheRunningSystem) {
    // Wine's default prefix reports Windows 7 (6.1.7601, workstation); Windows 10 and 11 give 110 and 120.
    const int code = WindowsVersionCode();
    EXPECT_NE(code, 200);
    EXPECT_GE(code, 70);
    if (testing::UnderWine()) {
        EXPECT_EQ(code, 80);
    }
}

TEST(SystemLibraryTest, LoadsKernel32AndLooksUpFunctions) {
    UniqueLibrary kernel = LoadSystemLibrary(u"kernel32.dll");
    ASSERT_TRUE(kernel);
    FARPROC function = LibraryFunction(kernel, u"GetUserDefaultLocaleName");
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function, ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetUserDefaultLocaleName"));
    EXPECT_EQ(LibraryFunction(kernel, u"QuorixNoSuchFunction"), nullptr);
    EXPECT_EQ(LibraryFunction(kernel, u""), nullptr);
    EXPECT_EQ(LibraryFunction(kernel, std::u16string(300, u'A')), nullptr);
    FreeSystemLibrary(kernel);
    EXPECT_FALSE(kernel);
    EXPECT_EQ(LibraryFunction(kernel, u"GetUserDefaultLocaleName"), nullptr);
}

TEST(SystemLibraryTest, MissingLibraryIsNone) {
    EXPECT_FALSE(LoadSystemLibrary(u"quorix-no-such-library.dll"));
    EXPECT_FALSE(LoadSystemLibrary(u""));
}

// Where a library comes from, as reported by the probe helper's exit code.
enum Origin : long { kNotLoaded = 0, kSystemFolder = 1, kElsewhere = 2 };

struct SearchCase {
    const char* name;
    const char16_t* mode;
    std::u16string library; // "{app}" stands for the program's folder
    long origin;            // on Windows
    long wineOrigin;        // under Wine, where it differs (see the rows)
};

// Names the case in test output instead of dumping its bytes.
// The probe helper runs from a folder of its own that also holds quorixprobe.dll and a fake version.dll (both
// copies of a library that exists nowhere else); its current folder holds quorixcwd.dll.
class DllSearchTest : public ::testing::TestWithParam<SearchCase> {
protected:
    static void SetUpTestSuite() {
        app_ = new testing::TempFolder;
        current_ = new testing::TempFolder;
        const std::u16string library = testing::HelperPath(u"quorixprobe.dll");
        ASSERT_TRUE(
            testing::CopyFileTo(testing::HelperPath(u"quorix_services_probe.exe"), app_->path() + u"probe.exe"));
        ASSERT_TRUE(testing::CopyFileTo(library, app_->path() + u"quorixprobe.dll"));
        ASSERT_TRUE(testing::CopyFileTo(library, app_->path() + u"version.dll"));
        ASSERT_TRUE(testing::CopyFileTo(library, current_->path() + u"quorixcwd.dll"));
    }
    static void TearDownTestSuite() {
        delete app_;
        delete current_;
    }

    static testing::TempFolder* app_;
    static testing::TempFolder* current_;
};

testing::TempFolder* DllSearchTest::app_ = nullptr;
testing::TempFolder* DllSearchTest::current_ = nullptr;

TEST_P(DllSearchTest, LoadsOnlyFromWhereItShould) {
    std::u16string library = GetParam().library;
    if (library.starts_with(u"{app}")) {
        library = app_->path() + library.substr(5);
    }
    std::u16string command = u"\"" + app_->path() + u"probe.exe\" " + GetParam().mode + u" \"" + library + u"\"";
    EXPECT_EQ(testing::RunProcess(command, current_->path()),
              testing::UnderWine() ? GetParam().wineOrigin : GetParam().origin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DllSearchTest,
    ::testing::Values(
        // Controls: the ordinary search finds both planted libraries.
        SearchCase{"PlainFindsLibraryBesideProgram", u"plain", u"quorixprobe.dll", kElsewhere, kElsewhere},
        SearchCase{"PlainFindsLibraryInCurrentFolder", u"plain", u"quorixcwd.dll", kElsewhere, kElsewhere},
        SearchCase{"SystemIgnoresLibraryBesideProgram", u"system", u"quorixprobe.dll", kNotLoaded, kNotLoaded},
        SearchCase{"SystemIgnoresLibraryInCurrentFolder", u"system", u"quorixcwd.dll", kNotLoaded, kNotLoaded},
        SearchCase{"SystemRefusesFullPath", u"system", u"{app}quorixprobe.dll", kNotLoaded, kNotLoaded},
        SearchCase{"SystemRefusesRelativePath", u"system", u".\\quorixcwd.dll", kNotLoaded, kNotLoaded},
        SearchCase{"SystemLoadsSystemLibrary", u"system", u"winmm.dll", kSystemFolder, kSystemFolder},
        // A planted copy of a system library's name: Windows loads the system folder's copy. Wine (8.0) loads
        // the copy beside the program for names of its own built-in libraries, even when given the full
        // system-folder path, because its system folder holds only placeholders for them.
        SearchCase{"SystemPrefersSystemCopy", u"system", u"version.dll", kSystemFolder, kElsewhere},
        SearchCase{"RestrictedIgnoresLibraryBesideProgram", u"restricted", u"quorixprobe.dll", kNotLoaded, kNotLoaded},
        SearchCase{"RestrictedIgnoresCurrentFolder", u"restricted", u"quorixcwd.dll", kNotLoaded, kNotLoaded},
        SearchCase{"RestrictedStillLoadsSystemLibraries", u"restricted", u"winmm.dll", kSystemFolder, kSystemFolder},
        SearchCase{"RestrictedPrefersSystemCopy", u"restricted", u"version.dll", kSystemFolder, kElsewhere}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
