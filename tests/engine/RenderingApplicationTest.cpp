/*
 * Tests the rendering application's window, renderer settings and input parts, the desired frame
 * rate and the period derived from it, the frame-rate lock, vertical sync and full-screen
 * requests. Most tests use the harness's shared application and put back the rate of 1000 per
 * second that they change. The X11 fixture instead releases the shared application and builds its
 * own 800 x 600 one, and it runs only when SDL_VIDEODRIVER is x11. Window state is read as SDL's
 * flags on the application's window handle, either compared before and after a call or tested one
 * bit at a time.
 */
#include "core/Stopwatch.h"
#include "engine/RenderingApplication.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "tests/engine/EngineHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// The flags SDL keeps for the window behind the application's handle.
Uint32 WindowFlags(Engine::RenderingApplication& application)
{
    return SDL_GetWindowFlags(application.GetWindow()->GetHandle());
}

TEST(RenderingApplication, ShowsAFixedSizeWindowAndHoldsItsParts)
{
    Engine::RenderingApplication& application = KelTest::TestApplication();
    EXPECT_EQ(Engine::Application::GetInstance(), &application);
    EXPECT_EQ(Engine::RenderingApplication::GetInstance(), &application);

    // The shared window must be shown, and its client area must be kTestWindowSide on each side.
    EXPECT_NE(WindowFlags(application) & SDL_WINDOW_SHOWN, 0u);
    int width = 0;
    int height = 0;
    application.GetWindow()->GetClientSize(&width, &height);
    EXPECT_EQ(width, KelTest::kTestWindowSide);
    EXPECT_EQ(height, KelTest::kTestWindowSide);

    // The renderer's settings must mirror the test parameters: no multisampling, windowed,
    // vertical sync off, and the same window object as the application.
    const Renderer::RendererSettings& settings = application.GetRenderer()->GetSettings();
    EXPECT_EQ(settings.width, KelTest::kTestWindowSide);
    EXPECT_EQ(settings.height, KelTest::kTestWindowSide);
    EXPECT_EQ(settings.refreshRate, KelTest::TestApplicationParameters().refreshRate);
    EXPECT_EQ(settings.samples, 0);
    EXPECT_FALSE(settings.fullScreen);
    EXPECT_FALSE(settings.vSync);
    EXPECT_EQ(settings.window, application.GetWindow());

    // The application holds the only reference to each part.
    EXPECT_EQ(application.GetRenderer(), Renderer::GetRenderer().Get());
    EXPECT_EQ(application.GetKeyboard(), Input::GetKeyboard());
    EXPECT_EQ(application.GetMouse(), Input::GetMouse());
    // The temporary returned by Renderer::GetRenderer() is gone by this line, so only the
    // application's own reference is left to count.
    EXPECT_EQ(application.GetRenderer()->GetReferenceCount(), 1);
    EXPECT_EQ(application.GetKeyboard()->GetReferenceCount(), 1);
    EXPECT_EQ(application.GetMouse()->GetReferenceCount(), 1);
    EXPECT_EQ(application.GetMouse()->GetWindow(), application.GetWindow());
}

TEST(RenderingApplication, DesiredFrameRateSetsThePeriod)
{
    Engine::RenderingApplication& application = KelTest::TestApplication();
    const double measured = application.GetCurrentFrameRate();
    // The period is in milliseconds: 1000 / 50 = 20.
    application.SetDesiredFrameRate(50.0);
    EXPECT_DOUBLE_EQ(application.GetFramePeriod(), 20.0);
    EXPECT_DOUBLE_EQ(application.GetDesiredFrameRate(), 50.0);
    // Setting a desired rate leaves the measured rate as it was.
    EXPECT_EQ(application.GetCurrentFrameRate(), measured);

    // A rate of 0 or less, or one that is no finite number or whose period
    // is none, would make the lock wait for ever or never.
    const double infinity = std::numeric_limits<double>::infinity();
    // denorm_min is positive and finite, but 1000 / denorm_min overflows to infinity, so it has no
    // usable period.
    for (double rate : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), infinity, -infinity,
                        std::numeric_limits<double>::denorm_min()}) {
        // Each rejected rate must keep the last accepted one, 50, together with its 20 ms period.
        application.SetDesiredFrameRate(rate);
        EXPECT_DOUBLE_EQ(application.GetDesiredFrameRate(), 50.0) << rate;
        EXPECT_DOUBLE_EQ(application.GetFramePeriod(), 20.0) << rate;
    }
    // Puts back the rate that the other tests on the shared application also leave behind.
    application.SetDesiredFrameRate(1000.0);
}

