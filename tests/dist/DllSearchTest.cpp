// A DLL planted in the program's folder under the name of a system DLL that the program uses must not be
// loaded: the program takes its DLLs from the system folder only.
//
// Wine prefers its own built-in DLLs to a DLL of the same name in the program's folder, so by default a planted
// DLL is never loaded there and the test could not tell. For the programs started here the test therefore sets
// Wine's per-program DLL override "native,builtin" (HKCU\Software\Wine\AppDefaults\<exe>\DllOverrides),
// which makes Wine search like Windows does for a DLL that is not one of the "known DLLs": the program's folder
// first. (The WINEDLLOVERRIDES variable would do the same, but Wine 8 ignores it in the environment that one
// Windows process passes to another.) The control cases show that, so set up, a planted DLL is indeed taken from
// the folder. On Windows the registry values mean nothing and the test checks the real search order.
#include "tests/dist/DistDriver.h"

#include <gtest/gtest.h>

#include <ostream>

namespace quorix::dist {
namespace {

struct PlantCase {
    const char* name;
    const wchar_t* dll; // file name, lower case
};

void PrintTo(const PlantCase& plant, std::ostream* out) {
    *out << plant.name;
}

// Wine's DLL override for one program (by its file name): "native,builtin" takes a DLL from the program's
// folder when there is one there. Removed again when the object goes.
class NativeFirstOverride {
public:
    NativeFirstOverride(std::wstring exe, std::wstring dll)
        : key_(L"Software\\Wine\\AppDefaults\\" + exe + L"\\DllOverrides"), name_(dll.substr(0, dll.size() - 4)) {
        const wchar_t value[] = L"native,builtin";
        set_ = ::RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), REG_SZ, value, sizeof value) ==
               ERROR_SUCCESS;
    }
    ~NativeFirstOverride() { ::RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str()); }
    NativeFirstOverride(const NativeFirstOverride&) = delete;
    NativeFirstOverride& operator=(const NativeFirstOverride&) = delete;
    explicit operator bool() const { return set_; }

private:
    std::wstring key_;
    std::wstring name_;
    bool set_ = false;
};

// DLLs in the program's import table that are not Windows "known DLLs" (those always come from the system
// folder): the loader looks for them in the program's folder first unless the program prevents it.
const PlantCase kPlantCases[] = {
    {"UxTheme", L"uxtheme.dll"},
    {"Bcrypt", L"bcrypt.dll"},
};

class DllSearchTest : public ::testing::TestWithParam<PlantCase> {
protected:
    void SetUp() override { SuppressCrashDialogs(); }
    void TearDown() override {
        EndProgram(program_);
        RemoveTree(folder_);
    }

    // Puts the planted DLL into the folder under the case's name; returns the path of its marker file.
    std::wstring Plant(const std::wstring& folder) {
        std::wstring dll = folder + GetParam().dll;
        EXPECT_TRUE(::CopyFileW(HostPath(QUORIX_PLANTED_DLL).c_str(), dll.c_str(), FALSE));
        return dll + L".loaded";
    }

    std::wstring folder_;
    Program program_;
};

TEST_P(DllSearchTest, ProgramIgnoresDllPlantedInItsFolder) {
    folder_ = PrepareProgramFolder(L"quorix-plant");
    ASSERT_FALSE(folder_.empty());
    std::wstring marker = Plant(folder_);
    NativeFirstOverride override(L"Quorix.exe", GetParam().dll);
    ASSERT_TRUE(override);
    program_ = StartProgram(folder_ + L"Quorix.exe", folder_);
    ASSERT_TRUE(program_.process);

    WindowWait wait = WaitForMainWindow(program_, 20000);
    // A program that took the planted DLL (which exports nothing) could not start properly on Windows.
    EXPECT_NE(wait.window, nullptr) << "the main window did not appear";
    EXPECT_TRUE(wait.messageBoxes.empty()) << Narrow(wait.messageBoxes.front());
    EndProgram(program_);
    EXPECT_FALSE(PathExists(marker)) << "Quorix.exe loaded " << Narrow(GetParam().dll) << " from its own folder";
}

TEST_P(DllSearchTest, ControlProgramLoadsDllPlantedInItsFolder) {
    folder_ = MakeScratchFolder(L"quorix-plant-control");
    ASSERT_FALSE(folder_.empty());
    std::wstring loader = folder_ + L"LibraryLoader.exe";
    ASSERT_TRUE(::CopyFileW(HostPath(QUORIX_LIBRARY_LOADER).c_str(), loader.c_str(), FALSE));
    std::wstring marker = Plant(folder_);
    NativeFirstOverride override(L"LibraryLoader.exe", GetParam().dll);
    ASSERT_TRUE(override);
    program_ = StartProgram(loader, folder_, GetParam().dll);
    ASSERT_TRUE(program_.process);
    DWORD exitCode = 1;
    ASSERT_TRUE(WaitForExit(program_, 20000, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(PathExists(marker)) << "the planted " << Narrow(GetParam().dll)
                                    << " was not loaded: the test cannot tell whether Quorix.exe avoids it";
}

INSTANTIATE_TEST_SUITE_P(SystemDlls, DllSearchTest, ::testing::ValuesIn(kPlantCases),
                         [](const ::testing::TestParamInfo<PlantCase>& info) { return info.param.name; });

} // namespace
} // namespace quorix::dist
