/*
 * Tests GUI::GuiImage, a nine-cell image laid out from a skin: a ".gui" file of frames beside a
 * ".png" picture with the same base path. Helpers write little-endian skin files into a temporary
 * folder. The tests check cell layout from frame borders, that setters mark the image dirty only
 * on a real change, drawing into the shared queue, cloning with another skin, writing and reading
 * back, and that broken skins or corrupted stored bytes leave an empty image. GuiImageTest builds
 * on HudTest, so each test has a HUD and an emptied queue.
 */
#include "core/ClassRegistry.h"
#include "core/MemoryFile.h"
#include "gui/GuiImage.h"
#include "gui/HUD.h"
#include "gui/ResourcePaths.h"
#include "tests/gui/GuiEnvironment.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/StderrLines.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace GuiTest {
namespace {

using GUI::GuiImage;
using GUI::SkinFrame;

// Writes the lowest byte first, so 1 becomes the bytes 01 00 00 00.
std::string Int32Bytes(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Writes the frame count, then each frame's floats by their bit patterns. The count need not match
// the frames given, which lets the tests make broken files.
std::string SkinBytes(std::int32_t count, const std::vector<SkinFrame>& frames)
{
    std::string bytes = Int32Bytes(static_cast<std::uint32_t>(count));
    for (const SkinFrame& frame : frames) {
        for (const float value : frame.ToArray())
            bytes += Int32Bytes(std::bit_cast<std::uint32_t>(value));
    }
    return bytes;
}

// On the 64 by 32 picture, this frame gives 8-pixel borders on all four sides, as the tests check.
constexpr SkinFrame kExampleFrame{0, 0, 64, 32, 8, 56, 8, 24};

struct CellPlace
{
    float left, bottom, width, height;
};

class GuiImageTest : public HudTest
{
protected:
    // A skin of a 64 by 32 grey picture and the given ".gui" bytes; its path.
    std::string WriteSkin(const std::string& name, const std::string& guiBytes) const
    {
        folder_.WriteFile(name + ".gui", guiBytes);
        // The picture sits beside the ".gui" file under the same base name, and GuiImage takes
        // that base path without an extension.
        RendererTest::WriteSolidPng(folder_.Path() + "/" + name + ".png", 64, 32, 128, 128, 128);
        return folder_.Path() + "/" + name;
    }
    std::string ExampleSkin() const { return WriteSkin("example", SkinBytes(1, {kExampleFrame})); }

    static void ExpectCell(const GuiImage& image, int cell, CellPlace place)
    {
        const GUI::TRectangle& r = image.GetCell(cell);
        EXPECT_FLOAT_EQ(r.left, place.left) << "cell " << cell;
        EXPECT_FLOAT_EQ(r.bottom, place.bottom) << "cell " << cell;
        EXPECT_FLOAT_EQ(r.width, place.width) << "cell " << cell;
        EXPECT_FLOAT_EQ(r.height, place.height) << "cell " << cell;
    }

    KelTest::TemporaryFolder folder_;
};

TEST_F(GuiImageTest, NineCellsKeepTheirBorders)
{
    const Core::SmartPointer<GuiImage> image(new GuiImage(ExampleSkin(), 200, 100));
    image->SetPosition({10, 20});
    EXPECT_EQ(image->GetLeftBorder(), 8.0f);
    EXPECT_EQ(image->GetRightBorder(), 8.0f);
    EXPECT_EQ(image->GetTopBorder(), 8.0f);
    EXPECT_EQ(image->GetBottomBorder(), 8.0f);
    const float x[] = {10, 18, 202};
    const float w[] = {8, 184, 8};
    const float y[] = {112, 28, 20};
    const float h[] = {8, 84, 8};
    // Cells run left to right along rows, top row first: k % 3 picks the column and k / 3 the row.
    // At position (10, 20) and size 200 by 100, the columns start at 10, 18 and 202 (10 + 200 -
    // 8), and the rows at 112 (20 + 100 - 8), 28 and 20.
    for (int k = 0; k < GuiImage::kCellCount; ++k)
        ExpectCell(*image, k, {x[k % 3], y[k / 3], w[k % 3], h[k / 3]});
    const GUI::TRectangle& top = image->GetCell(1);
    // For the top-edge cell, the texture spans 8/64 = 0.125 to 56/64 = 0.875 across and 24/32 =
    // 0.75 to 1 up.
    EXPECT_FLOAT_EQ(top.GetTexturePair(0).x, 0.125f);
    EXPECT_FLOAT_EQ(top.GetTexturePair(0).y, 0.75f);
    EXPECT_FLOAT_EQ(top.GetTexturePair(2).x, 0.875f);
    EXPECT_FLOAT_EQ(top.GetTexturePair(2).y, 1.0f);
    EXPECT_FALSE(image->GetCentreCell() != GUI::NRectangle(18, 28, 184, 84));
}

TEST_F(GuiImageTest, SettersChangeOnlyWhatDiffers)
{
    const Core::SmartPointer<GuiImage> image(new GuiImage(ExampleSkin(), 200, 100));
    image->Draw(GUI::NRectangle(0, 0, 800, 600));
    ASSERT_FALSE(image->IsDirty());
    // The skin has one frame, so 1 and -1 fall back to frame 0. Like 0 itself, they leave the
    // image clean.
    for (const std::int32_t frame : {1, -1, 0}) {
        image->SetFrame(frame);
        EXPECT_EQ(image->GetFrame(), 0);
        EXPECT_FALSE(image->IsDirty()) << frame;
    }
    image->SetWidth(200);
    image->SetOpacity(1);
    image->SetDepth(0);
    // Equal values and a NaN width change nothing, so the image must still be clean.
    image->SetWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(image->IsDirty());
    image->SetWidth(300);
    EXPECT_TRUE(image->IsDirty());
    // At the origin, width 300 moves the top-right cell to x = 300 - 8 = 292, and the top row
    // stays at 100 - 8 = 92.
    ExpectCell(*image, 2, {292, 92, 8, 8});
}

TEST_F(GuiImageTest, AnUnchangedImageIsOnlyResubmitted)
{
    const Core::SmartPointer<GuiImage> image(new GuiImage(ExampleSkin(), 200, 100));
    image->SetDepth(5);
    image->Draw(GUI::NRectangle(0, 0, 800, 600));
    ASSERT_EQ(Queued().size(), 9u);
    EXPECT_EQ(Queued()[4]->GetDepth(), 5.0f);

    GUI::Graphics* graphics = GUI::GetGraphics();
    graphics->SetDepth(42);
    // Drawing an unchanged image queues the same nine items again. The shared Graphics keeps its
    // depth of 42 rather than taking the image's 5.
    image->Draw(GUI::NRectangle(0, 0, 800, 600));
    EXPECT_EQ(Queued().size(), 18u);
    EXPECT_EQ(graphics->GetDepth(), 42.0f);

    image->SetVisible(false);
    // A hidden image queues nothing, and its clip rectangle stays the one from the last draw.
    image->Draw(GUI::NRectangle(0, 0, 100, 100));
    EXPECT_EQ(Queued().size(), 18u);
    EXPECT_FALSE(image->GetClipRectangle() != GUI::NRectangle(0, 0, 800, 600));
    EXPECT_EQ(image->GetItem(4)->depth, 5.0f);
}

TEST_F(GuiImageTest, AnImageSmallerThanItsBordersDropsItsMiddle)
{
    // A 10 by 10 size with 8-pixel borders leaves no room for the middle, so the middle column and
    // row get zero size. Only the four corners are queued, and they overlap: the top-right starts
    // at 100 + 10 - 8 = 102 both ways.
    const Core::SmartPointer<GuiImage> image(new GuiImage(ExampleSkin(), 10, 10));
    image->SetPosition({100, 100});
    EXPECT_EQ(image->GetCell(4).width, 0.0f);
    ExpectCell(*image, 2, {102, 102, 8, 8});
    image->Draw(GUI::NRectangle(0, 0, 800, 600));
    EXPECT_EQ(Queued().size(), 4u);
}

TEST_F(GuiImageTest, TheReskinTakesTheSettingsButNotThePosition)
{
    // This frame has 4-pixel borders on its 32 by 32 part of the picture.
    const SkinFrame second{0, 0, 32, 32, 4, 28, 4, 28};
    const Core::SmartPointer<GuiImage> image(
        new GuiImage(WriteSkin("two", SkinBytes(2, {kExampleFrame, second})), 200, 100));
    image->SetFrame(1);
    image->SetColor({0.5f, 0.25f, 1, 1});
    image->SetOpacity(0.5f);
    image->SetDepth(3);
    image->SetVisible(false);
    image->SetPosition({40, 50});

    // In the new skin, frame 1 is kExampleFrame, so the clone at frame 1 shows border 8, not 4.
    // The settings are copied, but the position goes back to the origin and the clone starts
    // dirty.
    const Core::SmartPointer<GuiImage> again = image->CloneWithSkin(WriteSkin("again", SkinBytes(2, {second, kExampleFrame})));
    EXPECT_EQ(again->GetFrame(), 1);
    EXPECT_EQ(again->GetLeftBorder(), 8.0f);
    EXPECT_EQ(again->GetColor().g, 0.25f);
    EXPECT_EQ(again->GetOpacity(), 0.5f);
    EXPECT_EQ(again->GetDepth(), 3.0f);
    EXPECT_FALSE(again->IsVisible());
    EXPECT_EQ(again->GetWidth(), 200.0f);
    EXPECT_EQ(again->GetPosition(), (Math::Vector2D{0, 0}));
    EXPECT_TRUE(again->IsDirty());

    // A one-frame skin cannot hold frame 1, so the clone falls back to frame 0.
    const Core::SmartPointer<GuiImage> single = image->CloneWithSkin(ExampleSkin());
    EXPECT_EQ(single->GetFrame(), 0);
}

TEST_F(GuiImageTest, WrittenAndReadBackItIsTheSameImage)
{
    const Core::SmartPointer<GuiImage> image(new GuiImage(GUI::GetSkinPath("DefaultButtonSkin"), 75, 25));
    image->SetFrame(3);
    image->SetPosition({5, 6});
    image->SetColor({0.5f, 0.5f, 0.5f, 1});
    image->Draw(GUI::NRectangle(1, 2, 300, 400));
    Core::MemoryFile file;
    file.WriteObject(image.Get());
    const std::vector<std::uint8_t> bytes = FileBytes(file);
    // The read works on a copy of the written bytes, not on the file that wrote them.
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    const Core::SmartPointer<GuiImage> back(in.ReadObjectAs<GuiImage>());
    ASSERT_FALSE(in.HasFailed());
    ASSERT_NE(back.Get(), nullptr);
    EXPECT_EQ(back->GetName(), image->GetName());
    for (int k = 0; k < GuiImage::kCellCount; ++k) {
        EXPECT_FALSE(back->GetCell(k) != image->GetCell(k)) << k;
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(back->GetCell(k).GetTexturePair(corner), image->GetCell(k).GetTexturePair(corner));
    }
    EXPECT_EQ(back->GetRightBorder(), image->GetRightBorder());
    EXPECT_EQ(back->GetFrames().size(), 5u);
    EXPECT_EQ(back->GetFrame(), 3);
    EXPECT_EQ(back->GetPosition(), image->GetPosition());
    EXPECT_EQ(back->GetColor().r, 0.5f);
    EXPECT_FALSE(back->GetClipRectangle() != image->GetClipRectangle());
    EXPECT_EQ(back->GetTextureWidth(), 128.0f);
    ASSERT_NE(back->GetTexture(), nullptr);
    EXPECT_EQ(back->GetTexture(), image->GetTexture());
    // A read image comes back dirty, so its items are rebuilt on the next draw.
    EXPECT_TRUE(back->IsDirty());
}

TEST_F(GuiImageTest, TheGeneratedButtonSkinLaysOutItsThinBorders)
{
    const Core::SmartPointer<GuiImage> image(new GuiImage(GUI::GetSkinPath("DefaultButtonSkin"), 75, 25));
    ASSERT_EQ(image->GetFrames().size(), 5u);
    // The button skin has 2-pixel borders: 75 - 2 - 2 = 71 across and 25 - 2 - 2 = 21 up.
    const float w[] = {2, 71, 2};
    const float h[] = {2, 21, 2};
    for (int k = 0; k < GuiImage::kCellCount; ++k) {
        EXPECT_EQ(image->GetCell(k).width, w[k % 3]) << k;
        EXPECT_EQ(image->GetCell(k).height, h[k / 3]) << k;
    }
}

// Each is named on stderr once, with why, however many images load it.
TEST_F(GuiImageTest, BrokenSkinsHaveNoFramesDrawNothingAndAreNamedOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::string damaged = "damaged";
    // The damaged files cover a zero or negative count, a count far beyond the bytes, fewer frames
    // than counted, NaN and infinite frame values, and a file too short to hold the count.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zero", SkinBytes(0, {})},
        {"negative", SkinBytes(-1, {kExampleFrame})},
        {"huge", SkinBytes(0x7FFFFFFF, {kExampleFrame})},
        {"short", SkinBytes(3, {kExampleFrame, kExampleFrame})},
        {"nan", SkinBytes(1, {{0, 0, 64, nan, 8, 56, 8, 24}})},
        {"infinite", SkinBytes(1, {{0, 0, 64, 32, 8, infinity, 8, 24}})},
        {"tiny", "\x01\x00"},
    };
    // Each skin path with why it cannot be used.
    std::vector<std::pair<std::string, std::string>> skins;
    for (const auto& c : cases)
        skins.emplace_back(WriteSkin(c.name, c.bytes), damaged);
    // A skin whose picture is there, and whose ".gui" file make leaves.
    const auto kind = [this, &skins](const std::string& name, const std::string& reason, auto make) {
        const std::string path = folder_.Path() + "/" + name;
        RendererTest::WriteSolidPng(path + ".png", 64, 32, 128, 128, 128);
        // The maker gets the ".gui" path and may leave it absent, or put a folder, pipe, link or
        // unreadable file there.
        make(path + ".gui");
        skins.emplace_back(path, reason);
    };
    kind("missing", "No such file", [](const std::string&) {});
    kind("folder", "not a regular file", [](const std::string& path) { std::filesystem::create_directory(path); });
    kind("fifo", "not a regular file", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); });
    // A link pointing to itself can never be resolved.
    kind("loop", "symbolic links", [](const std::string& path) { std::filesystem::create_symlink(path, path); });
    // Permissions do not hold the superuser back: the file would read.
    if (::geteuid() != 0) {
        kind("locked", "ermission denied", [this](const std::string& path) {
            folder_.WriteFile("locked.gui", SkinBytes(1, {kExampleFrame}));
            // With no permissions, opening fails for any user but the superuser.
            std::filesystem::permissions(path, std::filesystem::perms::none);
        });
    }
    for (const auto& [path, reason] : skins) {
        // Capturing around both loads of a path checks that the second load of the same skin adds
        // no second line.
        testing::internal::CaptureStderr();
        for (int load = 0; load < 2; ++load) {
            const Core::SmartPointer<GuiImage> image(new GuiImage(path, 200, 100));
            EXPECT_TRUE(image->GetFrames().empty()) << path;
            for (int k = 0; k < GuiImage::kCellCount; ++k)
                EXPECT_FALSE(image->GetCell(k).IsValid()) << path << " cell " << k;
            image->SetPosition({10, 10});
            image->Draw(GUI::NRectangle(0, 0, 800, 600));
            EXPECT_TRUE(Queued().empty()) << path;
        }
        const std::string said = testing::internal::GetCapturedStderr();
        SCOPED_TRACE(path);
        KelTest::ExpectOneLineNaming(said, path + ".gui", reason);
    }
}

