/*
 * Drives PAL::PumpMessages with window-close events pushed straight into SDL's queue, and with
 * quits from PAL::PostQuit or a raw SDL_QUIT. It checks what each pump returns and how often the
 * window's close hook runs. The fixture's hook counts its calls and answers with cancelClose_, so
 * each test picks whether a close is cancelled. The cases expect a pump to return false only for
 * the pass that takes a quit, to stop there, and to leave later events for the next pump.
 */
#include "platform/MessagePump.h"

#include "platform/SdlUser.h"
#include "platform/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Addresses the event by the SDL window id, so the pump can route it to this PAL::Window. The
// ASSERT only returns from this helper.
void PushClose(const PAL::Window& window)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window.GetHandle());
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

bool HasQueuedClose()
{
    SDL_Event events[32];
    // SDL_PEEKEVENT copies up to 32 window events without removing them, so the next pump still
    // sees them.
    const int count = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE)
            return true;
    }
    return false;
}

class MessagePump : public ::testing::Test
{
protected:
    MessagePump()
    {
        window_.SetOnClose([this](PAL::Window* window, bool* cancel) {
            EXPECT_EQ(window, &window_);
            ++closeCalls_;
            *cancel = cancelClose_;
        });
    }

    // Takes what a test left queued, so no quit request outlives it.
    void TearDown() override
    {
        // Stops at the first pump that returns true, bounded at ten passes.
        for (int i = 0; i < 10 && !PAL::PumpMessages(); ++i) {
        }
    }

    PAL::Window window_{64, 64};
    int closeCalls_ = 0;
    // Starts true, so every close is cancelled unless a test clears the flag.
    bool cancelClose_ = true;
};

TEST_F(MessagePump, CloseGoesToTheHookWhichMayCancelIt)
{
    PushClose(window_);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(closeCalls_, 1);

    // A quit posted while pumping is seen by the next pump, which ends the
    // main loop after the current pass.
    cancelClose_ = false;
    PushClose(window_);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(closeCalls_, 2);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(MessagePump, StopsAtQuitAndLeavesTheRestQueued)
{
    PushClose(window_);
    PAL::PostQuit();
    PushClose(window_);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(closeCalls_, 1);
    EXPECT_TRUE(HasQueuedClose());

    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(closeCalls_, 2);
}

TEST_F(MessagePump, ClosingWithoutHookQuits)
{
    window_.SetOnClose(nullptr);
    PushClose(window_);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_FALSE(PAL::PumpMessages());
}

TEST(MessagePumpWithoutWindow, QuitsOnPostQuitAndOnSdlQuit)
{
    // The cases expect IsRunning to be true only while the quit from PostQuit is still queued.
    EXPECT_FALSE(PAL::SdlUser::IsRunning());
    EXPECT_TRUE(PAL::PumpMessages());
    PAL::PostQuit();
    EXPECT_TRUE(PAL::SdlUser::IsRunning());
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_FALSE(PAL::SdlUser::IsRunning());
    EXPECT_TRUE(PAL::PumpMessages());

    PAL::SdlUser sdl;
    ASSERT_TRUE(sdl.IsStarted());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

} // namespace
