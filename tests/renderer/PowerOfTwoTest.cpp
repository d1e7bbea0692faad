/*
 * Checks the power-of-two rounding helpers and the list of level sizes a texture gets.
 * NearestPowerOfTwo, NextPowerOfTwoAbove, PowerOfTwoBelow and IsPowerOfTwo are tried on tables of
 * values, including 0 and the value at bit 31. GetTextureLevelSizes is tried with and without
 * sizes that aren't powers of two, with a size cap, and with mipmaps.
 */
#include "renderer/PowerOfTwo.h"
#include "renderer/TextureLevels.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Renderer::LevelSize;

// Ties take the upper power: 3 sits 1 from both 2 and 4 and gives 4, 6 gives 8, and 96 gives 128;
// 0 gives 1.
TEST(PowerOfTwo, NearestPrefersTheUpperOneOnATie)
{
    const std::vector<std::pair<int, int>> cases = {{3, 4},   {5, 4},    {6, 8},  {7, 8}, {80, 64},
                                                    {96, 128}, {100, 128}, {0, 1}, {1, 1}, {64, 64}};
    for (const auto& [value, nearest] : cases)
        EXPECT_EQ(Renderer::NearestPowerOfTwo(value), nearest) << value;
}

TEST(PowerOfTwo, AboveBelowAndTest)
{
    // The result is strictly greater, so 8 gives 16, except that 0x80000000 gives itself.
    const std::vector<std::pair<int, int>> above = {
        {0, 1}, {5, 8}, {8, 16}, {0x40000001, static_cast<int>(0x80000000u)},
        {static_cast<int>(0x80000000u), static_cast<int>(0x80000000u)}};
    for (const auto& [value, expected] : above)
        EXPECT_EQ(Renderer::NextPowerOfTwoAbove(value), expected) << value;

    // The result is strictly smaller, but never under 1.
    const std::vector<std::pair<int, int>> below = {{0, 1}, {1, 1}, {8, 4}, {9, 8}};
    for (const auto& [value, expected] : below)
        EXPECT_EQ(Renderer::PowerOfTwoBelow(value), expected) << value;

    EXPECT_FALSE(Renderer::IsPowerOfTwo(0));
    EXPECT_TRUE(Renderer::IsPowerOfTwo(1));
    EXPECT_FALSE(Renderer::IsPowerOfTwo(6));
    EXPECT_TRUE(Renderer::IsPowerOfTwo(static_cast<int>(0x80000000u)));
}

TEST(TextureLevels, MipmapsHalveTheClampedSizeDownToOnePixel)
{
    // The width of 4096 is capped to 2048 first. Both sides then halve, each stopping at 1, down
    // to 1 x 1.
    const std::vector<LevelSize> expected = {{2048, 16}, {1024, 8}, {512, 4}, {256, 2}, {128, 1}, {64, 1},
                                             {32, 1},    {16, 1},   {8, 1},   {4, 1},   {2, 1},   {1, 1}};
    EXPECT_EQ(Renderer::GetTextureLevelSizes(4096, 16, true, 2048, true), expected);
}

TEST(TextureLevels, WithoutNpotEachSideGoesToItsNearestPowerOfTwo)
{
    // 300 rounds to 256. 200 also rounds to 256, being 56 below it and 72 above 128.
    EXPECT_EQ(Renderer::GetTextureLevelSizes(300, 200, false, 2048, false), (std::vector<LevelSize>{{256, 256}}));
    EXPECT_EQ(Renderer::GetTextureLevelSizes(300, 200, true, 2048, false), (std::vector<LevelSize>{{300, 200}}));
    // Rounding happens before the clamp.
    EXPECT_EQ(Renderer::GetTextureLevelSizes(3000, 5, false, 2048, false), (std::vector<LevelSize>{{2048, 4}}));
    EXPECT_EQ(Renderer::GetTextureLevelSizes(1, 1, false, 2048, true), (std::vector<LevelSize>{{1, 1}}));
}

} // namespace
