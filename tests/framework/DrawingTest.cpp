/*
 * Tests that the framework draws sprites, lines and circles into the 800 x 600 test viewport by
 * reading pixels back after a frame. Each test adds objects to the scene's content layer and runs
 * Frame, or Draw alone to skip ticking. It then compares pixels using the world-to-pixel rule,
 * where world (x, y) lands on pixel (400 + x, 300 + y). Smoothed lines and circle outlines are
 * checked with BrightestAround rather than exact colours, because their edges spread over
 * neighbouring pixels.
 */
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "framework/Circle.h"
#include "framework/Line.h"
#include "framework/Sprite.h"
#include "tests/framework/DrawingScene.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using Core::SmartPointer;
using FrameworkTesting::kBlue;
using FrameworkTesting::kRed;
using KelTest::ReadPixelRGB;
using KelTest::Rgb;

using Drawing = FrameworkTesting::DrawingTest;

// Lines are smoothed: the brightest channel of the pixel and its neighbours.
int BrightestAround(int x, int y)
{
    // Starting at zero means a 3 x 3 block that is all black gives 0; each of the nine reads keeps
    // the largest of any channel seen so far.
    int brightest = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Rgb pixel = ReadPixelRGB(x + dx, y + dy);
            brightest = std::max({brightest, pixel.r, pixel.g, pixel.b});
        }
    }
    return brightest;
}

TEST_F(Drawing, SpriteShowsWhereItStands)
{
    // The 64 x 64 quad centred at world (100, 50) spans about 32 pixels each way around pixel
    // (500, 350), so (469, 319) sits just inside its lower-left corner. (533, 350) lies just past
    // its right edge and shows the blue clear colour.
    const SmartPointer<Kelvane::Sprite> sprite = MakeSprite(WriteSolidImage("red.png", 64, 64, kRed));
    sprite->SetPosition({100.0f, 50.0f});
    Scene().contentLayer->AddGameObject(sprite.Get());
    Scene().Frame();
    EXPECT_RGB_NEAR(ReadPixelRGB(500, 350), kRed);
    EXPECT_RGB_NEAR(ReadPixelRGB(469, 319), kRed);
    EXPECT_RGB_NEAR(ReadPixelRGB(300, 350), kBlue);
    EXPECT_RGB_NEAR(ReadPixelRGB(533, 350), kBlue);
}

TEST_F(Drawing, FlippedSpriteShowsItsPictureMirrored)
{
    // Red grows from the left edge to the right one.
    std::vector<std::uint8_t> rgba;
    // Each row's red channel is x * 4, so column 4 holds 16 and column 59 holds 236.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 4), 0, 0, 255});
    }
    const SmartPointer<Kelvane::Sprite> sprite = MakeSprite(WriteImage("gradient.png", 64, 64, rgba));
    Scene().contentLayer->AddGameObject(sprite.Get());
    // Pixels 4 in from the quad's left and right edges.
    const int left = 400 - 32 + 4;
    // The quad's left edge is pixel 368, so left = 372 reads column 4 (16) and right = 427 reads
    // column 59 (236).
    const int right = 400 + 32 - 5;
    Scene().Frame();
    EXPECT_RGB_NEAR(ReadPixelRGB(left, 300), (Rgb{16, 0, 0}));
    EXPECT_RGB_NEAR(ReadPixelRGB(right, 300), (Rgb{236, 0, 0}));
    sprite->SetFlipHorizontal(true);
    Scene().Frame();
    // Flipping swaps the columns, so the left pixel now shows column 59's red.
    EXPECT_RGB_NEAR(ReadPixelRGB(left, 300), (Rgb{236, 0, 0}));
    EXPECT_RGB_NEAR(ReadPixelRGB(right, 300), (Rgb{16, 0, 0}));
}

TEST_F(Drawing, LookShowsAfterTheNextTick)
{
    const SmartPointer<Kelvane::Sprite> sprite = MakeSprite(WriteSolidImage("red.png", 64, 64, kRed));
    const SmartPointer<Kelvane::Line> line = new Kelvane::Line({-200.0f, 100.5f}, {200.0f, 100.5f});
    Scene().contentLayer->AddGameObject(sprite.Get());
    Scene().contentLayer->AddGameObject(line.Get());
    Scene().Frame();
    sprite->SetOpacity(0.5f);
    line->SetModulationColor({0.0f, 1.0f, 0.0f, 1.0f});
    // Draw updates the scene without ticking objects, so the new opacity and colour are not yet
    // synced and the old look is drawn.
    Scene().Draw();
    EXPECT_RGB_NEAR(ReadPixelRGB(400, 300), kRed);
    // The line at world y 100.5 falls on pixel row 400; unmodulated, it reads near white.
    const Rgb white = ReadPixelRGB(400, 400);
    EXPECT_GT(std::min({white.r, white.g, white.b}), 100) << white;

    Scene().Frame();
    // Half-opaque red over the blue clear colour blends to about (128, 0, 128).
    EXPECT_RGB_NEAR(ReadPixelRGB(400, 300), (Rgb{128, 0, 128}));
    const Rgb green = ReadPixelRGB(400, 400);
    EXPECT_GT(green.g, 100) << green;
    EXPECT_LT(green.r, 20) << green;
}

TEST_F(Drawing, LinesAndCirclesReadBackAreDrawn)
{
    // A white line through the middle row of the window.
    const SmartPointer<Kelvane::Line> line = new Kelvane::Line({-200.0f, 0.5f}, {200.0f, 0.5f});
    const SmartPointer<Kelvane::Circle> circle = new Kelvane::Circle(50.0f);
    circle->SetPosition({-150.0f, 100.0f});
    // Both objects are written and read back in the same order; the checks below confirm that
    // reading rebuilds each render object under its own node.
    Core::MemoryFile written;
    written.WriteObject(line.Get());
    written.WriteObject(circle.Get());
    const auto& buffer = written.GetBuffer();
    Core::MemoryFile file(buffer.GetData(), buffer.GetSize());
    const SmartPointer<Kelvane::Line> readLine = file.ReadObjectAs<Kelvane::Line>();
    const SmartPointer<Kelvane::Circle> readCircle = file.ReadObjectAs<Kelvane::Circle>();
    ASSERT_FALSE(file.HasFailed());
    ASSERT_NE(readLine.Get(), nullptr);
    ASSERT_NE(readCircle.Get(), nullptr);
    ASSERT_NE(readLine->GetRenderLines(), nullptr);
    ASSERT_NE(readCircle->GetRenderCircle(), nullptr);
    EXPECT_EQ(readLine->GetRenderLines()->GetParent(), readLine->GetNode());
    EXPECT_EQ(readCircle->GetRenderCircle()->GetParent(), readCircle->GetNode());

    Scene().contentLayer->AddGameObject(readLine.Get());
    Scene().contentLayer->AddGameObject(readCircle.Get());
    Scene().Frame();
    // The line at world y 0.5 crosses pixel row 300.
    EXPECT_GT(BrightestAround(400, 300), 100);
    // The circle's rightmost and topmost points, and its empty centre.
    EXPECT_GT(BrightestAround(300, 400), 100);
    // The centre at world (-150, 100) maps to pixel (250, 400), so radius 50 puts the rightmost
    // point at x 300 and the top at y 450.
    EXPECT_GT(BrightestAround(250, 450), 100);
    // Only the outline is drawn, so the centre keeps the clear blue.
    EXPECT_RGB_NEAR(ReadPixelRGB(250, 400), kBlue);
}

} // namespace
