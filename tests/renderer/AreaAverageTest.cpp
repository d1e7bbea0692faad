#include "renderer/AreaAverage.h"

#include <gtest/gtest.h>

#include <cstdint>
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

} // namespace
