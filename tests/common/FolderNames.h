#pragma once
// The names of the entries of a folder, sorted: what a test of file writing compares to see that nothing was left
// behind (a temporary file) and nothing was lost.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace quorix::test {

inline std::vector<std::string> SortedNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace quorix::test
