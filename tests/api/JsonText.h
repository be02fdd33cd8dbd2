// Small helpers of the api tests: JSON values from text, and the library's
// own compact form of a value (the contract of the records' text forms).
#pragma once

#include "api/RecordModel.h"

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <json/writer.h>
#pragma GCC diagnostic pop

#include <string>

namespace apitest {

inline Json::Value json(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(ptc::record::readJsonText(text, root)) << text;
    return root;
}

// Straight from the library's writer, not through the code under test.
inline std::string libraryCompact(const Json::Value& value) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::FastWriter writer;
    return writer.write(value);
#pragma GCC diagnostic pop
}

}  // namespace apitest
