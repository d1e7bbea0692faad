/*
 * Checks PAL::Window against what SDL reports for its handle. It covers a hidden OpenGL window at
 * creation, title, visibility and client size, and Minimize and Restore counts kept even without a
 * native window. Destory releases the handle and any current GL context and may be called twice,
 * after which Recreate fails. Recreate on a live window makes a new SDL window with title, size
 * and flags kept. SetPixelFormat recreates the window only for changed GL attributes, and
 * PAL::CentredClientOrigin is checked as a pure function.
 */
#include "platform/Window.h"

#include "platform/SdlUser.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The client size SDL reports.
std::pair<int, int> SizeOf(const PAL::Window& window)
{
    int width = 0;
    int height = 0;
    // The client size as SDL reports it, without any frame.
    SDL_GetWindowSize(window.GetHandle(), &width, &height);
    return {width, height};
}

Uint32 FlagsOf(const PAL::Window& window)
{
    return SDL_GetWindowFlags(window.GetHandle());
}

TEST(WindowPlacement, CentresInTheWorkAreaWhenItFits)
{
    // Worked: (1920 - 800) / 2 = 560 and (1040 - 600) / 2 = 220. A client of 801x601 gives 1119 /
    // 2 = 559 and 439 / 2 = 219 by integer division, and a work area at (100, 30) shifts 560, 220
    // to (660, 250). A client as wide or as tall as the work area gets (0, 0) for both
    // coordinates, as does an empty work area.
    const struct
    {
        int width;
        int height;
        PAL::ScreenRect workArea;
        int x;
        int y;
    } cases[] = {
        {800, 600, {0, 0, 1920, 1040}, 560, 220},
        {1920, 600, {0, 0, 1920, 1040}, 0, 0},
        {800, 1040, {0, 0, 1920, 1040}, 0, 0},
        {801, 601, {0, 0, 1920, 1040}, 559, 219},
        {800, 600, {100, 30, 1920, 1040}, 660, 250},
        {800, 600, {0, 0, 0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        const PAL::ScreenPoint origin = PAL::CentredClientOrigin(c.width, c.height, c.workArea);
        EXPECT_EQ(origin.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(origin.y, c.y) << c.width << "x" << c.height;
    }
}

TEST(Window, StartsHiddenAndTakesTitleVisibilityAndSize)
{
    PAL::Window window(800, 600);
    ASSERT_NE(window.GetHandle(), nullptr);
    // The device context is the SDL window handle itself.
    EXPECT_EQ(window.GetDeviceContext(), window.GetHandle());
    EXPECT_TRUE(FlagsOf(window) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(FlagsOf(window) & SDL_WINDOW_OPENGL);
    EXPECT_EQ(SizeOf(window), std::make_pair(800, 600));
    EXPECT_EQ(window.GetTitle(), "");
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_EQ(window.GetGLAttributes(), PAL::GLAttributes{});

    window.SetVisible(true);
    EXPECT_TRUE(FlagsOf(window) & SDL_WINDOW_SHOWN);
    window.SetTitle("Dunehop");
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Dunehop");
    EXPECT_EQ(window.GetTitle(), "Dunehop");
    window.SetClientSize(640, 480);
    EXPECT_EQ(SizeOf(window), std::make_pair(640, 480));
    window.SetVisible(false);
    EXPECT_TRUE(FlagsOf(window) & SDL_WINDOW_HIDDEN);
}

TEST(Window, MinimizeAndRestoreAreCountedWithOrWithoutANativeWindow)
{
    PAL::Window window(64, 64);
    window.SetVisible(true);
    window.Minimize();
    window.Restore();
    window.Restore();
    // Minimize is counted once and each Restore separately, repeated ones included.
    EXPECT_EQ(window.GetMinimizeCount(), 1);
    EXPECT_EQ(window.GetRestoreCount(), 2);
    EXPECT_TRUE(FlagsOf(window) & SDL_WINDOW_SHOWN);

    window.Destory();
    // After Destory there is no native window, yet the calls are still counted.
    window.Minimize();
    window.Restore();
    EXPECT_EQ(window.GetMinimizeCount(), 2);
    EXPECT_EQ(window.GetRestoreCount(), 3);
}

TEST(Window, DestoryIsHarmlessTwiceAndReleasesTheCurrentContext)
{
    // Keeps SDL up after the window goes, so the context can still be deleted.
    PAL::SdlUser sdl;
    PAL::Window window(64, 64);
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_TRUE(window.SetPixelFormat(7, window.GetGLAttributes()));
    SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_GetCurrentContext(), context);

    // Destory leaves no current context or window in SDL, and the pixel format reads 0 again.
    window.Destory();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetPixelFormat(), 0);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), nullptr);
    window.Destory();
    // With no handle left, Recreate has nothing to rebuild and fails.
    EXPECT_FALSE(window.Recreate());
    // The test made the context, so it deletes it itself.
    SDL_GL_DeleteContext(context);
}

