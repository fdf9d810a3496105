// A DLL planted in the program's folder under the name of a system DLL that the program uses must not be
// loaded, and must not keep the program from starting.
//
// What this can tell under Wine: Wine takes its own built-in DLL whenever it has one of that name, so a planted
// uxtheme.dll or bcrypt.dll is never loaded there, whatever the program does; on Windows the same test checks
// the real search order. Telling Wine to prefer a DLL from the program's folder (a "native,builtin" override)
// does not help either: Wine's own built-in DLLs then resolve their imports from the program's folder first
// (its comctl32 imports uxtheme, its rsaenh bcrypt), ignoring the program's SetDefaultDllDirectories, so the
// planted DLL is loaded even by a program that guards against it. The import-table check
// (check_imports.sh --known-dlls) is the one that finds DLLs Windows would take from the program's folder.
// The override does tell for DLLs that Wine's user-interface DLLs import (version.dll, imm32.dll): the program
// loads those DLLs after restricting the search, and Wine then resolves their imports from the system folder.
// The control case shows that the planted DLL leaves its marker whenever it is loaded.
//
// What Wine does show is where its loader looks: with the debug channel "module" it writes each look-up of a DLL
// by name with the folders it searches. check_loader_trace.sh reads that list for every DLL that Quorix.exe and
// quorix-cli.exe (or their runtime) load by name, from the first one on (Wine writes the trace to the Unix
// standard error of the process, which a test program under Wine cannot redirect, so a script starts them).
#include "tests/common/TestNames.h"
#include "tests/dist/DistDriver.h"

#include <gtest/gtest.h>

namespace quorix::dist {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

struct PlantCase {
    const char* name;
    const wchar_t* dll;
};

// DLLs that the program or the system DLLs it uses load and that are not Windows "known DLLs" (those always come
// from the system folder): the loader looks for them in the program's folder first unless the program prevents
// it. version.dll, zlib1.dll and imm32.dll: under Wine, user32.dll imports version.dll and zlib1.dll, and
// comctl32.dll imports imm32.dll, so these were looked for while the import table was resolved, before the program
// could restrict the search; Quorix.exe now loads user32, gdi32 and comctl32 at their first call, after the
// restriction. Under Wine this test program runs with these three preferred to Wine's own wherever the search finds
// them (WINEDLLOVERRIDES "native,builtin", set in tests.cmake; Wine reads it from the Unix environment only), so that a
// search that reaches the program's folder loads the planted one. (On Windows imm32 is a known DLL and user32 does not
// import version.dll; there the load configuration's DependentLoadFlags keep such imports to the system folder; Wine 8
// ignores them.)
const PlantCase kPlantCases[] = {
    {"UxTheme", L"uxtheme.dll"}, {"Bcrypt", L"bcrypt.dll"}, {"Version", L"version.dll"},
    {"Zlib", L"zlib1.dll"},      {"Imm32", L"imm32.dll"},
};

class DllSearchTest : public ::testing::Test {
protected:
    void SetUp() override { SuppressCrashDialogs(); }
    void TearDown() override {
        EndProgram(program_);
        RemoveTree(folder_);
    }

    // Puts the planted DLL into the folder under the given name; returns the path of its marker file.
    static std::wstring Plant(const std::wstring& folder, const wchar_t* dll) {
        std::wstring path = folder + dll;
        EXPECT_TRUE(::CopyFileW(HostPath(QUORIX_PLANTED_DLL).c_str(), path.c_str(), FALSE));
        return path + L".loaded";
    }

