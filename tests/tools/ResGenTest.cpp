/*
 * Checks that the generated game icon is deterministic and matches the icon copied next to the
 * executable, and that the platform icon reader picks its 48x48 entry with the car's colours at
 * known pixels.
 */
#include "tools/resgen/GameIcon.h"

#include "platform/FileSystem.h"
#include "platform/IconReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kBuiltIcon = "/Resources/GameIcon/GameIcon.ico";

TEST(ResGen, TheIconIsTheSameEveryTimeAndAsBuilt)
{
    const std::vector<std::uint8_t> icon = Resgen::EncodeGameIcon();
    EXPECT_EQ(Resgen::EncodeGameIcon(), icon);
    // The built icon is looked up relative to the running executable's directory.
    std::ifstream in(std::string(PAL::GetExecutableDirectory()) + kBuiltIcon, std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<std::uint8_t> built{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(built, icon);
}

TEST(ResGen, TheIconReaderTakesTheLargestEntryWithTheCarOnIt)
{
    const std::optional<PAL::IconImage> image = PAL::ReadIcon(Resgen::EncodeGameIcon());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 48);
    ASSERT_EQ(image->height, 48);
    const auto pixel = [&](int x, int y) {
        // Row-major RGBA, so pixel (24, 32) starts at byte (32 * 48 + 24) * 4 = 6240.
        const std::uint8_t* p = &image->rgba[static_cast<std::size_t>((y * 48 + x) * 4)];
        return Canvas::Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(24, 32), Resgen::kCarBody);
    EXPECT_EQ(pixel(13, 35), Resgen::kCarHub);
    EXPECT_EQ(pixel(24, 18), Resgen::kCarWindow);
    // A corner pixel must be fully transparent.
    EXPECT_EQ(pixel(1, 1).a, 0);
}

} // namespace