TEST(Window, RecreateKeepsWhatTheWindowWas)
{
    PAL::Window window(320, 200);
    window.SetTitle("Dunehop");
    window.SetClientSize(300, 180);
    window.SetVisible(true);
    const Uint32 flags = FlagsOf(window);
    const Uint32 oldId = SDL_GetWindowID(window.GetHandle());

    ASSERT_TRUE(window.Recreate());
    const Uint32 newId = SDL_GetWindowID(window.GetHandle());
    // A new SDL window comes with a new id, and the id map must follow it.
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(PAL::Window::FromWindowId(newId), &window);
    EXPECT_EQ(PAL::Window::FromWindowId(oldId), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Dunehop");
    EXPECT_EQ(SizeOf(window), std::make_pair(300, 180));
    EXPECT_EQ(FlagsOf(window), flags);
}

// Reads an attribute of the framebuffer of a context made on the window.
int ContextAttribute(PAL::Window& window, SDL_GLattr attribute)
{
    SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
    EXPECT_NE(context, nullptr) << SDL_GetError();
    int value = -1;
    // Returns -1 when no context could be made. The current context is cleared before deletion, so
    // none is left pointing at the deleted one.
    if (context) {
        SDL_GL_GetAttribute(attribute, &value);
        SDL_GL_MakeCurrent(window.GetHandle(), nullptr);
        SDL_GL_DeleteContext(context);
    }
    return value;
}

TEST(Window, SetPixelFormatRecreatesOnlyForOtherAttributes)
{
    PAL::Window window(64, 64);
    const Uint32 id = SDL_GetWindowID(window.GetHandle());
    EXPECT_TRUE(window.SetPixelFormat(2, PAL::GLAttributes{}));
    EXPECT_EQ(window.GetPixelFormat(), 2);
    // With the same attributes as the window's, the pixel format number changes but the SDL window
    // does not.
    EXPECT_EQ(SDL_GetWindowID(window.GetHandle()), id);

    PAL::GLAttributes multisampled;
    multisampled.samples = 4;
    // The driver may refuse multisampling, so either outcome passes; the format number is recorded
    // in both.
    if (window.SetPixelFormat(3, multisampled)) {
        EXPECT_NE(SDL_GetWindowID(window.GetHandle()), id);
        EXPECT_EQ(window.GetGLAttributes().samples, 4);
        EXPECT_EQ(ContextAttribute(window, SDL_GL_MULTISAMPLESAMPLES), 4);
    } else {
        EXPECT_EQ(window.GetGLAttributes().samples, 0);
        EXPECT_EQ(ContextAttribute(window, SDL_GL_MULTISAMPLESAMPLES), 0);
    }
    EXPECT_EQ(window.GetPixelFormat(), 3);
}

TEST(Window, SetPixelFormatFallsBackWhenSamplesAreRefused)
{
    PAL::Window window(64, 64);
    window.SetTitle("kept");
    PAL::GLAttributes tooMany;
    tooMany.samples = 64;
    // A refused sample count makes SetPixelFormat return false, while the window keeps a live
    // handle, default attributes and its title.
    EXPECT_FALSE(window.SetPixelFormat(1, tooMany));
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetGLAttributes(), PAL::GLAttributes{});
    EXPECT_EQ(ContextAttribute(window, SDL_GL_MULTISAMPLESAMPLES), 0);
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "kept");
}

} // namespace
