// The password field (control 18): every password whole on one line, at 96 DPI here and at 144 DPI in a child.
#include "AppTestSupport.h"

#include "SelfAtDpi.h"
#include "platform/system/Unique.h"
#include "platform/win32/FittedText.h"
#include "tests/common/TestNames.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace quorix::test {
namespace {

using quorix::test::PrintTo;

constexpr char ExpectedDpiVariable[] = "QUORIX_PASSWORD_DPI";

std::u16string Repeated(std::u16string_view piece, int times) {
    std::u16string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Which font the row's text is drawn in.
enum class Fit {
    Design,   // the design's: it fits as it is
    Smaller,  // a smaller one: it is wider than the field in the design's
    Measured, // the design's exactly when the text fits in it. Characters the system has no font for are drawn as
              // narrow boxes: under Wine without CJK and emoji fonts 80 of them fit, while Windows links in fonts
              // with wide glyphs, in which they do not.
};

struct DisplayRow {
    const char* name;
    std::u16string text;
    Fit fit;
};

// What drawing the control leaves in a bitmap of its client area: the rows and columns that differ from the
// background (the colour of its top-left pixel, which no text reaches).
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1; // inclusive; -1: nothing drawn
};

Ink InkOf(HWND control, SIZE size) {
    WindowDcScope screen(control);
    UniqueDc dc(::CreateCompatibleDC(screen.dc()));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueGdiObject bitmap(::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    Ink ink;
    if (!bitmap || !bits) {
        ADD_FAILURE() << "no bitmap";
        return ink;
    }
    SelectScope select(dc.get(), bitmap.get());
    ::SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    const std::uint32_t background = pixels[0] & 0xFFFFFF;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            if ((pixels[y * size.cx + x] & 0xFFFFFF) != background) {
                ink.left = ink.left < 0 ? x : std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = ink.top < 0 ? y : ink.top;
                ink.bottom = y;
            }
        }
    }
    return ink;
}

class PasswordDisplay : public MainWindowTest, public testing::WithParamInterface<DisplayRow> {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (const char* dpi = std::getenv(ExpectedDpiVariable)) {
            ASSERT_EQ(ScreenDpiX(), std::atoi(dpi)) << "the parent test sets this resolution for this process";
        }
    }
};

// Measured as the issue of a static text control asks: DrawTextW(DT_CALCRECT | DT_SINGLELINE) in the font the
// control drew with, and seen in what it drew.
TEST_P(PasswordDisplay, ShowsTheWholeTextOnOneLine) {
    const DisplayRow& row = GetParam();
    Build();
    state.CurrentPassword = row.text;
    ShowPassword(state);
    HWND control = ControlHandle(quorix::PasswordDisplay);
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(GetControlText(quorix::PasswordDisplay), row.text);

    HFONT drawn = FittedTextFont(quorix::PasswordDisplay);
    ASSERT_NE(drawn, nullptr) << "not drawn";
    const auto design = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    EXPECT_EQ(design, FontHandle(1)) << "the control keeps the design's bold font as its own";
    RECT client{};
    ::GetClientRect(control, &client);
    WindowDcScope dc(control);
    auto measure = [&](HFONT font) {
        SelectScope select(dc.dc(), font);
        RECT box{};
        ::DrawTextW(dc.dc(), reinterpret_cast<const wchar_t*>(row.text.c_str()), static_cast<int>(row.text.size()),
                    &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        return box;
    };
    const RECT needed = measure(drawn);
    EXPECT_LE(needed.right, client.right) << "the text is wider than the field";
    EXPECT_LE(needed.bottom, client.bottom) << "the line is higher than the field";
    const bool fitsAsDesigned = measure(design).right <= client.right;
    EXPECT_EQ(drawn == design, fitsAsDesigned) << "the design's font is used exactly when the text fits in it";
    if (row.fit != Fit::Measured) {
        EXPECT_EQ(fitsAsDesigned, row.fit == Fit::Design);
    }

    TEXTMETRICW metrics{};
    {
        SelectScope select(dc.dc(), drawn);
        ::GetTextMetricsW(dc.dc(), &metrics);
    }
    const Ink ink = InkOf(control, {client.right, client.bottom});
    ASSERT_GE(ink.right, 0) << "nothing drawn";
    EXPECT_LE(ink.bottom - ink.top + 1, metrics.tmHeight) << "more than one line";
    EXPECT_LE(ink.left, 2 + metrics.tmAveCharWidth) << "the line does not start at the left edge";
    // The line ends where its measured width says, not cut at the field's edge.
    EXPECT_LE(ink.right, needed.right);
    EXPECT_GE(ink.right, needed.right - metrics.tmMaxCharWidth);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PasswordDisplay,
                         testing::Values(DisplayRow{"Ordinary", u"q7#Wd2!mZx9$", Fit::Design},
                                         DisplayRow{"EightyW", Repeated(u"W", 80), Fit::Smaller},
                                         DisplayRow{"EightyCjk", Repeated(u"漢字語", 27).substr(0, 80), Fit::Measured},
                                         DisplayRow{"EightyEmoji", Repeated(u"\U0001F600", 80), Fit::Measured},
                                         DisplayRow{"WithSpaces", Repeated(u"MWM WMW ", 10), Fit::Smaller},
                                         DisplayRow{"Passphrase", Repeated(u"correct horse battery staple ", 12),
                                                    Fit::Smaller}),
                         RowName{});

// A password with spaces never wraps, also when it fits: the field shows one line.
TEST_F(MainWindowTest, ShortTextWithSpacesKeepsTheDesignFont) {
    Build();
    state.CurrentPassword = u"a b c d";
    ShowPassword(state);
    ::RedrawWindow(ControlHandle(quorix::PasswordDisplay), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(FittedTextFont(quorix::PasswordDisplay), FontHandle(1));
}

// One fitted font at most, whatever was shown before: each password that needs one replaces the one before, and a
// password that fits gives it up.
TEST_F(MainWindowTest, PasswordsDoNotAccumulateFonts) {
    Build();
    HWND control = ControlHandle(quorix::PasswordDisplay);
    auto show = [&](std::u16string text) {
        state.CurrentPassword = std::move(text);
        ShowPassword(state);
        ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    };
    show(u"fits");
    const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    for (int length = 40; length <= 80; ++length) {
        show(Repeated(u"W", length));
    }
    EXPECT_LE(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), before + 1);
    show(u"fits");
    EXPECT_EQ(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS), before);
}

