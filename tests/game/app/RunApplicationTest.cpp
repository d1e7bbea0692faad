/*
 * Runs the whole game through Engine::RunApplication with scripted input that presses F4 on the
 * fifth keyboard poll. The test then checks that the run returns 0, leaves Core's use count as it
 * found it, and leaves no game behind. Afterwards it puts back the process-wide values it touched:
 * the executable directory, the object id counter and the camera's state. A second test drives
 * RunGame with a creator that throws, and checks the single error line, the status of 1 and the
 * command line built from argv.
 */
#include "core/Core.h"
#include "engine/RunApplication.h"
#include "framework/Camera.h"
#include "framework/GameObject.h"
#include "game/app/CreateGame.h"
#include "game/app/RegisterAllClasses.h"
#include "game/app/RunGame.h"
#include "game/common/DunehopClass.h"
#include "platform/EngineKeyTable.h"
#include "platform/FileSystem.h"
#include "tests/support/ProcessWideValues.h"
#include "tests/support/ScriptedInputSource.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// F4 goes down at the given poll of the keyboard, one poll a frame.
class F4AtPoll : public Input::ScriptedInputSource
{
public:
    explicit F4AtPoll(int poll)
        : poll_(poll)
    {
    }

    void GetKeyState(Input::KeyState& state) override
    {
        // Each call counts one poll. With poll_ 5 the key goes down on the fifth call and is set
        // down again on every later one, so it stays held.
        if (++polls_ >= poll_)
            SetEngineKey(Input::EngineKey::kF4, true);
        ScriptedInputSource::GetKeyState(state);
    }

private:
    int poll_;
    int polls_ = 0;
};

TEST(RunApplication, TheGameRunsUntilF4AndLeavesTheCoreAsItWas)
{
    const KelTest::ProcessWideValues values;
    const std::uint32_t objectIds = Kelvane::GameObject::GetObjectIdCounter();
    const KelTest::TemporaryFolder folder;
    PAL::SetExecutableDirectory(folder.Path().c_str());
    F4AtPoll input(5);
    input.SetClientArea({0, 0, 800, 600});
    input.Install();
    RegisterAllClasses();
    // Read after RegisterAllClasses, so the comparison after the run measures only what the run
    // itself takes and gives back.
    const int useCount = Core::GetUseCount();

    EXPECT_EQ(Engine::RunApplication("", CreateGame), 0);

    EXPECT_EQ(Core::GetUseCount(), useCount);
    EXPECT_EQ(GetGame(), nullptr);
    PAL::SetExecutableDirectory(nullptr);
    // Restored here, after the run, because the run changes them and later tests in the same
    // process read them.
    values.Restore();
    Kelvane::GameObject::SetObjectIdCounter(objectIds);
    Kelvane::Camera::ResetProcessWideState();
}

std::string commandLineSeen;

Core::SmartPointer<Engine::Application> FailingCreator(const char* commandLine)
{
    // Kept in a global so the test can see the command line RunGame builds from argv after the
    // program name.
    commandLineSeen = commandLine;
    throw std::runtime_error("bad allocation");
}

TEST(RunGame, AnExceptionEndsTheRunWithOneLineAndStatusOne)
{
    const int useCount = Core::GetUseCount();
    const char* const argv[] = {"dunehop", "two", "words"};
    std::ostringstream errors;
    EXPECT_EQ(RunGame(3, argv, FailingCreator, errors), 1);
    // The line is argv[0], a colon and the exception's message: "dunehop" and "bad allocation"
    // give "dunehop: bad allocation".
    EXPECT_EQ(errors.str(), "dunehop: bad allocation\n");
    // The two words after the program name, joined by one space.
    EXPECT_EQ(commandLineSeen, "two words");
    EXPECT_EQ(Core::GetUseCount(), useCount);
}

} // namespace
