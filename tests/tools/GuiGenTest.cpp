/*
 * Checks what the GUI generator writes under the built Resources folder. The .gui skin files must
 * hold a little-endian frame count followed by 32 bytes per frame, matching the skin table. The
 * PNG skins, overlays and cursors must decode to their expected sizes and sampled colours. Two
 * fresh runs of WriteGuiFiles must give identical bytes that also equal the built copies.
 * Canvas::Raster must fill pixel centres inside or on a polygon and draw outlines within a pixel.
 */
#include "tools/guigen/GuiFiles.h"
#include "tools/guigen/SkinTable.h"

#include "platform/FileSystem.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/GeneratedFiles.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Resolves a path relative to the Resources folder beside the running executable.
std::string Built(const std::string& relative)
{
    return std::string(PAL::GetExecutableDirectory()) + "/Resources/" + relative;
}

// Owns an image decoded by stb_image; the deleter is stbi_image_free, so the buffer is released
// the way stbi_load allocated it.
struct Picture
{
    int width = 0;
    int height = 0;
    // This is the channel count stored in the file as reported by stbi_load, while the buffer
    // always holds four channels because four are requested.
    int channels = 0;
    std::unique_ptr<std::uint8_t, void (*)(void*)> pixels{nullptr, stbi_image_free};

    // Pixels are row-major at four bytes each. For example, (3, 10) in a 32-wide picture starts at
    // byte (10 × 32 + 3) × 4 = 1292. The caller must keep x and y inside the picture.
    Canvas::Rgba At(int x, int y) const
    {
        const std::uint8_t* p = pixels.get() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                                static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

Picture LoadPicture(const std::string& path)
{
    Picture picture;
    picture.pixels.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &picture.channels, 4));
    // stbi_load returns null when the file is missing or cannot be decoded, which becomes an
    // exception naming the path.
    if (!picture.pixels)
        throw std::runtime_error("cannot decode " + path);
    return picture;
}

// A skin named S resolves to Resources/Skins/S/S followed by the extension.
std::string SkinFile(const GuiGen::Skin& skin, const char* extension)
{
    return Built(std::string("Skins/") + skin.name + "/" + skin.name + extension);
}

TEST(GuiGen, SkinFilesHoldTheCountAndTheFrameTable)
{
    for (const GuiGen::Skin& skin : GuiGen::kSkins) {
        const std::vector<std::uint8_t> bytes = GeneratedFiles::Read(SkinFile(skin, ".gui"));
        // The file is a 4-byte count followed by eight 4-byte floats per frame, with nothing after
        // them.
        ASSERT_EQ(bytes.size(), 4 + 32 * skin.frames.size()) << skin.name;
        std::uint32_t count = 0;
        // Byte 3 is shifted in first, so byte 0 ends up least significant and the count reads as
        // little-endian.
        for (int i = 3; i >= 0; --i)
            count = (count << 8) | bytes[static_cast<std::size_t>(i)];
        EXPECT_EQ(count, skin.frames.size()) << skin.name;
        for (std::size_t k = 0; k < skin.frames.size(); ++k) {
            const GuiGen::Frame& f = skin.frames[k].frame;
            // The floats must appear in this order within each frame.
            const float expected[] = {f.x, f.y, f.w, f.h, f.centreLeft, f.centreRight, f.centreBottom, f.centreTop};
            for (std::size_t i = 0; i < 8; ++i) {
                std::uint32_t bits = 0;
                // Float i of frame k is read little-endian at offset 4 + 32k + 4i. It is compared
                // by exact value after bit_cast.
                for (int b = 3; b >= 0; --b)
                    bits = (bits << 8) | bytes[4 + 32 * k + 4 * i + static_cast<std::size_t>(b)];
                EXPECT_EQ(std::bit_cast<float>(bits), expected[i]) << skin.name << " frame " << k;
            }
        }
    }
    const std::vector<std::uint8_t> button = GeneratedFiles::Read(Built("Skins/DefaultButtonSkin/DefaultButtonSkin.gui"));
    // 164 bytes is 4 + 32 × 5, so the button skin has five frames. The head checks the count and
    // the first three floats of frame 0 as raw bytes.
    ASSERT_EQ(button.size(), 164u);
    const std::vector<std::uint8_t> head(button.begin(), button.begin() + 16);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x41}));
}

