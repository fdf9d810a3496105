#pragma once
// Names of the rows of table tests. Each row struct has a `name` that is a valid test name, unique in its table;
// INSTANTIATE_TEST_SUITE_P takes RowName{} as its name generator, so the row's name becomes the case's name.
#include <gtest/gtest.h>

#include <string>

namespace quorix::test {

struct RowName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

} // namespace quorix::test