TEST(RenderingApplication, LockedFrameLastsAtLeastThePeriod)
{
    Engine::RenderingApplication& application = KelTest::TestApplication();
    // At 60 per second the period is 1000 / 60, about 16.67 ms, so after about 5 ms of work
    // EndFrame must wait out the remaining 11.67 ms or so.
    application.SetDesiredFrameRate(60.0);
    application.LockFrameRate(true);
    EXPECT_TRUE(application.IsFrameRateLocked());

    // Started before BeginFrame, so the elapsed time covers the whole frame, including the lock's
    // wait.
    Core::Stopwatch frame;
    frame.Start();
    application.BeginFrame();
    // The frame's own work: until the frame's clock shows 5 ms.
    while (frame.GetElapsedTime() < 5.0)
        std::this_thread::yield();
    application.EndFrame();
    const double elapsed = frame.GetElapsedTime();
    // Unlocked and reset before the checks, so the shared application leaves this test unlocked at
    // 1000 per second even when a check fails.
    application.LockFrameRate(false);
    application.SetDesiredFrameRate(1000.0);

    // Only this direction: a loaded machine may make the frame longer.
    EXPECT_GE(elapsed, 1000.0 / 60.0);
    // The tolerance covers rounding in a rate computed from a period of exactly 1000 / 60 ms.
    EXPECT_LE(application.GetCurrentFrameRate(), 60.0 + 1e-9);
    EXPECT_GT(application.GetCurrentFrameRate(), 0.0);
}

TEST(RenderingApplication, FullScreenRequestForTheCurrentStateSwitchesNothing)
{
    Engine::RenderingApplication& application = KelTest::TestApplication();
    // Flags and position are taken before asking for the windowed state the window is already in.
    const Uint32 flags = WindowFlags(application);
    int x = 0;
    int y = 0;
    application.GetWindow()->GetPosition(&x, &y);

    application.SetFullScreen(false);
    EXPECT_FALSE(application.IsFullScreen());
    EXPECT_EQ(WindowFlags(application), flags);
    int afterX = 0;
    int afterY = 0;
    application.GetWindow()->GetPosition(&afterX, &afterY);
    EXPECT_EQ(afterX, x);
    EXPECT_EQ(afterY, y);
}

TEST(RenderingApplication, VSyncGoesToTheRenderer)
{
    Engine::RenderingApplication& application = KelTest::TestApplication();
    application.SetVSync(true);
    EXPECT_TRUE(application.IsVSync());
    EXPECT_TRUE(application.GetRenderer()->GetSettings().vSync);
    application.SetVSync(false);
    EXPECT_FALSE(application.IsVSync());
}

// False when the variable is unset; otherwise true only on an exact, case-sensitive match.
bool DriverIs(const char* name)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, name) == 0;
}

// Full screen for real, under Xvfb's single 800 x 600 mode.
class X11RenderingApplication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!DriverIs("x11"))
            GTEST_SKIP() << "runs under Xvfb only";
        // The test then builds its own application, so only one renderer exists at a time.
        KelTest::ReleaseTestApplication();
    }

    static Engine::ApplicationParameters FullScreen800x600()
    {
        Engine::ApplicationParameters parameters;
        parameters.width = 800;
        parameters.height = 600;
        parameters.fullScreen = true;
        parameters.verticalSync = false;
        return parameters;
    }

    static bool WindowIsFullScreen(Engine::RenderingApplication& application)
    {
        // Any full-screen bit in the window's flags counts.
        return (WindowFlags(application) & SDL_WINDOW_FULLSCREEN) != 0;
    }
};

TEST_F(X11RenderingApplication, WindowedStartKeepsTheCaptionAndCannotBeResized)
{
    Engine::ApplicationParameters parameters = FullScreen800x600();
    // The same size, but windowed.
    parameters.fullScreen = false;
    Core::SmartPointer<Engine::RenderingApplication> application(new Engine::RenderingApplication(parameters));
    const Uint32 flags = WindowFlags(*application);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    // A windowed start must leave the window fixed in size and with its caption: neither the
    // resizable nor the borderless bit is set.
    EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_BORDERLESS, 0u);
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_FALSE(application->IsFullScreen());
}

TEST_F(X11RenderingApplication, StartsFullScreenAndTogglesEveryTime)
{
    Core::SmartPointer<Engine::RenderingApplication> application(
        new Engine::RenderingApplication(FullScreen800x600()));
    EXPECT_TRUE(application->IsFullScreen());
    EXPECT_TRUE(WindowIsFullScreen(*application));
    // A full-screen start also makes the window borderless.
    EXPECT_NE(WindowFlags(*application) & SDL_WINDOW_BORDERLESS, 0u);

    // Three toggles starting from full screen give windowed, full screen, windowed; both the
    // application's state and SDL's flag are checked after each one.
    for (bool expected : {false, true, false}) {
        application->ToggleFullScreen();
        EXPECT_EQ(application->IsFullScreen(), expected);
        EXPECT_EQ(WindowIsFullScreen(*application), expected);
    }
}

TEST_F(X11RenderingApplication, SetFullScreenTwiceSwitchesOnce)
{
    Engine::ApplicationParameters parameters = FullScreen800x600();
    parameters.fullScreen = false;
    Core::SmartPointer<Engine::RenderingApplication> application(new Engine::RenderingApplication(parameters));
    ASSERT_FALSE(application->IsFullScreen());

    application->SetFullScreen(true);
    EXPECT_TRUE(application->IsFullScreen());
    EXPECT_TRUE(WindowIsFullScreen(*application));
    // A second switch would take the window back.
    application->SetFullScreen(true);
    EXPECT_TRUE(application->IsFullScreen());
    EXPECT_TRUE(WindowIsFullScreen(*application));
}

} // namespace
