/*
 * Tests the canvas rasteriser's shape fills, its blending and its text drawing by drawing into
 * small rasters and probing pixels or counting them. Each test builds its own Raster, draws with
 * one fixed ink and reads pixels back, either by alpha or by exact colour. The expected counts
 * rely on a pixel being covered when its centre lies inside the shape. The text test loads a
 * bundled bold face and checks the box of inked pixels under both fit modes.
 */
#include "tools/canvas/Raster.h"
#include "tools/canvas/TextFace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

// An opaque ink in no way special, so a fully covered pixel compares equal to it exactly, while an
// untouched pixel of a fresh raster keeps alpha 0.
constexpr Canvas::Rgba kInk{200, 100, 50, 255};

// Counts the pixels with any alpha at all, which on a raster that starts clear means the pixels
// some drawing touched.
int CountInk(const Canvas::Raster& raster)
{
    int count = 0;
    for (int y = 0; y < raster.GetHeight(); ++y) {
        for (int x = 0; x < raster.GetWidth(); ++x)
            count += raster.Get(x, y).a != 0 ? 1 : 0;
    }
    return count;
}

TEST(CanvasShapes, RoundedRectangleDiscRingAndStrokeCoverPixelCentres)
{
    Canvas::Raster rounded(20, 10);
    // With radius 4, pixel (0, 0) has its centre at (0.5, 0.5), about 4.95 from the corner
    // circle's centre (4, 4), so it stays clear. Pixel (0, 5) has its centre at y 5.5, which lies
    // on the straight side between 4 and 6, so it is inked.
    rounded.FillRoundedRectangle(0, 0, 20, 10, 4, kInk);
    EXPECT_EQ(rounded.Get(0, 0).a, 0);             // corner cut off
    EXPECT_EQ(rounded.Get(10, 0), kInk);           // straight edge reaches the border
    EXPECT_EQ(rounded.Get(0, 5), kInk);
    EXPECT_EQ(rounded.Get(19, 9).a, 0);

    Canvas::Raster disc(21, 21);
    // Centring on 10.5 puts every pixel centre at whole offsets from the centre, so pixel (x, y)
    // is covered exactly when (x−10)² + (y−10)² ≤ 25. The boundary is included: pixel 15 lies at
    // distance 5 and is inked, pixel 16 lies at distance 6 and is not.
    disc.FillDisc({10.5f, 10.5f}, 5.0f, kInk);
    EXPECT_EQ(disc.Get(10, 10), kInk);
    EXPECT_EQ(disc.Get(15, 10), kInk);             // centre at distance 5
    EXPECT_EQ(disc.Get(16, 10).a, 0);
    EXPECT_EQ(CountInk(disc), 81);                 // lattice points within radius 5

    Canvas::Raster ring(21, 21);
    // Pixel 10 lies at distance 0, inside the hole of radius 3, and pixel 14 lies at distance 4,
    // between the two radii.
    ring.FillRing({10.5f, 10.5f}, 3.0f, 5.0f, kInk);
    EXPECT_EQ(ring.Get(10, 10).a, 0);
    EXPECT_EQ(ring.Get(14, 10), kInk);

    Canvas::Raster line(20, 9);
    // A stroke 3 wide along y 4.5 covers rows whose centres lie within 1.5 of it, which are rows
    // 3, 4 and 5, across all 20 columns, giving 60 pixels.
    const std::vector<Canvas::Point> points = {{0.0f, 4.5f}, {20.0f, 4.5f}};
    line.StrokePolyline(points, 3.0f, kInk);
    EXPECT_EQ(CountInk(line), 20 * 3);
    // Nothing drawn outside the raster and no throw for shapes that leave it.
    EXPECT_NO_THROW(line.FillDisc({-5.0f, -5.0f}, 8.0f, kInk));
}

TEST(CanvasShapes, BlendLaysColourOverWhatIsThere)
{
    Canvas::Raster raster(2, 1);
    // On a clear pixel the blend yields the source colour, alpha included. An opaque source
    // replaces what is there, and a source with alpha 0 leaves the pixel unchanged.
    raster.Blend(0, 0, {255, 0, 0, 128});
    EXPECT_EQ(raster.Get(0, 0), (Canvas::Rgba{255, 0, 0, 128}));
    raster.Set(1, 0, {0, 0, 255, 255});
    raster.Blend(1, 0, {255, 0, 0, 255});
    EXPECT_EQ(raster.Get(1, 0), (Canvas::Rgba{255, 0, 0, 255}));
    raster.Set(1, 0, {0, 0, 255, 255});
    raster.Blend(1, 0, {255, 0, 0, 0});
    EXPECT_EQ(raster.Get(1, 0), (Canvas::Rgba{0, 0, 255, 255}));
}

TEST(CanvasShapes, TextFillsItsBoxCentredAndRefusesOtherCharacters)
{
    Canvas::TextFace face(KEL_FONT_FACE_DIR "/DejaVuSans-Bold.ttf");
    for (const Canvas::TextFace::Fit fit : {Canvas::TextFace::Fit::KeepProportions, Canvas::TextFace::Fit::Stretch}) {
        Canvas::Raster raster(200, 60);
        // The box runs from (20, 10) to (180, 50), so its centre column is 100. With
        // KeepProportions the text fills the height and is centred, but it may be narrower than
        // the box; with Stretch it also fills the width.
        face.Draw(raster, "HI", 20, 10, 180, 50, kInk, fit);
        // Right and bottom are exclusive edges (x + 1, y + 1), so they compare directly with the
        // box's coordinates.
        int left = std::numeric_limits<int>::max(), right = -1, top = left, bottom = -1;
        bool full = false;
        for (int y = 0; y < raster.GetHeight(); ++y) {
            for (int x = 0; x < raster.GetWidth(); ++x) {
                if (raster.Get(x, y).a == 0)
                    continue;
                // Requires at least one pixel to be exactly the ink.
                full = full || raster.Get(x, y) == kInk;
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
        }
        EXPECT_TRUE(full);
        EXPECT_NEAR(top, 10, 1);
        EXPECT_NEAR(bottom, 50, 1);
        EXPECT_NEAR(left + right, 200, 2); // centred
        if (fit == Canvas::TextFace::Fit::Stretch) {
            EXPECT_NEAR(left, 20, 1);
            EXPECT_NEAR(right, 180, 1);
        }
    }
    Canvas::Raster raster(10, 10);
    // A lone byte outside ASCII is refused with runtime_error.
    EXPECT_THROW(face.Draw(raster, "\x80", 0, 0, 10, 10, kInk), std::runtime_error);
    // Constructing a face from a missing file must not throw, because it stands outside any
    // EXPECT_THROW; the error comes with the first Draw.
    Canvas::TextFace missing("/nonexistent/face.ttf");
    EXPECT_THROW(missing.Draw(raster, "A", 0, 0, 10, 10, kInk), std::runtime_error);
}

} // namespace
