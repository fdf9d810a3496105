// Every shipped language's texts fit their controls: the main window is built with each file of lang\ and every
// caption and label is measured with the font the window draws it in. Runs at 96 DPI, and again at 144 DPI in a
// child process that Windows starts with that resolution.
//
// Under Wine "Segoe UI" is drawn with a substitute (Liberation Sans, whose letters are wider than Segoe UI's), and
// some English and German texts already need a few pixels more than their controls give them ("These special
// characters:" 139 in 130). A text therefore fits when it needs at most 10 % more than the control's width. On
// Windows, with Segoe UI itself, the same texts need less.
#include "AppTestSupport.h"
#include "SelfAtDpi.h"
#include "ShippedLanguageFiles.h"

#include "app/MainLayout.h"
#include "i18n/LanguageFile.h"

#include <cstdlib>
#include <string>

namespace quorix::test {
namespace {

// Set by the test that starts this program again at another resolution.
constexpr char ExpectedDpiVariable[] = "QUORIX_FIT_DPI";
constexpr int FitAllowancePercent = 10;

// Every control that shows a text of the language table.
constexpr std::int64_t TextControls[] = {
    RequiredOption,  AllowedOption, DigitsBox,     UpperBox,         LowerBox,       SpecialBox,   LengthLabel,
    CharactersLabel, MaxEqualLabel, EqualLabel,    MaxSequenceLabel, SequenceLabel,  NewButton,    CopyButton,
    ForLabel,        SecondsLabel,  PassphraseBox, WordsLabel,       SeparatorLabel, WordListLabel};

int ExpectedDpi() {
    const char* value = std::getenv(ExpectedDpiVariable);
    return value != nullptr ? std::atoi(value) : 96;
}

class LanguageFit : public MainWindowTest, public testing::WithParamInterface<std::filesystem::path> {
protected:
    void ExpectFits(std::int64_t control) {
        const int needed = ControlWidth(control, WidthForText);
        const int width = ControlWidth(control, WidthCurrent);
        EXPECT_LE(needed * 100, width * (100 + FitAllowancePercent))
            << "control " << control << " \"" << Narrow(GetControlText(control)) << "\" needs " << needed << " of "
            << width << " at " << ScreenDpiX() << " DPI";
    }
};

TEST_P(LanguageFit, EveryTextFitsItsControl) {
    ASSERT_EQ(ScreenDpiX(), ExpectedDpi());
    ASSERT_EQ(LoadLanguage(state.Texts, GetParam().u16string()), LanguageLoadResult::Loaded);
    Build();
    for (const std::int64_t control : TextControls) {
        ExpectFits(control);
    }
    // The captions beside the spin fields in each form the file has for a number, whichever numbers take it.
    std::size_t forms = 0;
    for (const SpinCaption& pair : SpinCaptions) {
        const std::u16string key = LayoutTextKey(pair.caption);
        for (const std::u16string_view suffix : {u"", u"_one", u"_few", u"_many"}) {
            const std::u16string form = LookupText(state.Texts, key + std::u16string(suffix));
            if (form != TextNotFound) {
                SetControlText(pair.caption, form);
                ExpectFits(pair.caption);
                ++forms;
            }
        }
    }
    EXPECT_GE(forms, 2 * std::size(SpinCaptions)) << "each caption and its form for 1 at least";
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFit, testing::ValuesIn(ShippedLanguageFiles()),
                         [](const auto& info) { return FileTestName(info.param); });

// The screen resolution is read when a process starts: the same checks in a new process at 144 DPI.
TEST(LanguageFitAtHighDpi, EveryTextFitsAt144Dpi) {
    const std::optional<RunAtDpi> run = RunTestsAtDpi(144, ExpectedDpiVariable, L"Files/LanguageFit.*", 120000);
    ASSERT_TRUE(run.has_value()) << "the child at 144 DPI did not start, did not end or wrote no report";
    EXPECT_EQ(run->exitCode, 0u) << "the child's output above names the texts that do not fit";
    EXPECT_EQ(run->tests, static_cast<int>(ShippedLanguageFiles().size())) << "every language file runs";
    EXPECT_EQ(run->failures, 0);
}

} // namespace
} // namespace quorix::test
