// Listing the word lists of a folder on Windows.
#include "platform/system/WordListFiles.h"

#include "platform/system/WinText.h"

#include <windows.h>

#include <vector>

namespace quorix {

std::vector<FoundTextFile> ListTextFiles(std::u16string_view folder) {
    std::vector<FoundTextFile> files;
    if (folder.empty()) {
        return files;
    }
    // "*" and the long names checked here: a pattern "*.txt" would also match by the short (8.3) names.
    const std::wstring pattern = ToWide(folder) + L"*";
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return files;
    }
    // Only entries that pass the checks are counted. The loop stops after 64 * 256 = 16384 of
    // them, so a huge folder is not read whole. The kept 256 are then the first by name among
    // those seen.
    std::size_t seen = 0;
    do {
        const std::u16string name = FromWide(found.cFileName);
        // "." and ".." are marked as directories and are dropped here with the other folders.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !HasTextExtension(name)) {
            continue;
        }
        if (++seen > 64 * MaxListedTextFiles) {
            break;
        }
        // The four units of ".txt" are cut from the name. The path is the folder and the name
        // joined directly, since the folder already ends in its separator.
        files.push_back({name.substr(0, name.size() - 4), std::u16string(folder) + name});
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    SortAndLimit(files);
    return files;
}

std::u16string RunningProgramFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (int tries = 0; tries < 6; ++tries) {
        // A result equal to the buffer size means the path was cut short. Each retry makes the
        // buffer four times larger: 260, 1040, 4160 and so on, for six tries at most.
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            const std::u16string path = FromWide(std::wstring_view(buffer.data(), length));
            // Either separator is accepted, and the separator is kept at the end of the folder.
            const std::size_t slash = path.find_last_of(u"\\/");
            return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 4);
    }
    return {};
}

} // namespace quorix
