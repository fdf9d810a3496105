#pragma once
// The language files and help pages that ship, found in the source tree: lang/*.lng and doc/Quorix_*.htm. Tests
// loop over what they find, so a file added later is checked without a change to the tests.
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

inline std::vector<std::filesystem::path> ShippedLanguageFiles() {
    return ShippedFilesIn("lang", ".lng");
}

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
