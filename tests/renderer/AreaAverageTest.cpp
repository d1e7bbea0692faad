#include "renderer/AreaAverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Pixels = std::vector<std::uint8_t>;

// Each pixel of a smaller picture is the mean of the source area it covers,
// colours weighted by alpha; a source pixel cut by the area's edge counts by
// the part inside.
TEST(AreaAverage, EachPixelIsTheMeanOfTheAreaItCovers)
{
    const struct
    {
        const char* what;
        Renderer::Bitmap source;
        Renderer::LevelSize size;
        Pixels expected;
    } cases[] = {
        {"the same size is the source",
         {2, 1, {1, 2, 3, 4, 250, 251, 252, 253}},
         {2, 1},
         {1, 2, 3, 4, 250, 251, 252, 253}},
        {"halved: opaque red and blue; a transparent pair keeps the plain mean of its colours",
         {4, 1, {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 0, 0, 0, 0, 0}},
         {2, 1},
         {128, 0, 128, 255, 0, 128, 0, 0}},
        {"transparent colours do not reach an area that has opaque pixels",
         {4, 1, {255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 0, 0, 0, 0, 0}},
         {1, 1},
         {128, 0, 128, 128}},
        {"colours weighted by alpha",
         {2, 1, {255, 0, 0, 51, 0, 0, 255, 204}},
         {1, 1},
         {51, 0, 204, 128}},
        {"a third each from an odd side",
         {3, 1, {30, 0, 0, 255, 60, 0, 0, 255, 90, 0, 0, 255}},
         {1, 1},
         {60, 0, 0, 255}},
        {"five columns to two: the middle one split in halves",
         {5, 1, {0, 0, 0, 255, 0, 0, 0, 255, 100, 0, 0, 255, 200, 0, 0, 255, 200, 0, 0, 255}},
         {2, 1},
         {20, 0, 0, 255, 180, 0, 0, 255}},
        {"three rows to two: rows top to bottom, the middle one split",
         {1, 3, {0, 0, 0, 255, 90, 0, 0, 255, 180, 0, 0, 255}},
         {1, 2},
         {30, 0, 0, 255, 150, 0, 0, 255}},
        {"both sides at once",
         {2, 2, {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255}},
         {1, 1},
         {25, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        const std::vector<Renderer::Bitmap> made = Renderer::AreaAverage(c.source, {c.size});
        ASSERT_EQ(made.size(), 1u) << c.what;
        EXPECT_EQ(made[0].width, c.size.width) << c.what;
        EXPECT_EQ(made[0].height, c.size.height) << c.what;
        EXPECT_EQ(made[0].rgba, c.expected) << c.what;
    }
}

// Every size asked for in one call is made from the source: averaging the
// level made before would round twice (a quarter becomes a half, then 1).
TEST(AreaAverage, EverySizeIsMadeFromTheSource)
{
    const Renderer::Bitmap source{4, 1, {0, 0, 0, 255, 1, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}};
    const std::vector<Renderer::Bitmap> made = Renderer::AreaAverage(source, {{2, 1}, {1, 1}});
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].rgba, (Pixels{1, 0, 0, 255, 0, 0, 0, 255}));
    EXPECT_EQ(made[1].rgba, (Pixels{0, 0, 0, 255}));
}

// The mean of each area worked out pixel by pixel, every source pixel
// weighted by the part of it the area covers: the long way round, against
// which the sums taken along rows are checked.
Pixels AreaMeans(const Renderer::Bitmap& source, const Renderer::LevelSize& size)
{
    const double across = static_cast<double>(source.width) / size.width;
    const double down = static_cast<double>(source.height) / size.height;
    const auto overlap = [](double from, double to, int pixel) {
        return std::max(0.0, std::min(to, pixel + 1.0) - std::max(from, static_cast<double>(pixel)));
    };
    Pixels means;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            double weighted[3] = {};
            double plain[3] = {};
            double alpha = 0.0;
            for (int sy = 0; sy < source.height; ++sy) {
                for (int sx = 0; sx < source.width; ++sx) {
                    const double part =
                        overlap(x * across, (x + 1) * across, sx) * overlap(y * down, (y + 1) * down, sy);
                    const std::uint8_t* pixel = &source.rgba[(static_cast<std::size_t>(sy) * source.width + sx) * 4];
                    for (int c = 0; c < 3; ++c) {
                        weighted[c] += part * pixel[c] * pixel[3];
                        plain[c] += part * pixel[c];
                    }
                    alpha += part * pixel[3];
                }
            }
            const double area = across * down;
            const auto round = [](double value) { return static_cast<std::uint8_t>(value + 0.5); };
            for (int c = 0; c < 3; ++c)
                means.push_back(round(alpha > 0.0 ? weighted[c] / alpha : plain[c] / area));
            means.push_back(round(alpha / area));
        }
    }
    return means;
}

// Sides that divide evenly are summed in whole numbers, the others cut
// pixels in parts; either way, and both at once, each pixel is its area's
// mean. The cuts here fall on halves and quarters, which the long way round
// also sums without rounding, so the bytes must agree exactly. Part of each
// picture is wholly transparent, part half so, on odd and uneven sides.
TEST(AreaAverage, WholeAndCutSidesGiveTheAreaMean)
{
    const struct
    {
        const char* what;
        Renderer::LevelSize source;
        Renderer::LevelSize size;
    } cases[] = {
        {"both sides whole", {12, 9}, {4, 3}},
        {"columns whole, rows cut in halves", {15, 6}, {5, 4}},
        {"columns cut in quarters, rows whole", {7, 10}, {4, 5}},
        {"both sides cut", {5, 7}, {2, 4}},
        {"one column and one row", {9, 9}, {1, 1}},
    };
    std::mt19937 random(56);
    for (const auto& c : cases) {
        Renderer::Bitmap source{c.source.width, c.source.height, {}};
        for (int y = 0; y < source.height; ++y) {
            for (int x = 0; x < source.width; ++x) {
                for (int channel = 0; channel < 3; ++channel)
                    source.rgba.push_back(static_cast<std::uint8_t>(random()));
                const bool clear = x < source.width / 3;
                const bool half = y % 2 == 1;
                source.rgba.push_back(clear ? 0 : half ? static_cast<std::uint8_t>(random()) : 255);
            }
        }
        const std::vector<Renderer::Bitmap> made = Renderer::AreaAverage(source, {c.size});
        ASSERT_EQ(made.size(), 1u) << c.what;
        EXPECT_EQ(made[0].rgba, AreaMeans(source, c.size)) << c.what;
    }
}

} // namespace
