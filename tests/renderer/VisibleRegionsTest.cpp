// Where a mostly transparent picture can show: every texel a sample could
// read inside the regions, the transparent middle outside them.
#include "renderer/VisibleRegions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace Renderer;

// A picture of width x height, shown (alpha 255) within border texels of its
// edges and fully transparent inside.
Bitmap Frame(int width, int height, int border)
{
    Bitmap bitmap{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool shown = x < border || y < border || x >= width - border || y >= height - border;
            bitmap.rgba.insert(bitmap.rgba.end(), {200, 100, 50, static_cast<std::uint8_t>(shown ? 255 : 0)});
        }
    }
    return bitmap;
}

bool Shown(const Bitmap& bitmap, int x, int y)
{
    return bitmap.rgba[(static_cast<std::size_t>(y) * bitmap.width + x) * 4 + 3] != 0;
}

// Whether a texture coordinate lies in one of the rectangles; the rows of a
// bitmap run top to bottom, t bottom to top.
int CountContaining(const std::vector<TextureRect>& rects, float s, float t)
{
    int count = 0;
    for (const TextureRect& rect : rects)
        count += s >= rect.s0 && s <= rect.s1 && t >= rect.t0 && t <= rect.t1 ? 1 : 0;
    return count;
}

TEST(VisibleRegions, HoldEveryShownTexelAndLeaveTheMiddleOut)
{
    const Bitmap frame = Frame(200, 120, 6);
    const std::array<const Bitmap*, 1> levels = {&frame};
    const VisibleRegions regions = VisibleRegions::Find(levels);
    ASSERT_FALSE(regions.IsEmpty());
    EXPECT_EQ(regions.GetWidth(), 200);
    EXPECT_EQ(regions.GetHeight(), 120);
    const std::vector<TextureRect>* rects = regions.ForLevelsUpTo(0);
    ASSERT_NE(rects, nullptr);
    // The top and bottom bands and the two sides.
    EXPECT_EQ(rects->size(), 4u);
    double area = 0.0;
    for (const TextureRect& rect : *rects)
        area += static_cast<double>(rect.s1 - rect.s0) * (rect.t1 - rect.t0);
    EXPECT_LT(area, 0.5);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const float s = (static_cast<float>(x) + 0.5f) / static_cast<float>(frame.width);
            const float t = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(frame.height);
            // Disjoint: no texel centre in two.
            EXPECT_LE(CountContaining(*rects, s, t), 1) << x << ", " << y;
            if (Shown(frame, x, y)) {
                ASSERT_EQ(CountContaining(*rects, s, t), 1) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(CountContaining(*rects, 0.5f, 0.5f), 0);
    // A sampler that reads a level that was never given knows nothing.
    EXPECT_EQ(regions.ForLevelsUpTo(1), nullptr);
}

// Each coarser level a sampler may read adds what it shows; a level that
// shows all over leaves nothing worth knowing.
TEST(VisibleRegions, CoarserLevelsWidenTheRegions)
{
    const Bitmap top = Frame(128, 128, 4);
    const Bitmap half = Frame(64, 64, 2);
    const Bitmap solid = Frame(2, 2, 1);
    const std::array<const Bitmap*, 3> levels = {&top, &half, &solid};
    const VisibleRegions regions = VisibleRegions::Find(levels);
    ASSERT_NE(regions.ForLevelsUpTo(0), nullptr);
    ASSERT_NE(regions.ForLevelsUpTo(1), nullptr);
    EXPECT_EQ(regions.ForLevelsUpTo(2), nullptr);
    // Level 1's border texels are two of level 0's wide, and a bilinear
    // sample reads the next one in: the side band reaches further in.
    const auto leftBandWidth = [](const std::vector<TextureRect>& rects) {
        float width = 0.0f;
        for (const TextureRect& rect : rects) {
            if (rect.s0 == 0.0f && rect.s1 < 0.5f)
                width = std::max(width, rect.s1);
        }
        return width;
    };
    EXPECT_GE(leftBandWidth(*regions.ForLevelsUpTo(1)), leftBandWidth(*regions.ForLevelsUpTo(0)));
    EXPECT_EQ(CountContaining(*regions.ForLevelsUpTo(1), 0.5f, 0.5f), 0);
}

TEST(VisibleRegions, NothingForPicturesMostlyShownOrEmpty)
{
    // Transparent only in a small middle.
    const Bitmap mostlyShown = Frame(64, 64, 20);
    const Bitmap empty;
    for (const Bitmap* bitmap : std::array<const Bitmap*, 2>{&mostlyShown, &empty}) {
        const std::array<const Bitmap*, 1> levels = {bitmap};
        EXPECT_TRUE(VisibleRegions::Find(levels).IsEmpty()) << bitmap->width;
    }
    EXPECT_TRUE(VisibleRegions::Find({}).IsEmpty());
}

// A picture shown in scattered spots has too many rectangles to draw apart,
// but its cells still tell where a sample may show: beyond the edge as at
// the edge, and everywhere for levels never given.
TEST(VisibleRegions, ScatteredPicturesAreKnownByTheirCells)
{
    constexpr int kSide = 256;
    // A shown texel every 32 both ways, from the top-left corner.
    Bitmap dotted = Frame(kSide, kSide, 0);
    for (int y = 0; y < kSide; y += 32) {
        for (int x = 0; x < kSide; x += 32)
            dotted.rgba[(static_cast<std::size_t>(y) * kSide + x) * 4 + 3] = 255;
    }
    const std::array<const Bitmap*, 1> levels = {&dotted};
    const VisibleRegions regions = VisibleRegions::Find(levels);
    ASSERT_FALSE(regions.IsEmpty());
    EXPECT_EQ(regions.ForLevelsUpTo(0), nullptr);
    // Texels [x0, x1) x [y0, y1), rows top to bottom, as texture coordinates.
    const auto texels = [](float x0, float y0, float x1, float y1) {
        return TextureRect{x0 / kSide, 1.0f - y1 / kSide, x1 / kSide, 1.0f - y0 / kSide};
    };
    EXPECT_TRUE(regions.MayShow(0, texels(30.0f, 30.0f, 34.0f, 34.0f)));
    EXPECT_FALSE(regions.MayShow(0, texels(45.0f, 45.0f, 55.0f, 55.0f)));
    // A long thin rectangle between the rows of dots.
    EXPECT_FALSE(regions.MayShow(0, texels(0.0f, 44.0f, 256.0f, 50.0f)));
    EXPECT_TRUE(regions.MayShow(0, texels(0.0f, 44.0f, 256.0f, 66.0f)));
    // Beyond the top-left corner the corner's dot is sampled.
    EXPECT_TRUE(regions.MayShow(0, texels(-40.0f, -40.0f, -20.0f, -20.0f)));
    EXPECT_FALSE(regions.MayShow(0, texels(300.0f, 44.0f, 320.0f, 50.0f)));
    EXPECT_TRUE(regions.MayShow(1, texels(45.0f, 45.0f, 55.0f, 55.0f)));
}

} // namespace
