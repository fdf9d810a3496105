// The Program Files folder comes from the value Windows records it in, which the shell reads as well: both give the
// same folder, also when Program Files lies elsewhere. These tests change that value for the machine (the Wine
// prefix) and put it back; they run alone.
#include "platform/win32/Paths.h"

#include "platform/system/WinText.h"

#include "ServicesTestSupport.h"
#include "tests/common/TestNames.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

namespace quorix {
namespace {

using quorix::test::PrintTo; // a failing case shows its row by name

constexpr wchar_t kKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr wchar_t kValue[] = L"ProgramFilesDir";

struct RecordedValue {
    DWORD type = REG_SZ;
    std::wstring text;
};

std::optional<RecordedValue> ReadRecorded() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<wchar_t> buffer(1024);
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    RecordedValue value;
    LSTATUS status =
        ::RegQueryValueExW(key, kValue, nullptr, &value.type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
    ::RegCloseKey(key);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    value.text.assign(buffer.data());
    return value;
}

bool WriteRecorded(const std::optional<RecordedValue>& value) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    LSTATUS status =
        value ? ::RegSetValueExW(key, kValue, 0, value->type, reinterpret_cast<const BYTE*>(value->text.c_str()),
                                 static_cast<DWORD>((value->text.size() + 1) * sizeof(wchar_t)))
              : ::RegDeleteValueW(key, kValue);
    ::RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// The shell's Program Files folder, ending in a backslash.
std::u16string ShellProgramFiles() {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    std::u16string folder = FromWide(path);
    return folder.empty() || folder.back() == u'\\' ? folder : folder + u'\\';
}

// A recorded value; "<here>" stands for an existing scratch folder (without its final backslash), since the shell
// only names a Program Files folder that exists.
struct ProgramFilesCase {
    const char* name;
    bool recorded; // false: the value is missing
    DWORD type;
    std::u16string value;
    std::u16string expected; // empty: whatever the shell says
};

std::u16string Filled(std::u16string text, const std::u16string& here) {
    const std::u16string mark = u"<here>";
    if (std::size_t at = text.find(mark); at != std::u16string::npos) {
        text.replace(at, mark.size(), here);
    }
    return text;
}

class ProgramFilesTest : public ::testing::TestWithParam<ProgramFilesCase> {
protected:
    void SetUp() override {
        saved_ = ReadRecorded();
        ASSERT_TRUE(saved_) << "no ProgramFilesDir to start from";
        here_ = scratch_.path().substr(0, scratch_.path().size() - 1);
        ASSERT_TRUE(::CreateDirectoryW(WidePtr(scratch_.path() + u"Programs"), nullptr));
        ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORIX_TEST_HERE", WidePtr(here_)));
    }
    void TearDown() override { EXPECT_TRUE(WriteRecorded(saved_)) << "ProgramFilesDir could not be put back"; }

    std::optional<RecordedValue> saved_;
    testing::TempFolder scratch_;
    std::u16string here_;
};

TEST_P(ProgramFilesTest, IsTheRecordedFolderAsTheShellGivesIt) {
    const ProgramFilesCase& c = GetParam();
    std::optional<RecordedValue> value;
    if (c.recorded) {
        value = RecordedValue{c.type, ToWide(Filled(c.value, here_))};
    }
    ASSERT_TRUE(WriteRecorded(value));
    const std::u16string folder = SpecialFolder(kProgramFilesFolder);
    EXPECT_FALSE(folder.empty());
    if (!c.expected.empty()) {
        EXPECT_EQ(folder, Filled(c.expected, here_));
    }
    EXPECT_EQ(folder, ShellProgramFiles());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFilesTest,
    ::testing::Values(
        ProgramFilesCase{"Usual", true, REG_SZ, u"C:\\Program Files", u"C:\\Program Files\\"},
        ProgramFilesCase{"Elsewhere", true, REG_SZ, u"<here>\\Programs", u"<here>\\Programs\\"},
        ProgramFilesCase{"WithFinalBackslash", true, REG_SZ, u"<here>\\Programs\\", u"<here>\\Programs\\"},
        ProgramFilesCase{"Expandable", true, REG_EXPAND_SZ, u"%QUORIX_TEST_HERE%\\Programs", u"<here>\\Programs\\"},
        ProgramFilesCase{"Missing", false, REG_SZ, u"", u""}),
    quorix::test::RowName{});

} // namespace
} // namespace quorix
