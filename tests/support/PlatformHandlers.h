#pragma once

#include "platform/MessageBox.h"

#include <vector>

// What the test main installs in place of the platform layer's process-wide
// handlers, so that no test shows a box or ends the test binary.
namespace KelTest {

// Replaces the message-box and exit handlers: boxes are recorded and answered
// with their first button; a failed checked call fails the running test.
void InstallPlatformHandlers();

// Every box asked for since the running test started, in order.
const std::vector<PAL::MessageBoxRequest>& RecordedMessageBoxes();

} // namespace KelTest
