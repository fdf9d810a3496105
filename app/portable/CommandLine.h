#pragma once
// The program's command line. It comes from whoever starts the program, so it is only looked at for the one
// switch the program knows; every other argument is ignored. Portable: the Windows start-up passes the text of
// GetCommandLineW.
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

// Allows screen capture of the program's windows for this run (they are kept out of it otherwise).
inline constexpr char16_t AllowScreenCaptureSwitch[] = u"--allow-screen-capture";

// The arguments of a command line as the C runtime splits it; the program's name comes first. The name ends at
// the first space or tab, or, when it begins with a quote, at the next quote. Each further argument ends at a
// space or tab outside quotes; quotes group and are not kept; 2n backslashes before a quote give n backslashes
// and the quote groups, 2n + 1 give n backslashes and a literal quote; two quotes inside quotes give one literal
// quote; other backslashes are kept as they are.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// True when an argument after the program's name is AllowScreenCaptureSwitch, ASCII letters in any case.
bool AllowsScreenCapture(std::u16string_view commandLine);

} // namespace quorix
