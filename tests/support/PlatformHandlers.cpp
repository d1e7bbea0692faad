/*
 * Replaces the platform's message box and exit handlers for tests. Each box is logged and answered
 * with its first button, and a would-be exit becomes a test failure. A listener empties the log as
 * each test starts, so RecordedMessageBoxes returns only the current test's boxes.
 */
#include "tests/support/PlatformHandlers.h"

#include "platform/CheckedCall.h"

#include <gtest/gtest.h>

namespace KelTest {

namespace {

std::vector<PAL::MessageBoxRequest>& Log()
{
    // A function-local static is created on first use, so the handlers and the listener can reach
    // it whenever they first run.
    static std::vector<PAL::MessageBoxRequest> log;
    return log;
}

// Each test sees only its own boxes.
class ClearLogPerTest : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { Log().clear(); }
};

} // namespace

void InstallPlatformHandlers()
{
    PAL::SetMessageBoxHandler([](const PAL::MessageBoxRequest& request) -> std::optional<PAL::MessageBoxButton> {
        Log().push_back(request);
        return request.buttons.front();
    });
    PAL::SetExitHandler([](int exitCode, const std::string& report) {
        ADD_FAILURE() << "the process would end with status " << exitCode << ":\n" << report;
    });
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearLogPerTest);
}

const std::vector<PAL::MessageBoxRequest>& RecordedMessageBoxes()
{
    return Log();
}

} // namespace KelTest
