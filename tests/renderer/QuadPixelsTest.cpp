// Rectangles of window pixels, and where a sprite quad falls on the window.
#include "renderer/QuadPixels.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Renderer;

bool Holds(const PixelRect& rect, int x, int y)
{
    return x >= rect.x0 && x < rect.x1 && y >= rect.y0 && y < rect.y1;
}

// How many of the rectangles hold pixel (x, y).
int Holding(const PixelRects& rects, int x, int y)
{
    int count = 0;
    for (std::size_t i = 0; i < rects.GetCount(); ++i)
        count += Holds(rects[i], x, y) ? 1 : 0;
    return count;
}

PixelRects RectsOf(const std::vector<PixelRect>& list)
{
    PixelRects rects;
    for (const PixelRect& rect : list)
        rects.Add(rect);
    return rects;
}

// Every pixel of the area outside the hole, once; none of the hole.
TEST(QuadPixels, AreaAroundAHoleHoldsTheAreaButTheHole)
{
    struct Row
    {
        std::string name;
        PixelRect hole;
        std::size_t bands;
    };
    const PixelRect area{0, 0, 20, 20};
    const std::vector<Row> rows = {
        {"inside", {5, 5, 15, 15}, 4},       {"over an edge", {-5, 5, 10, 15}, 3},
        {"over a corner", {10, 10, 30, 30}, 2}, {"across", {-5, 5, 25, 15}, 2},
        {"outside", {30, 30, 40, 40}, 1},    {"empty", {5, 5, 5, 15}, 1},
        {"over all of it", {-1, -1, 21, 21}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PixelRects bands = AreaAround(area, row.hole);
        EXPECT_EQ(bands.GetCount(), row.bands);
        for (int y = -2; y < 32; ++y) {
            for (int x = -2; x < 32; ++x) {
                const bool around = Holds(area, x, y) && !Holds(row.hole, x, y);
                ASSERT_EQ(Holding(bands, x, y), around ? 1 : 0) << x << ", " << y;
            }
        }
    }
}

// The pixels that both sets hold, once each; nothing when the pieces would
// be more than a set holds.
TEST(QuadPixels, OverlapHoldsWhatBothSetsHold)
{
    struct Row
    {
        std::string name;
        std::vector<PixelRect> first;
        std::vector<PixelRect> second;
    };
    const std::vector<Row> rows = {
        {"crossing bands", {{0, 0, 20, 5}, {0, 15, 20, 20}}, {{0, 0, 5, 20}, {15, 0, 20, 20}}},
        {"one inside the other", {{0, 0, 20, 20}}, {{3, 4, 7, 9}}},
        {"apart", {{0, 0, 5, 5}}, {{10, 10, 15, 15}}},
        {"one empty", {{0, 0, 20, 20}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PixelRects first = RectsOf(row.first);
        const PixelRects second = RectsOf(row.second);
        const std::optional<PixelRects> both = Overlap(first, second);
        ASSERT_TRUE(both);
        for (int y = -2; y < 24; ++y) {
            for (int x = -2; x < 24; ++x) {
                const bool inBoth = Holding(first, x, y) > 0 && Holding(second, x, y) > 0;
                ASSERT_EQ(Holding(*both, x, y), inBoth ? 1 : 0) << x << ", " << y;
            }
        }
    }
    // Nine columns across eight rows: 72 pieces.
    PixelRects columns;
    PixelRects rowsOfPixels;
    for (int i = 0; i < 9; ++i)
        columns.Add({2 * i, 0, 2 * i + 1, 100});
    for (int i = 0; i < 8; ++i)
        rowsOfPixels.Add({0, 2 * i, 100, 2 * i + 1});
    EXPECT_FALSE(Overlap(columns, rowsOfPixels));
}

// The pixels a quad may touch, those it surely covers when upright, and the
// depths it lies between; nothing but the viewport when it reaches behind the
// eye or beyond the depth range.
TEST(QuadPixels, AQuadLiesWhereItsCornersFall)
{
    constexpr float kAny = std::numeric_limits<float>::infinity();
    struct Row
    {
        std::string name;
        Math::Matrix4x4 toClip;
        ViewportRect viewport;
        bool upright;
        PixelRect outer;
        PixelRect inner;
        float nearest;
        float farthest;
    };
    const ViewportRect viewport{0, 0, 200, 200, 0.0f, 1.0f};
    // Its top edge a quarter nearer, its bottom edge a quarter farther.
    Math::Matrix4x4 leaning = Math::Matrix4x4::Translation(0.0f, 0.0f, 0.5f);
    leaning.m[6] = -0.5f;
    Math::Matrix4x4 behind = Math::Matrix4x4::Identity();
    behind.m[15] = -1.0f;
    const std::vector<Row> rows = {
        {"upright", Math::Matrix4x4::Translation(0.0f, 0.0f, 0.5f), viewport, true, {49, 49, 151, 151},
         {51, 51, 149, 149}, 0.75f, 0.75f},
        {"on a viewport of its own", Math::Matrix4x4::Translation(0.0f, 0.0f, 0.5f),
         {100, 50, 200, 200, 0.5f, 1.0f}, true, {149, 99, 251, 201}, {151, 101, 249, 199}, 0.875f, 0.875f},
        {"partly outside", Math::Matrix4x4::Translation(0.9f, 0.0f, 0.0f), viewport, true, {139, 49, 200, 151},
         {141, 51, 200, 149}, 0.5f, 0.5f},
        {"leaning in depth", leaning, viewport, true, {49, 49, 151, 151}, {51, 51, 149, 149}, 0.625f, 0.875f},
        {"turned", Math::Matrix4x4::RotationZ(45.0f), viewport, false, {28, 28, 172, 172}, {}, 0.5f, 0.5f},
        {"behind the eye", behind, viewport, false, {0, 0, 200, 200}, {}, -kAny, kAny},
        {"beyond the depth range", Math::Matrix4x4::Translation(0.0f, 0.0f, 1.5f), viewport, false, {0, 0, 200, 200},
         {}, -kAny, kAny},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QuadPixels pixels = PixelsOfQuad(row.toClip, row.viewport);
        EXPECT_EQ(pixels.upright, row.upright);
        EXPECT_EQ(pixels.outer.x0, row.outer.x0);
        EXPECT_EQ(pixels.outer.y0, row.outer.y0);
        EXPECT_EQ(pixels.outer.x1, row.outer.x1);
        EXPECT_EQ(pixels.outer.y1, row.outer.y1);
        EXPECT_EQ(pixels.inner.GetArea(), row.inner.GetArea());
        if (!row.inner.IsEmpty()) {
            EXPECT_EQ(pixels.inner.x0, row.inner.x0);
            EXPECT_EQ(pixels.inner.y0, row.inner.y0);
            EXPECT_EQ(pixels.inner.x1, row.inner.x1);
            EXPECT_EQ(pixels.inner.y1, row.inner.y1);
        }
        EXPECT_FLOAT_EQ(pixels.nearest, row.nearest);
        EXPECT_FLOAT_EQ(pixels.farthest, row.farthest);
    }
}

} // namespace
