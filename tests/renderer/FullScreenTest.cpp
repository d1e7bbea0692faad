// Renderers with settings of their own: full screen and VSync. The X11*
// suites run under Xvfb (800 x 600, one display mode, a swap interval it
// refuses) in a process of their own; the others off screen, where the only
// mode SDL lists has no size.
#include "platform/Window.h"
#include "renderer/AdapterHolder.h"
#include "renderer/OGLRenderer.h"
#include "tests/renderer/FakeDisplayModeSource.h"
#include "tests/support/GLHarness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// True only when SDL_VIDEODRIVER is set and equals name exactly; an unset variable gives false, so
// the driver-bound suites skip.
bool DriverIs(const char* name)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, name) == 0;
}

// An adapter holder, a visible 800 x 600 window and a renderer on it.
class OwnRenderer : public ::testing::Test
{
protected:
    void SetUp() override { KelTest::ReleaseGL(); }

    // Shows the window before the renderer is made and asks for 800 x 600 on it; vSync defaults
    // off, so only tests passing true ask for swap control.
    void Build(bool fullScreen, bool vSync = false)
    {
        window_.SetVisible(true);
        Renderer::RendererSettings settings(800, 600);
        settings.window = &window_;
        settings.fullScreen = fullScreen;
        settings.vSync = vSync;
        renderer_ = Renderer::CreateRenderer(settings);
    }

    // Gives the OGLRenderer-only calls such as ToggleFullScreen and SetVSync; Build must have run
    // so that renderer_ holds a renderer.
    Renderer::OGLRenderer& Device() const { return static_cast<Renderer::OGLRenderer&>(*renderer_); }

    // Reads SDL's own window flags rather than the renderer's settings, so tests can check that
    // the two agree.
    bool WindowIsFullScreen() const
    {
        return (SDL_GetWindowFlags(window_.GetHandle()) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    std::pair<int, int> ClientSize() const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.GetHandle(), &width, &height);
        return {width, height};
    }

    // Starts at -1, -1 so that a position the window never reports differs from every expected
    // one.
    std::pair<int, int> Position() const
    {
        int x = -1;
        int y = -1;
        window_.GetPosition(&x, &y);
        return {x, y};
    }

    // Declared before window_ and renderer_, so it is built first and destroyed last, since
    // members are constructed in declaration order.
    Renderer::AdapterHolder adapterHolder_;
    PAL::Window window_{800, 600};
    Core::SmartPointer<Renderer::IRenderer> renderer_;
};

class X11FullScreen : public OwnRenderer
{
protected:
    // Skips before the base SetUp runs, so a skipped test touches no GL state.
    void SetUp() override
    {
        if (!DriverIs("x11"))
            GTEST_SKIP() << "runs under Xvfb only";
        OwnRenderer::SetUp();
    }
};

TEST_F(X11FullScreen, StartsFullScreenAndTogglesThroughAWindow)
{
    // Full screen is asked for at build; the adapter records the requested mode as 800 x 600,
    // depth 24, refresh 0.
    Build(true);
    EXPECT_TRUE(WindowIsFullScreen());
    EXPECT_TRUE(Device().GetSettings().fullScreen);
    EXPECT_TRUE(adapterHolder_.GetAdapter()->IsFullScreen());
    EXPECT_EQ(adapterHolder_.GetAdapter()->GetRequestedDisplayMode(), (Renderer::DisplayMode{800, 600, 24, 0}));

    // Leaving full screen must bring back the 800 x 600 client size rather than keep the display's
    // size.
    Device().ToggleFullScreen();
    EXPECT_FALSE(WindowIsFullScreen());
    EXPECT_FALSE(Device().GetSettings().fullScreen);
    EXPECT_FALSE(adapterHolder_.GetAdapter()->IsFullScreen());
    EXPECT_EQ(ClientSize(), std::make_pair(800, 600));

    Device().ToggleFullScreen();
    EXPECT_TRUE(WindowIsFullScreen());
    EXPECT_TRUE(Device().GetSettings().fullScreen);
}

