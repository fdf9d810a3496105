// "Language = auto": the real program takes the language of the user's locale, and a regional variant without a
// file of its own takes its language's file.
//
// Wine reports the locale of the Unix environment a process starts in (LANG, with LOCPATH naming the built
// locales), and a program started from a Wine process gets the same locale whatever its Windows environment says.
// So CTest runs this program once per locale, with LANG set (tests/app/CMakeLists.txt), and the test first checks
// that it runs under a locale of the table. On Windows the locale is the region format of the user account.
#include "QuorixDriver.h"

#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace quorix::e2e {
namespace {

struct LocaleCase {
    const wchar_t* locale;    // as Windows names it
    const wchar_t* newButton; // the caption the language file gives the generate button
};

constexpr LocaleCase Cases[] = {
    {L"es-ES", L"&Nueva contrase\u00f1a"},
    {L"pt-PT", L"&Nova senha"}, // Portugal's Portuguese takes the Brazilian file
    {L"fr-CA", L"&G\u00e9n\u00e9rer"},
};

TEST(AutomaticLanguage, FollowsTheUserLocale) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH), 0);
    const LocaleCase* row = nullptr;
    for (const LocaleCase& c : Cases) {
        row = std::wstring(name) == c.locale ? &c : row;
    }
    ASSERT_NE(row, nullptr) << "runs under a locale of the table (LANG and LOCPATH), not under this one";
    ProgramCopy copy(TempFolder() + L"quorix-e2e-locale-" + std::to_wstring(::GetCurrentProcessId()));
    copy.WriteSettings(DefaultSettingsLines()); // Language = auto
    RunningProgram program(copy.Exe());
    ASSERT_TRUE(program.Started());
    ASSERT_NE(program.WaitForWindow(), nullptr); // a missing language file would have shown a warning first
    EXPECT_EQ(program.Text(NewButton), row->newButton);
    EXPECT_EQ(program.CloseAndWait(), 0);
}

} // namespace
} // namespace quorix::e2e
