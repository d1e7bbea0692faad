// Style and placement need a real window system; CTest runs this suite under
// Xvfb with SDL's X11 driver (800x600 screen). Elsewhere it is skipped.
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class WindowX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        if (!requested || std::strcmp(requested, "x11") != 0)
            GTEST_SKIP() << "runs under Xvfb only";
        ASSERT_NE(window_.GetHandle(), nullptr) << SDL_GetError();
        ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    }

    Uint32 Flags() const { return SDL_GetWindowFlags(window_.GetHandle()); }

    std::pair<int, int> Size() const
    {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_.GetHandle(), &width, &height);
        return {width, height};
    }

    std::pair<int, int> Position() const
    {
        int x = -1;
        int y = -1;
        window_.GetPosition(&x, &y);
        return {x, y};
    }

    PAL::Window window_{800, 600};
};

TEST_F(WindowX11, FillsTheScreenFromItsOrigin)
{
    EXPECT_EQ(Position(), std::make_pair(0, 0));
}

TEST_F(WindowX11, BorderSwitchesCaptionAndSizingFrameKeepingTheClientSize)
{
    EXPECT_FALSE(Flags() & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(Flags() & SDL_WINDOW_RESIZABLE);

    window_.SetBorder(false);
    EXPECT_TRUE(Flags() & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(Flags() & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(Size(), std::make_pair(800, 600));

    window_.SetSizable(false);
    window_.SetBorder(true);
    EXPECT_FALSE(Flags() & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(Flags() & SDL_WINDOW_RESIZABLE);
    window_.SetSizable(true);
    EXPECT_TRUE(Flags() & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(Size(), std::make_pair(800, 600));

    // A recreated window comes back with the styles it had.
    window_.SetBorder(false);
    ASSERT_TRUE(window_.Recreate());
    EXPECT_TRUE(Flags() & SDL_WINDOW_BORDERLESS);
    EXPECT_FALSE(Flags() & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowX11, PositionRoundTripsTheClientOrigin)
{
    window_.SetClientSize(320, 240);
    window_.SetPosition(100, 50);
    EXPECT_EQ(Position(), std::make_pair(100, 50));
    window_.SetVisible(true);
    window_.SetPosition(120, 70);
    EXPECT_EQ(Position(), std::make_pair(120, 70));
    ASSERT_TRUE(window_.Recreate());
    EXPECT_EQ(Position(), std::make_pair(120, 70));
}

} // namespace