TEST_F(X11FullScreen, WindowComesBackWhereItStood)
{
    // Size and position are set before Build, but the settings ask for 800 x 600, which is the
    // size that returns after toggling out.
    window_.SetClientSize(640, 480);
    window_.SetPosition(100, 50);
    Build(false);
    ASSERT_EQ(Position(), std::make_pair(100, 50));

    Device().ToggleFullScreen();
    EXPECT_TRUE(WindowIsFullScreen());
    // Entering full screen moves the window to the origin; leaving it puts back the position saved
    // on entry.
    EXPECT_EQ(Position(), std::make_pair(0, 0));

    Device().ToggleFullScreen();
    EXPECT_FALSE(WindowIsFullScreen());
    EXPECT_EQ(ClientSize(), std::make_pair(800, 600));
    EXPECT_EQ(Position(), std::make_pair(100, 50));
}

// Same x11-only skip as X11FullScreen, under a suite name of its own.
class X11VSync : public X11FullScreen
{
};

// Xvfb refuses the swap interval, so SetVSync records the wish and GetVSync reports it, while swap
// control stays unavailable.
TEST_F(X11VSync, RefusedSwapIntervalIsOnlyRecorded)
{
    Build(false);
    EXPECT_FALSE(Device().IsSwapControlAvailable());
    Device().SetVSync(true);
    EXPECT_TRUE(Device().GetVSync());
    EXPECT_FALSE(Device().IsSwapControlAvailable());
}

class HeadlessFullScreen : public OwnRenderer
{
protected:
    void SetUp() override
    {
        // The offscreen driver's one listed mode has no size, so full screen cannot be entered.
        if (!DriverIs("offscreen"))
            GTEST_SKIP() << "the offscreen driver's mode list";
        OwnRenderer::SetUp();
    }
};

TEST_F(HeadlessFullScreen, NoUsableModeStartsWindowed)
{
    // Full screen is asked for but no usable mode exists, so the renderer falls back to a window
    // and clears the setting.
    Build(true);
    EXPECT_FALSE(Device().GetSettings().fullScreen);
    EXPECT_FALSE(WindowIsFullScreen());
    EXPECT_FALSE(adapterHolder_.GetAdapter()->IsFullScreen());

    // Toggling finds no mode either; only VSync is applied again.
    Device().ToggleFullScreen();
    EXPECT_FALSE(Device().GetSettings().fullScreen);
    EXPECT_FALSE(WindowIsFullScreen());
}

// A display that lists and passes 800 x 600 but refuses to switch to it; it
// is installed before the adapter probes the display.
class FakeDisplay
{
protected:
    // FakeDisplay is a base listed before OwnRenderer, so display_ is built and the fake installed
    // before adapterHolder_ probes the display, and it is destroyed after, putting SDL's source
    // back.
    RendererTest::DisplayModeSourceScope display_{{{800, 600, 24, 60}}};
};

class RefusedSwitch : protected FakeDisplay, public OwnRenderer
{
protected:
    void SetUp() override
    {
        OwnRenderer::SetUp();
        // Set after construction: TestMode still passes 800 x 600, but EnterFullScreen fails.
        display_.Fake().acceptsSwitch = false;
    }
};

TEST_F(RefusedSwitch, LeavesTheWindowAsItWasAndSaysSo)
{
    Build(false);
    window_.SetPosition(100, 50);
    // Flags taken before the attempt; afterwards only the borderless, on-top and shown bits are
    // compared.
    const Uint32 flags = SDL_GetWindowFlags(window_.GetHandle());
    Device().ToggleFullScreen();
    // Exactly one switch is tried, then the renderer stays windowed with position and size
    // untouched.
    EXPECT_EQ(display_.Fake().entered.size(), 1u);
    EXPECT_FALSE(Device().GetSettings().fullScreen);
    EXPECT_FALSE(adapterHolder_.GetAdapter()->IsFullScreen());
    const Uint32 kept = SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN;
    EXPECT_EQ(SDL_GetWindowFlags(window_.GetHandle()) & kept, flags & kept);
    EXPECT_EQ(Position(), std::make_pair(100, 50));
    EXPECT_EQ(ClientSize(), std::make_pair(800, 600));
}

// Off screen, unlike under Xvfb, the driver takes swap interval 1 when VSync is asked for at
// construction.
TEST_F(HeadlessFullScreen, VSyncRequestedAtConstructionReachesTheDriver)
{
    Build(false, true);
    EXPECT_TRUE(Device().IsSwapControlAvailable());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
}

} // namespace