class StoredImage : public GuiImageTest
{
protected:
    void SetUp() override
    {
        GuiImageTest::SetUp();
        const Core::SmartPointer<GuiImage> image(new GuiImage(ExampleSkin(), 200, 100));
        Core::MemoryFile file;
        // The name length is kept so FrameOffset can step over the variable-length name.
        image->Write(file);
        bytes_ = FileBytes(file);
        nameLength_ = image->GetName().size();
    }

    // Where the frame index stands; the frame count follows it.
    std::size_t FrameOffset() const { return 4 + nameLength_ + 9 * 48 + 6 * 4 + 1 + 16 + 4 * 4 + 8; }

    void Patch(std::size_t offset, std::uint32_t value)
    {
        const std::string field = Int32Bytes(value);
        // Overwrites four bytes at the offset with the value, lowest byte first.
        std::memcpy(&bytes_[offset], field.data(), 4);
    }

    // A registry-made image read from the bytes.
    Core::SmartPointer<GuiImage> ReadBack(bool& failed) const
    {
        Core::MemoryFile in(bytes_.data(), static_cast<int>(bytes_.size()));
        // A default-made image is filled by Read, the same way as an image made by the registry.
        Core::SmartPointer<GuiImage> image(new GuiImage());
        image->Read(in);
        failed = in.HasFailed();
        return image;
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t nameLength_ = 0;
};

TEST_F(StoredImage, ImpossibleFramesFailTheRead)
{
    // Offset 0 patches the frame index and offset 4 the count after it. With one frame stored,
    // index 1 is already past the frames.
    const struct
    {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    } cases[] = {
        {"count beyond the bytes", 4, 0x7FFFFFFF},
        {"negative count", 4, 0xFFFFFFFF},
        {"frame past the frames", 0, 1},
        {"negative frame", 0, 0xFFFFFFFF},
    };
    const std::vector<std::uint8_t> original = bytes_;
    for (const auto& c : cases) {
        // Each case starts again from the unpatched bytes, so only one field is ever wrong.
        bytes_ = original;
        Patch(FrameOffset() + c.offset, c.value);
        bool failed = false;
        const Core::SmartPointer<GuiImage> image = ReadBack(failed);
        EXPECT_TRUE(failed) << c.what;
        EXPECT_TRUE(image->GetFrames().empty()) << c.what;
        // A failed read leaves the image with neither frames nor a name.
        EXPECT_TRUE(image->GetName().empty()) << c.what;
    }
}

TEST_F(StoredImage, AStoredNameOnlyNamesASkin)
{
    std::vector<std::uint8_t> renamed;
    const std::string name = "..\\..\\x\\x";
    const std::string length = Int32Bytes(static_cast<std::uint32_t>(name.size()));
    renamed.insert(renamed.end(), length.begin(), length.end());
    renamed.insert(renamed.end(), name.begin(), name.end());
    // The new length and name go first, then everything after the old name, unchanged.
    renamed.insert(renamed.end(), bytes_.begin() + 4 + static_cast<std::ptrdiff_t>(nameLength_), bytes_.end());
    bytes_ = renamed;
    bool failed = true;
    const Core::SmartPointer<GuiImage> image = ReadBack(failed);
    ASSERT_FALSE(failed);
    // Only the last part of the stored name, "x", is kept and looked up among the skins. The read
    // then loads that skin's ".png" picture and its single frame.
    EXPECT_EQ(image->GetName(), GUI::GetSkinPath("x"));
    ASSERT_NE(image->GetTexture(), nullptr);
    EXPECT_EQ(image->GetTexture()->GetFileName(), GUI::GetSkinPath("x") + ".png");
    EXPECT_EQ(image->GetFrames().size(), 1u);
}

TEST_F(GuiImageTest, TheRegistryMakesAnEmptyImageWithoutReadingFiles)
{
    const Core::SmartPointer<Core::Object> object(Core::ClassRegistry::GetInstance().CreateObject("GUI::GuiImage"));
    auto* image = dynamic_cast<GuiImage*>(object.Get());
    ASSERT_NE(image, nullptr);
    // The registry-made image reads no files: it keeps the default 32 by 32 size with no frames,
    // name or texture.
    EXPECT_EQ(image->GetWidth(), 32.0f);
    EXPECT_EQ(image->GetHeight(), 32.0f);
    EXPECT_TRUE(image->GetFrames().empty());
    EXPECT_TRUE(image->GetName().empty());
    EXPECT_EQ(image->GetTexture(), nullptr);
}

} // namespace
} // namespace GuiTest
