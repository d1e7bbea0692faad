#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace KelTest {

// What a loader said on stderr is one line naming the file, in double
// quotes, with the reason in it, every path in the file system's form.
inline void ExpectOneLineNaming(const std::string& said, const std::string& file, const std::string& reason)
{
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("\"" + file + "\""), std::string::npos) << said;
    EXPECT_NE(said.find(reason), std::string::npos) << said;
    EXPECT_EQ(said.find('\\'), std::string::npos) << said;
}

} // namespace KelTest
