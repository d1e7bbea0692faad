// Style, placement and the pointer as the X server moves it need a real
// window system; CTest runs these suites under Xvfb with SDL's X11 driver
// (800x600 screen). Elsewhere they are skipped.
#include "platform/InputSource.h"
#include "platform/MessagePump.h"
#include "platform/Mouse.h"
#include "platform/Window.h"
#include "tests/support/WaitUntil.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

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

// A second X client, through libX11 as SDL itself loads it.
class PointerMover
{
public:
    PointerMover()
    {
        library_ = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!library_)
            return;
        open_ = reinterpret_cast<Open>(dlsym(library_, "XOpenDisplay"));
        close_ = reinterpret_cast<Close>(dlsym(library_, "XCloseDisplay"));
        root_ = reinterpret_cast<Root>(dlsym(library_, "XDefaultRootWindow"));
        warp_ = reinterpret_cast<Warp>(dlsym(library_, "XWarpPointer"));
        sync_ = reinterpret_cast<Sync>(dlsym(library_, "XSync"));
        if (open_ && close_ && root_ && warp_ && sync_)
            display_ = open_(nullptr);
    }
    ~PointerMover()
    {
        if (display_)
            close_(display_);
        if (library_)
            dlclose(library_);
    }
    PointerMover(const PointerMover&) = delete;
    PointerMover& operator=(const PointerMover&) = delete;

    bool IsReady() const { return display_ != nullptr; }
    // To a point of the screen; the server has done it on return.
    void MoveTo(int x, int y)
    {
        warp_(display_, 0, root_(display_), 0, 0, 0, 0, x, y);
        sync_(display_, 0);
    }

private:
    using Open = void* (*)(const char*);
    using Close = int (*)(void*);
    using Root = unsigned long (*)(void*);
    using Warp = int (*)(void*, unsigned long, unsigned long, int, int, unsigned, unsigned, int, int);
    using Sync = int (*)(void*, int);

    void* library_ = nullptr;
    Open open_ = nullptr;
    Close close_ = nullptr;
    Root root_ = nullptr;
    Warp warp_ = nullptr;
    Sync sync_ = nullptr;
    void* display_ = nullptr;
};

// Another client warps the pointer, as xdotool and remote-desktop servers
// do: the window gets its motion events, but no raw device event reaches
// SDL, whose global pointer state then stands still.
class InputX11 : public WindowX11
{
protected:
    void SetUp() override
    {
        WindowX11::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(mover_.IsReady());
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
        const auto [left, top] = Position();
        return {x - left, 599 - (y - top)};
    }

    std::pair<int, int> Reported() const
    {
        int x = -1;
        int y = -1;
        mouse_->GetPosition(&x, &y);
        return {x, y};
    }

    PointerMover mover_;
    Core::SmartPointer<Input::Mouse> mouse_;
};

TEST_F(InputX11, APointerMovedByTheServerIsSeenWithoutAnyButtonEvent)
{
    const std::pair<int, int> points[] = {{100, 100}, {300, 200}, {640, 420}, {10, 590}};
    for (const std::pair<int, int>& point : points) {
        mover_.MoveTo(point.first, point.second);
        // The server has sent the motion; it comes in with a pump.
        const std::pair<int, int> expected = ClientPoint(point.first, point.second);
        EXPECT_TRUE(KelTest::WaitUntil([&] {
            Frame();
            return mouse_->IsInWindow() && Reported() == expected;
        })) << point.first << ", " << point.second << ": reported " << Reported().first << ", " << Reported().second;
    }
}

} // namespace
