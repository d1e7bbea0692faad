// The pointer as an X server moves it. A warp through the server, like input
// injected with XTEST (remote desktops, test drivers), sends the window its
// motion events but no raw device event. CTest runs this suite under Xvfb
// with SDL's X11 driver; elsewhere it is skipped.
#include "platform/InputSource.h"
#include "platform/MessagePump.h"
#include "platform/Mouse.h"
#include "platform/Window.h"
#include "tests/support/WaitUntil.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

class InputX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        if (!requested || std::strcmp(requested, "x11") != 0)
            GTEST_SKIP() << "runs under Xvfb only";
        ASSERT_NE(window_.GetHandle(), nullptr) << SDL_GetError();
        window_.SetVisible(true);
        Input::SetInputSource(nullptr);
        mouse_ = Input::CreateMouse();
        mouse_->SetWindow(&window_);
    }

    // One frame's input: the pump, then the mouse's update.
    void Frame()
    {
        PAL::PumpMessages();
        mouse_->Update();
    }

    // Client pixels from the bottom left of a screen point.
    std::pair<int, int> ClientPoint(int x, int y) const
    {
        int left = 0;
        int top = 0;
        window_.GetPosition(&left, &top);
        return {x - left, 599 - (y - top)};
    }

    std::pair<int, int> Reported() const
    {
        int x = -1;
        int y = -1;
        mouse_->GetPosition(&x, &y);
        return {x, y};
    }

    PAL::Window window_{800, 600};
    Core::SmartPointer<Input::Mouse> mouse_;
};

TEST_F(InputX11, APointerMovedByTheServerIsSeenAtTheNextFrame)
{
    SDL_WarpMouseGlobal(100, 100);
    // Until the window has the pointer and the mouse's first wait is over.
    ASSERT_TRUE(KelTest::WaitUntil([&] {
        Frame();
        return mouse_->IsInWindow() && Reported() == ClientPoint(100, 100);
    })) << Reported().first << ", " << Reported().second;
    Frame();

    for (const auto& [x, y] : {std::pair{300, 200}, std::pair{640, 420}, std::pair{10, 590}}) {
        SDL_WarpMouseGlobal(x, y);
        Frame();
        EXPECT_EQ(Reported(), ClientPoint(x, y)) << x << ", " << y;
        EXPECT_TRUE(mouse_->IsMoved());
    }
}

} // namespace
