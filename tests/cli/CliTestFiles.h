#pragma once
// What the tests that run quorix-cli as a process share: its output as lines, and files written for one test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace quorix::test {

// The output's lines, without their line feeds; the output must end with one.
inline std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = out.find('\n'); end != std::string::npos; end = out.find('\n', start)) {
        lines.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(start, out.size()) << "the output does not end with a line feed";
    return lines;
}

// A file written for one test and removed at its end; empty content writes no file. Its path takes the place of
// the placeholder in the arguments With gives.
class TestFile {
public:
    TestFile(const std::string& content, const std::string& extension, std::string placeholder)
        : placeholder_(std::move(placeholder)) {
        if (content.empty()) {
            return;
        }
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        std::replace(name.begin(), name.end(), '/', '-'); // parameterised tests: "Rows/Case/Row"
        path_ = std::filesystem::temp_directory_path() / ("quorix-cli-" + name + extension);
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TestFile() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove(path_, ignored);
        }
    }
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    // args with the placeholder replaced by this file's path, in UTF-8.
    std::vector<std::string> With(std::vector<std::string> args) const {
        for (std::string& a : args) {
            if (a == placeholder_) {
                const std::u8string utf8 = path_.u8string();
                a.assign(utf8.begin(), utf8.end());
            }
        }
        return args;
    }

private:
    std::string placeholder_;
    std::filesystem::path path_;
};

} // namespace quorix::test
