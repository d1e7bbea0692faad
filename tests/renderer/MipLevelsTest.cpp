#include "renderer/MipLevels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Pixels = std::vector<std::uint8_t>;

// One opaque row, one channel given per pixel (red), the others 0.
Renderer::Bitmap RedRow(const Pixels& reds)
{
    Renderer::Bitmap row{static_cast<int>(reds.size()), 1, {}};
    for (const std::uint8_t red : reds)
        row.rgba.insert(row.rgba.end(), {red, 0, 0, 255});
    return row;
}

Pixels Reds(const Renderer::Bitmap& bitmap)
{
    Pixels reds;
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4)
        reds.push_back(bitmap.rgba[i]);
    return reds;
}

// A halved level is the Mitchell filter (B = C = 1/3) of the source: its
// weights at half-pixel steps are 0.391, 0.128, -0.012 and -0.007 each way,
// so a one-pixel line keeps 100 of its 255 and lends 33 to its neighbour,
// where a plain average would smear it to 128 and 0.
TEST(MipLevels, HalvingKeepsAThinLineSharp)
{
    const std::vector<Renderer::Bitmap> levels = Renderer::MakeMipLevels(RedRow({0, 0, 255, 0}), {{2, 1}});
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(Reds(levels[0]), (Pixels{33, 100}));
    EXPECT_EQ(levels[0].rgba[3], 255);
}

// Each size comes from the source alone: the same whichever other sizes are
// asked for with it, and not the level above filtered once more.
TEST(MipLevels, EachSizeIsMadeFromTheSource)
{
    const Renderer::Bitmap source = RedRow({0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const std::vector<Renderer::Bitmap> levels = Renderer::MakeMipLevels(source, {{8, 1}, {4, 1}, {2, 1}});
    ASSERT_EQ(levels.size(), 3u);
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const Renderer::LevelSize size{levels[i].width, levels[i].height};
        EXPECT_EQ(levels[i].rgba, Renderer::MakeMipLevels(source, {size})[0].rgba) << i;
        EXPECT_NE(levels[i].rgba, Renderer::MakeMipLevels(levels[i - 1], {size})[0].rgba) << i;
    }
}

// Transparent pixels lend no colour to opaque ones, and a wholly transparent
// area keeps its own colours.
TEST(MipLevels, ColoursAreWeightedByAlpha)
{
    const Renderer::Bitmap source{4, 1, {200, 0, 0, 255, 200, 0, 0, 255, 0, 90, 0, 0, 0, 90, 0, 0}};
    const Renderer::Bitmap half = Renderer::MakeMipLevels(source, {{2, 1}})[0];
    EXPECT_EQ(half.rgba[0], 200);
    EXPECT_EQ(half.rgba[1], 0);
    EXPECT_GT(half.rgba[3], 200);
    EXPECT_LT(half.rgba[7], 60);
    EXPECT_EQ(half.rgba[4], 200) << "the opaque pixels' colour, not a mix";
    const Renderer::Bitmap clear{2, 1, {10, 20, 30, 0, 30, 40, 50, 0}};
    EXPECT_EQ(Renderer::MakeMipLevels(clear, {{1, 1}})[0].rgba, (Pixels{20, 30, 40, 0}));
}

} // namespace
