#include "core/Core.h"
#include "engine/RenderingApplication.h"
#include "engine/RunApplication.h"
#include "platform/MessagePump.h"
#include "tests/engine/CountingApplication.h"
#include "tests/engine/EngineHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using KelTest::ApplicationCalls;
using KelTest::CountingApplication;

// The creators are plain functions, as the game's is; they reach the test's
// counters through this.
ApplicationCalls* calls = nullptr;

class RunApplication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Its own application, never the shared one: one renderer at a time.
        KelTest::ReleaseTestApplication();
        calls = &calls_;
        useCount_ = Core::GetUseCount();
    }
    void TearDown() override
    {
        calls = nullptr;
        // A window close posts a second quit request after the one that ended
        // the loop; later loops must not meet it.
        for (int i = 0; i < 4 && !PAL::PumpMessages(); ++i) {
        }
    }

    ApplicationCalls calls_;
    int useCount_ = 0;
};

TEST_F(RunApplication, QuitDuringAnUpdateLetsThatFrameEnd)
{
    const Engine::ApplicationCreator creator = [](const char*) -> Core::SmartPointer<Engine::Application> {
        return new CountingApplication(*calls, 3);
    };
    EXPECT_EQ(Engine::RunApplication("ignored", creator), 0);
    EXPECT_EQ(calls_.beginFrame, 3);
    EXPECT_EQ(calls_.update, 3);
    EXPECT_EQ(calls_.endFrame, 3);
    EXPECT_EQ(calls_.shutdown, 1);
    EXPECT_EQ(calls_.destroyed, 1);
    EXPECT_EQ(Core::GetUseCount(), useCount_);
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
}

TEST_F(RunApplication, CreatorThatThrowsLeavesTheCoreStopped)
{
    const Engine::ApplicationCreator creator = [](const char*) -> Core::SmartPointer<Engine::Application> {
        throw std::runtime_error("no game");
    };
    EXPECT_THROW(Engine::RunApplication("", creator), std::runtime_error);
    EXPECT_EQ(Core::GetUseCount(), useCount_);
}

TEST_F(RunApplication, UpdateThatThrowsReleasesTheApplicationWithoutShutdown)
{
    const Engine::ApplicationCreator creator = [](const char*) -> Core::SmartPointer<Engine::Application> {
        return new CountingApplication(*calls, 0, 2);
    };
    EXPECT_THROW(Engine::RunApplication("", creator), std::runtime_error);
    EXPECT_EQ(calls_.update, 2);
    EXPECT_EQ(calls_.endFrame, 1);
    EXPECT_EQ(calls_.shutdown, 0);
    EXPECT_EQ(calls_.destroyed, 1);
    EXPECT_EQ(Core::GetUseCount(), useCount_);
}

// A rendering application that asks for its window to be closed in its
// first update, as the close button does.
class ClosingApplication : public Engine::RenderingApplication
{
public:
    ClosingApplication()
        : Engine::RenderingApplication(KelTest::TestApplicationParameters())
    {
    }
    ~ClosingApplication() override { ++calls->destroyed; }

    void BeginFrame() override
    {
        ++calls->beginFrame;
        RenderingApplication::BeginFrame();
    }
    void Update() override
    {
        if (++calls->update != 1)
            return;
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        event.window.windowID = SDL_GetWindowID(GetWindow()->GetHandle());
        SDL_PushEvent(&event);
    }
    void EndFrame() override
    {
        ++calls->endFrame;
        RenderingApplication::EndFrame();
    }
    void Shutdown() override { ++calls->shutdown; }
};

TEST_F(RunApplication, WindowCloseEndsTheLoop)
{
    const Engine::ApplicationCreator creator = [](const char*) -> Core::SmartPointer<Engine::Application> {
        return new ClosingApplication();
    };
    EXPECT_EQ(Engine::RunApplication("", creator), 0);
    // The pump that handles the close sees the quit it posts only at its next
    // call, so one more pass runs, whole.
    EXPECT_EQ(calls_.beginFrame, 2);
    EXPECT_EQ(calls_.update, 2);
    EXPECT_EQ(calls_.endFrame, 2);
    EXPECT_EQ(calls_.shutdown, 1);
    EXPECT_EQ(calls_.destroyed, 1);
    EXPECT_EQ(Core::GetUseCount(), useCount_);
    EXPECT_EQ(Engine::RenderingApplication::GetInstance(), nullptr);
}

} // namespace
