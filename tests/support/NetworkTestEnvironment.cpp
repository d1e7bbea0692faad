/*
 * Registers a global GoogleTest environment during static initialisation. Its SetUp points all
 * network traffic at loopback before the first test runs.
 */
#include "tests/support/NetworkTestEnvironment.h"

#include "network/TrafficSettings.h"

namespace KelTest {

void NetworkTestEnvironment::SetUp()
{
    Network::TrafficSettings settings;
    settings.localAddress = "127.0.0.1";
    settings.broadcastDestination = "127.0.0.1";
    settings.loopbackOnly = true;
    // The settings are set once for the whole test run, not per test.
    Network::SetTrafficSettings(settings);
}

namespace {

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new NetworkTestEnvironment);

} // namespace

} // namespace KelTest
