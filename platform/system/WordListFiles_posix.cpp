// Listing the word lists of a folder with POSIX calls (native builds).
#include "platform/system/WordListFiles.h"

#include "platform/portable/Utf8.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace quorix {

std::vector<FoundTextFile> ListTextFiles(std::u16string_view folder) {
    std::vector<FoundTextFile> files;
    const std::string where = Utf16ToUtf8(folder);
    DIR* directory = ::opendir(where.c_str());
    if (directory == nullptr) {
        return files;
    }
    // More names than are kept are looked at, so that the first names in order are the ones kept.
    std::size_t seen = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::u16string name = Utf8ToUtf16(entry->d_name);
        struct stat info {};
        if (!HasTextExtension(name) || ::stat((where + entry->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        if (++seen > 64 * MaxListedTextFiles) {
            break;
        }
        files.push_back({name.substr(0, name.size() - 4), std::u16string(folder) + name});
    }
    ::closedir(directory);
    SortAndLimit(files);
    return files;
}

std::u16string RunningProgramFolder() {
    std::array<char, 4096> buffer{};
    const ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (size <= 0 || static_cast<std::size_t>(size) >= buffer.size() - 1) {
        return {};
    }
    const std::string path(buffer.data(), static_cast<std::size_t>(size));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::u16string() : Utf8ToUtf16(path.substr(0, slash + 1));
}

} // namespace quorix
