#pragma once
// Names of the rows of table tests. Each row struct has a `name` that is a valid test name, unique in its table;
// INSTANTIATE_TEST_SUITE_P takes RowName{} as its name generator, so the row's name becomes the case's name.
//
// A failing case shows its row through PrintTo: the one here prints the row's name instead of the bytes of the
// struct. GoogleTest finds it by argument-dependent lookup from the row's own namespace, so the file that defines
// the rows declares `using quorix::test::PrintTo;` in that namespace (a using-directive is not enough: that lookup
// ignores it). It is preferred to GoogleTest's own template, which takes every type, because it is more constrained.
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace quorix::test {

template <typename Row>
concept NamedRow = requires(const Row& row) {
    { row.name } -> std::convertible_to<std::string_view>;
};

struct RowName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

template <NamedRow Row> void PrintTo(const Row& row, std::ostream* os) {
    *os << std::string_view(row.name);
}

} // namespace quorix::test
