#pragma once

#include <gtest/gtest.h>

#include <functional>

namespace KelTest {

// Installed by the shared test main. Before the first test it points the
// executable directory at the test binary's folder; after the last test it
// runs the actions handed to AtTearDown, the latest first, so that shared
// objects built on first use go before the process ends.
class TestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

// Runs action when the test run ends.
void AtTearDown(std::function<void()> action);

} // namespace KelTest
