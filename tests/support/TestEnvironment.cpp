/*
 * Keeps the tear-down actions in one list and runs them latest first after the last test.
 */
#include "tests/support/TestEnvironment.h"

#include "platform/FileSystem.h"

#include <string>
#include <vector>

namespace KelTest {

namespace {

std::vector<std::function<void()>>& TearDownActions()
{
    static std::vector<std::function<void()>> actions;
    return actions;
}

} // namespace

void TestEnvironment::SetUp()
{
    PAL::SetExecutableDirectory(std::string(PAL::GetExecutableDirectory()).c_str());
}

void TestEnvironment::TearDown()
{
    std::vector<std::function<void()>>& actions = TearDownActions();
    while (!actions.empty()) {
        // Moved out and popped before it runs, so an action that calls AtTearDown adds one that
        // runs next.
        const std::function<void()> action = std::move(actions.back());
        actions.pop_back();
        action();
    }
}

void AtTearDown(std::function<void()> action)
{
    TearDownActions().push_back(std::move(action));
}

} // namespace KelTest