TEST(GuiGen, PicturesHaveTheirSizesAndSampledPixels)
{
    // Each sample gives a file, its expected size, one pixel coordinate and that pixel's expected
    // RGBA.
    const struct
    {
        const char* file;
        int width, height;
        int x, y;
        Canvas::Rgba expected;
    } samples[] = {
        {"Skins/DefaultFormSkin/DefaultFormSkin.png", 128, 128, 32, 15, {255, 255, 255, 255}},
        {"Skins/DefaultFormSkin/DefaultFormSkin.png", 128, 128, 65, 0, {0, 0, 0, 0}},
        {"Skins/DefaultFormSkin/DefaultFormSkin.png", 128, 128, 10, 45, {64, 64, 64, 255}},
        {"Skins/DefaultFormSkin/DefaultFormSkin.png", 128, 128, 0, 36, {96, 96, 96, 255}},
        {"Skins/DefaultButtonSkin/DefaultButtonSkin.png", 128, 16, 44, 7, {232, 228, 220, 255}},
        {"Skins/DefaultButtonSkin/DefaultButtonSkin.png", 128, 16, 72, 0, {160, 160, 160, 255}},
        {"Skins/DefaultButtonSkin/DefaultButtonSkin.png", 128, 16, 16, 8, {0, 0, 0, 0}},
        {"Skins/DefaultRadioButtonSkin/DefaultRadioButtonSkin.png", 128, 32, 22, 9, {255, 255, 255, 255}},
        {"Skins/DefaultRadioButtonSkin/DefaultRadioButtonSkin.png", 128, 32, 22, 25, {0, 0, 0, 255}},
        {"Skins/DefaultRadioButtonSkin/DefaultRadioButtonSkin.png", 128, 32, 38, 25, {128, 128, 128, 255}},
        {"Skins/DefaultRadioButtonSkin/DefaultRadioButtonSkin.png", 128, 32, 16, 3, {64, 64, 64, 255}},
        {"Skins/White.png", 8, 8, 3, 3, {255, 255, 255, 255}},
        {"Skins/Gray.png", 8, 8, 7, 0, {128, 128, 128, 255}},
        {"Skins/Overlays/ComboDown.png", 16, 16, 8, 7, {0, 0, 0, 255}},
        {"Skins/Overlays/ComboDown.png", 16, 16, 8, 13, {0, 0, 0, 0}},
        {"Skins/Overlays/ComboDownDisabled.png", 16, 16, 8, 7, {128, 128, 128, 255}},
        {"Cursors/Arrow.png", 32, 32, 0, 0, {0, 0, 0, 255}},
        {"Cursors/Arrow.png", 32, 32, 3, 10, {255, 255, 255, 255}},
        {"Cursors/Arrow.png", 32, 32, 20, 5, {0, 0, 0, 0}},
        {"Cursors/Arrow.png", 32, 32, 31, 31, {0, 0, 0, 0}},
    };
    for (const auto& s : samples) {
        const Picture picture = LoadPicture(Built(s.file));
        EXPECT_EQ(picture.width, s.width) << s.file;
        EXPECT_EQ(picture.height, s.height) << s.file;
        // A count of 4 means the file itself stores an alpha channel, not just the decoder's
        // conversion.
        EXPECT_EQ(picture.channels, 4) << s.file;
        const Canvas::Rgba actual = picture.At(s.x, s.y);
        EXPECT_TRUE(actual == s.expected) << s.file << " (" << s.x << ", " << s.y << ") is " << int{actual.r} << ", "
                                          << int{actual.g} << ", " << int{actual.b} << ", " << int{actual.a};
    }
}

TEST(GuiGen, TwoRunsWriteTheSameBytes)
{
    const KelTest::TemporaryFolder first;
    const KelTest::TemporaryFolder second;
    GuiGen::WriteGuiFiles(first.Path());
    GuiGen::WriteGuiFiles(second.Path());
    int files = 0;
    // Only the first folder is walked, so a file present only in the second run or in the build is
    // caught solely by the count below.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(first.Path())) {
        if (!entry.is_regular_file())
            continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), first.Path());
        EXPECT_EQ(GeneratedFiles::Read(entry.path().string()), GeneratedFiles::Read(second.Path() + "/" + relative.string())) << relative;
        EXPECT_EQ(GeneratedFiles::Read(entry.path().string()), GeneratedFiles::Read(Built(relative.string()))) << relative;
        ++files;
    }
    // The total is fixed, so adding or dropping an output file means updating this number.
    EXPECT_EQ(files, 11);
}

TEST(Canvas, FillsCentresInsideOrOnAndOutlinesWithinAPixel)
{
    Canvas::Raster raster(6, 6);
    const Canvas::Point square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    raster.FillPolygon(square, {255, 255, 255, 255});
    // The outline is drawn after the fill, so it overwrites the fill along the square's border.
    raster.OutlinePolygon(square, {1, 2, 3, 255});
    EXPECT_TRUE(raster.Get(0, 0) == (Canvas::Rgba{0, 0, 0, 0}));
    EXPECT_TRUE(raster.Get(1, 1) == (Canvas::Rgba{1, 2, 3, 255}));
    // Pixel (4, 2) is next to the right edge at x = 5 and so takes the outline colour. Pixel (2,
    // 2) is farther in and keeps the fill. Pixel (5, 3) is outside, so it stays transparent.
    EXPECT_TRUE(raster.Get(4, 2) == (Canvas::Rgba{1, 2, 3, 255}));
    EXPECT_TRUE(raster.Get(2, 2) == (Canvas::Rgba{255, 255, 255, 255}));
    EXPECT_TRUE(raster.Get(5, 3) == (Canvas::Rgba{0, 0, 0, 0}));
    // A centre on a slanted edge counts as inside.
    Canvas::Raster triangle(4, 4);
    // The triangle's inside is where y ≥ x. Pixel (2, 2) lies on the diagonal and must be filled,
    // while (3, 2) has x > y and must stay empty.
    const Canvas::Point halves[] = {{0, 0}, {4, 4}, {0, 4}};
    triangle.FillPolygon(halves, {9, 9, 9, 255});
    EXPECT_EQ(triangle.Get(2, 2).a, 255);
    EXPECT_EQ(triangle.Get(3, 2).a, 0);
}

} // namespace
