#pragma once

#include "platform/Window.h"
#include "renderer/OGLRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

// The rendering tests' shared set-up: one hidden window with a windowed
// renderer (no VSync) per test process, built on first use on the platform
// layer's video driver and torn down after the last test.
namespace KelTest {

// The shared window's client size.
constexpr int kGLWindowSide = 64;

// Built on first use: the core started, an adapter holder, a hidden
// kGLWindowSide square window and a renderer on it.
Renderer::OGLRenderer& GLRenderer();
PAL::Window& GLWindow();

// Tears the shared objects down now, for tests that build their own adapter
// or renderer (one renderer per process); the next use builds them again.
void ReleaseGL();

// Base of rendering tests: before each test the matrices are identity, the
// viewport covers the window and the colour buffer is black.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;

    static Renderer::OGLRenderer& Renderer() { return GLRenderer(); }
};

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

std::ostream& operator<<(std::ostream& out, const Rgb& rgb);

// The colours the drawing tests fill with and look for.
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kGreen{0, 255, 0};
inline constexpr Rgb kBlue{0, 0, 255};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// One pixel of the back buffer (window coordinates, origin bottom left). Read
// before Present: after a swap the back buffer's content is undefined.
Rgb ReadPixelRGB(int x, int y);

// The back buffer's lower-left width x height pixels as a picture file holds
// them: rows top to bottom, RGBA, alpha 255 (what is seen). Read before
// Present, as ReadPixelRGB.
std::vector<std::uint8_t> ReadFrameRGBA(int width, int height);

// Within 2 per channel. Alpha is left out: it blends into the destination's
// alpha too, so it says little about what is seen.
::testing::AssertionResult RgbNear(const char* actualText, const char* expectedText, const Rgb& actual,
                                   const Rgb& expected);

} // namespace KelTest

#define EXPECT_RGB_NEAR(actual, expected) EXPECT_PRED_FORMAT2(::KelTest::RgbNear, actual, expected)