    std::wstring folder_;
    Program program_;
};

class PlantedSystemDllTest : public DllSearchTest, public ::testing::WithParamInterface<PlantCase> {};

TEST_P(PlantedSystemDllTest, ProgramIgnoresDllPlantedInItsFolder) {
    folder_ = PrepareProgramFolder(L"quorix-plant");
    ASSERT_FALSE(folder_.empty());
    std::wstring marker = Plant(folder_, GetParam().dll);
    program_ = StartProgram(folder_ + L"Quorix.exe", folder_);
    ASSERT_TRUE(program_.process);

    WindowWait wait = WaitForMainWindow(program_, 20000);
    // A program that took the planted DLL (which exports nothing) could not start properly.
    EXPECT_NE(wait.window, nullptr) << "the main window did not appear";
    EXPECT_TRUE(wait.messageBoxes.empty()) << Narrow(wait.messageBoxes.front());
    EndProgram(program_);
    EXPECT_FALSE(PathExists(marker)) << "Quorix.exe loaded " << Narrow(GetParam().dll) << " from its own folder";
}

INSTANTIATE_TEST_SUITE_P(SystemDlls, PlantedSystemDllTest, ::testing::ValuesIn(kPlantCases), quorix::test::RowName{});

// A name no system has: the default search finds the DLL in the program's folder, and its marker appears.
TEST_F(DllSearchTest, PlantedDllLeavesMarkerWhenLoaded) {
    folder_ = MakeScratchFolder(L"quorix-plant-control");
    ASSERT_FALSE(folder_.empty());
    std::wstring loader = folder_ + L"LibraryLoader.exe";
    ASSERT_TRUE(::CopyFileW(HostPath(QUORIX_LIBRARY_LOADER).c_str(), loader.c_str(), FALSE));
    std::wstring marker = Plant(folder_, L"quorixplanted.dll");
    program_ = StartProgram(loader, folder_, L"quorixplanted.dll");
    ASSERT_TRUE(program_.process);
    DWORD exitCode = 1;
    ASSERT_TRUE(WaitForExit(program_, 20000, &exitCode));
    EXPECT_EQ(exitCode, 0u) << "the planted DLL could not be loaded";
    EXPECT_TRUE(PathExists(marker)) << "the planted DLL left no marker";
}

// The shell (shell32.dll) is loaded when F1 first needs it, not at start, and then from the system folder only.
// (Under Wine every window program loads ole32.dll for its first window, so only shell32 tells here; on Windows
// ole32 is absent at start as well.)
TEST_F(DllSearchTest, ShellIsLoadedFromTheSystemFolderWhenF1FirstNeedsIt) {
    folder_ = PrepareProgramFolder(L"quorix-late-shell");
    ASSERT_FALSE(folder_.empty());
    // A shell32.dll beside the program: the one loaded at run time must still be the system's.
    std::wstring marker = Plant(folder_, L"shell32.dll");
    program_ = StartProgram(folder_ + L"Quorix.exe", folder_);
    WindowWait wait = WaitForMainWindow(program_, 20000);
    ASSERT_NE(wait.window, nullptr) << "the main window did not appear";
    std::vector<std::wstring> modules = ModulesOf(program_.id);
    ASSERT_FALSE(ModuleNamed(modules, L"user32.dll").empty()) << "the program's modules cannot be read";
    EXPECT_EQ(ModuleNamed(modules, L"shell32.dll"), L"") << "a portable copy loads the shell at start";

    // The folder has no doc\ pages: the shell is asked and fails, and the program says so.
    ::PostMessageW(wait.window, WM_KEYDOWN, VK_F1, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND window : TopLevelWindowsOf(program_.id)) {
                if (ClassName(window) == L"#32770" && ::IsWindowVisible(window)) {
                    box = window;
                }
            }
            return box != nullptr;
        },
        20000))
        << "F1 showed no message box";
    std::wstring shell = ModuleNamed(ModulesOf(program_.id), L"shell32.dll");
    wchar_t system[MAX_PATH] = {};
    ASSERT_GT(::GetSystemDirectoryW(system, MAX_PATH), 0u);
    EXPECT_EQ(_wcsicmp(shell.c_str(), (std::wstring(system) + L"\\shell32.dll").c_str()), 0) << Narrow(shell);
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    EndProgram(program_);
    EXPECT_FALSE(PathExists(marker)) << "Quorix.exe loaded shell32.dll from its own folder";
}

} // namespace
} // namespace quorix::dist