// Moved to a screen of another resolution, the field is wider and its font larger: the password is fitted again
// in the new font, and the fitted font of the old resolution is deleted.
TEST_F(MainWindowTest, PasswordIsFittedAgainAfterAChangeOfResolution) {
    Build();
    HWND control = ControlHandle(quorix::PasswordDisplay);
    state.CurrentPassword = Repeated(u"W", 80);
    ShowPassword(state);
    std::vector<HFONT> fitted;
    for (int dpi : {144, 96}) {
        ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        fitted.push_back(FittedTextFont(quorix::PasswordDisplay));
        RECT suggested{40, 30, 100, 100};
        OverrideWindowDpi(dpi); // the window is now on a screen of that resolution
        ::SendMessageW(WindowHandle(MainWindowNumber), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        ASSERT_EQ(FontDpi(), dpi);
    }
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    fitted.push_back(FittedTextFont(quorix::PasswordDisplay));
    // Fitted at 96, 144 and 96 DPI again: the first two are gone, the last is in use.
    ASSERT_EQ(fitted.size(), 3u);
    EXPECT_EQ(::GetObjectType(fitted[0]), 0u);
    EXPECT_EQ(::GetObjectType(fitted[1]), 0u);
    EXPECT_EQ(::GetObjectType(fitted[2]), static_cast<DWORD>(OBJ_FONT));
    EXPECT_NE(fitted[2], FontHandle(1));
    RECT client{};
    ::GetClientRect(control, &client);
    WindowDcScope dc(control);
    SelectScope select(dc.dc(), fitted[2]);
    RECT box{};
    ::DrawTextW(dc.dc(), reinterpret_cast<const wchar_t*>(state.CurrentPassword.c_str()),
                static_cast<int>(state.CurrentPassword.size()), &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_LE(box.right, client.right);
}

// The same rows in a new process of this program started at 144 DPI, which Windows reads when a process starts.
TEST(PasswordDisplayAtHighDpi, HoldsAt144Dpi) {
    const std::optional<RunAtDpi> run = RunTestsAtDpi(144, ExpectedDpiVariable, L"Lengths/PasswordDisplay.*", 90000);
    ASSERT_TRUE(run.has_value()) << "the child at 144 DPI did not start, did not end or wrote no report";
    EXPECT_EQ(run->exitCode, 0u) << "the child's output above names what does not hold";
    EXPECT_EQ(run->tests, 6);
    EXPECT_EQ(run->failures, 0);
}

} // namespace
} // namespace quorix::test
