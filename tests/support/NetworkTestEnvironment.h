#pragma once

#include <gtest/gtest.h>

namespace KelTest {

// Registered in every test binary that links the network layer: before the
// first test it points the local address and the broadcast destination at
// 127.0.0.1 and turns on the loopback-only guard, so a test that forgets
// can reach nothing beyond this machine.
class NetworkTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
};

} // namespace KelTest
