// Test names for tables of cases: each case's label with everything but
// letters and digits turned into '_' ("name not UTF-8" -> name_not_UTF_8).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vantelo::skinengine::test {

struct CaseLabelName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string n;
        for (const char* p = info.param.label; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    }
};

}  // namespace vantelo::skinengine::test
