#pragma once
// Who made the program and what its link opens, in one place. The version resource (resources/Quorix.rc) reads
// the definitions below too, so everything outside the C++ part is plain preprocessor text.
#include "QuorixVersion.h"

#define QUORIX_PRODUCT_NAME "Quorix"
#define QUORIX_COMPANY_NAME "Quorix team"
#define QUORIX_COPYRIGHT_LINE "© 2026 Quorix team"
#define QUORIX_DESCRIPTION "Quorix password generator"

#ifndef RC_INVOKED
#include <string>

namespace quorix {

// The title of the main window and the caption of every message box.
inline constexpr char16_t WindowTitle[] = u"" QUORIX_PRODUCT_NAME " " QUORIX_VERSION_TEXT " (x64)";

// The text of the link in the window's top right corner.
inline constexpr char16_t CopyrightLine[] = u"" QUORIX_COPYRIGHT_LINE;

// What the link opens and its tooltip shows. There is no web site of the makers: the link opens the program's
// own help page of the language in use, which ships in doc\ with every copy of the program.
inline std::u16string LinkTarget(const std::u16string& helpFile) {
    return helpFile;
}

} // namespace quorix
#endif
