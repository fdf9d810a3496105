#pragma once
// The language files and help pages that ship: those of the rows of the table of languages (i18n/languages.csv,
// ShippedLanguages), in the source tree. Tests loop over the rows, so a language added later is checked without a
// change to the tests; ShippedFilesIn finds what the folders hold, to compare with the table.
#include "i18n/ShippedLanguages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace quorix::test {

inline std::filesystem::path SourceFolder() {
#ifdef _WIN32
    return std::filesystem::path("Z:" QUORIX_SOURCE_DIR); // under Wine the Unix root is drive Z:
#else
    return std::filesystem::path(QUORIX_SOURCE_DIR);
#endif
}

// The files of one folder of the source tree with the given extension and file-name start, sorted.
inline std::vector<std::filesystem::path> ShippedFilesIn(const char* folder, const char* extension,
                                                         const std::u16string& start = u"") {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SourceFolder() / folder)) {
        if (entry.path().extension() == extension && entry.path().filename().u16string().starts_with(start)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// lang/<file name>.lng of every row, sorted.
inline std::vector<std::filesystem::path> ShippedLanguageFiles() {
    std::vector<std::filesystem::path> files;
    for (const ShippedLanguage& row : ShippedLanguages()) {
        files.push_back(SourceFolder() / "lang" / std::filesystem::path(std::u16string(row.Name) + u".lng"));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// doc/Quorix_*.htm as found in the folder, sorted.
inline std::vector<std::filesystem::path> ShippedHelpPages() {
    return ShippedFilesIn("doc", ".htm", u"Quorix_");
}

// A test name for a file: its stem with ASCII letters and digits kept, other ASCII characters dropped and every
// other character written as "u" and its code unit in hexadecimal ("Espau00F1ol"), since test names take no other
// characters.
inline std::string FileTestName(const std::filesystem::path& file) {
    std::string name;
    for (const char16_t c : file.stem().u16string()) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            name += static_cast<char>(c);
        } else if (c > 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "u%04X", static_cast<unsigned>(c));
            name += hex;
        }
    }
    return name;
}

} // namespace quorix::test
