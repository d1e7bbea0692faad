/*
 * Checks sprite drawing and sprite streaming. A GL test harness renders sprites into a pixel
 * scene, and pixels are read back to see which cell of a 32 x 32 four-colour picture each frame
 * and flip shows. A sprite with two animations is written to a memory stream and read back, and
 * the test checks that it shares the registry's texture. Stored texture names are read back as a
 * base name inside the resource directory. SetUp writes the picture into the fixture's temporary
 * folder before each test, and AddSprite loads it through the texture registry.
 */
#include "core/MemoryFile.h"
#include "core/String.h"
#include "engine/RegisterClasses.h"
#include "engine/Sprite.h"
#include "engine/SpriteAnimation.h"
#include "renderer/TextureRegistry.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/PixelScene.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::Sprite;
using Engine::SpriteAnimation;
using KelTest::Rgb;

using KelTest::kRed;
using KelTest::kGreen;
using KelTest::kBlue;
using KelTest::kYellow;

// A 32 x 32 picture of 16-pixel cells. Rows of the grid count from the
// bottom of the image: cell (0, 0) is its bottom-left quarter.
void WriteCells(const std::string& path)
{
    // Pixels go into the buffer row by row from the top of the image, so the first 16 rows hold
    // blue and yellow and the last 16 hold red and green. Cell (0, 0) is therefore red, (1, 0)
    // green, (0, 1) blue and (1, 1) yellow. That is the order FramesShowTheirCells expects.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool top = y < 16;
            const bool right = x >= 16;
            const Rgb colour = top ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                     static_cast<std::uint8_t>(colour.b), 255});
        }
    }
    // Four bytes per pixel with alpha always 255, so the buffer holds 32 * 32 * 4 = 4096 bytes.
    RendererTest::WritePng(path, 32, 32, rgba);
}

class SpriteDraw : public KelTest::EngineGLTest
{
protected:
    void SetUp() override
    {
        EngineGLTest::SetUp();
        // The base SetUp runs first, so the harness is ready before the picture is written and
        // before any test loads it through the registry.
        WriteCells(CellsPath());
    }

    std::string CellsPath() const { return folder_.Path() + "/cells.png"; }

    // A playing sprite of one animation over the cells picture, attached to
    // the scene at the origin.
    SmartPointer<Sprite> AddSprite(int frameSide, const std::vector<Engine::SpriteFrame>& frames)
    {
        // The same frameSide is used for frame width and height. A side of 16 gives four cells in
        // a 2 x 2 grid, and a side of 32 gives one frame covering the whole picture.
        SmartPointer<SpriteAnimation> animation(new SpriteAnimation(
            Renderer::TextureRegistry::GetTexture(CellsPath(), false), frameSide, frameSide, frames));
        SmartPointer<Sprite> sprite(new Sprite({animation}));
        scene_.scene->Attach(sprite.Get());
        return sprite;
    }

    KelTest::TemporaryFolder folder_;
    KelTest::PixelScene scene_;
};

TEST_F(SpriteDraw, FramesShowTheirCells)
{
    // Frames are given as column, row and delay, so the four frames walk the grid in the same
    // order as expected below.
    const std::vector<Engine::SpriteFrame> frames = {{0, 0, 1.0f}, {1, 0, 1.0f}, {0, 1, 1.0f}, {1, 1, 1.0f}};
    SmartPointer<Sprite> sprite = AddSprite(16, frames);
    const Rgb expected[] = {kRed, kGreen, kBlue, kYellow};
    for (int frame = 0; frame < 4; ++frame) {
        sprite->SetCurrentFrameIndex(static_cast<unsigned>(frame), true);
        scene_.Render();
        // Pixel (32, 32) is the centre of the window, where the sprite is attached at the origin.
        EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(32, 32), expected[frame]) << "frame " << frame;
        // 16 x 16 pixels around the centre, nothing beyond.
        EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(24, 24), expected[frame]) << "frame " << frame;
        // A 16-pixel quad centred on pixel 32 spans pixels 24 to 39. Pixel 23 lies just outside
        // that span, so it must still show black.
        EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(23, 23), (Rgb{0, 0, 0})) << "frame " << frame;
    }
}

TEST_F(SpriteDraw, FlipsMirrorTheQuad)
{
    // One 32-pixel frame shows the whole picture as a quad from 16 to 47. Points 20 and 44 each
    // sit well inside one quarter of it.
    SmartPointer<Sprite> sprite = AddSprite(32, {{0, 0, 1.0f}});
    const struct
    {
        bool horizontal;
        bool vertical;
        // Bottom left, bottom right, top left, top right.
        Rgb corners[4];
    } cases[] = {
        {false, false, {kRed, kGreen, kBlue, kYellow}},
        {true, false, {kGreen, kRed, kYellow, kBlue}},
        {false, true, {kBlue, kYellow, kRed, kGreen}},
        // Both: the half turn.
        {true, true, {kYellow, kBlue, kGreen, kRed}},
    };
    // A horizontal flip swaps left and right corners, and a vertical flip swaps bottom and top
    // corners. Each case sets both flags, so nothing is carried over from the previous case.
    for (const auto& c : cases) {
        sprite->SetFlipHorizontal(c.horizontal);
        sprite->SetFlipVertical(c.vertical);
        scene_.Render();
        const int points[4][2] = {{20, 20}, {44, 20}, {20, 44}, {44, 44}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(points[i][0], points[i][1]), c.corners[i])
                << "flips " << c.horizontal << c.vertical << ", corner " << i;
        }
    }
}

TEST_F(SpriteDraw, StreamRoundTripSharesTheRegistrysTexture)
{
    Engine::RegisterClasses();
    Engine::RenderingApplication& application = KelTest::TestApplication();
    // The resource directory is set so that the reader resolves the stored texture name inside the
    // test folder.
    application.SetResourceDirectory(folder_.Path());
    // The key joins the folder and the name with a backslash, the form the reader builds. The
    // reader should therefore find this registry entry rather than load a second texture, which is
    // what the pointer checks below verify.
    const std::string key = folder_.Path() + "\\cells.png";
    SmartPointer<Renderer::ITexture> texture = Renderer::TextureRegistry::GetTexture(key, true);

    SmartPointer<SpriteAnimation> walk(new SpriteAnimation(texture, 16, 16, {{0, 0, 0.5f}, {1, 1, 0.25f}}));
    walk->SetName("walk");
    walk->SetLoopStartingFrame(1);
    SmartPointer<SpriteAnimation> still(new SpriteAnimation(texture, 32, 32, {{0, 0, 1.0f}}));
    still->SetName("still");
    SmartPointer<Sprite> sprite(new Sprite({walk, still}));
    // The sprite's state is moved away from its defaults (second animation, half opacity, vertical
    // flip, playing), so each field is checked against a value the reader could not produce by
    // default.
    sprite->SetCurrentAnimationIndex(1, false);
    sprite->SetOpacity(0.5f);
    sprite->SetFlipVertical(true);
    sprite->Play(true);

    Core::MemoryFile written;
    written.WriteObject(sprite.Get());
    Core::MemoryFile file(written.GetBuffer().GetData(), written.GetBuffer().GetSize());
    SmartPointer<Sprite> read(file.ReadObjectAs<Sprite>());
    // The directory is reset before any ASSERT can leave the test early, so later tests do not
    // read from this test's folder.
    application.SetResourceDirectory("");
    ASSERT_FALSE(file.HasFailed());
    ASSERT_NE(read.Get(), nullptr);
    ASSERT_EQ(read->GetAnimationsCount(), 2);
    const SpriteAnimation& readWalk = *read->GetAnimation(0);
    const SpriteAnimation& readStill = *read->GetAnimation(1);
    EXPECT_EQ(readWalk.GetName(), "walk");
    EXPECT_EQ(readStill.GetName(), "still");
    ASSERT_EQ(readWalk.GetFramesCount(), 2);
    EXPECT_EQ(readWalk.GetFrame(1)->column, 1);
    EXPECT_EQ(readWalk.GetFrame(1)->row, 1);
    EXPECT_EQ(readWalk.GetFrame(1)->delay, 0.25f);
    EXPECT_EQ(readWalk.GetLoopStartingFrame(), 1);
    // The loop end was never set. It comes back as 1, the last of walk's two frames.
    EXPECT_EQ(readWalk.GetLoopEndingFrame(), 1);
    EXPECT_EQ(readStill.GetFrameWidth(), 32);
    EXPECT_EQ(readWalk.GetTexture().Get(), texture.Get());
    EXPECT_EQ(readStill.GetTexture().Get(), texture.Get());
    EXPECT_EQ(read->GetCurrentAnimationIndex(), 1);
    EXPECT_EQ(read->GetOpacity(), 0.5f);
    EXPECT_TRUE(read->GetFlipVertical());
    EXPECT_FALSE(read->GetFlipHorizontal());
    EXPECT_TRUE(read->IsPlaying());
    // The modulation colour was never set, so its red component comes back at 1.
    EXPECT_EQ(read->GetModulationColor().r, 1.0f);
}

// An animation record naming its texture storedName, read with the
// resource directory set to folder.
SmartPointer<SpriteAnimation> ReadAnimationNaming(const std::string& folder, const std::string& storedName)
{
    // The record is built by hand rather than by Write, so any stored name can be tried. The same
    // MemoryFile is then read from. A byte count of zero left afterwards shows that Read consumed
    // exactly these fields.
    Core::MemoryFile file;
    file.WriteUInt32(0);
    Core::WriteString(file, "named");
    Core::WriteString(file, storedName);
    for (int i = 0; i < 4; ++i)
        file.WriteInt32(0);
    Engine::RenderingApplication& application = KelTest::TestApplication();
    application.SetResourceDirectory(folder);
    SmartPointer<SpriteAnimation> animation(new SpriteAnimation());
    animation->Read(file);
    // The directory is reset straight after Read, so the expectations below run with no directory
    // set.
    application.SetResourceDirectory("");
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetBytesLeft(), 0);
    return animation;
}

TEST_F(SpriteDraw, StoredTextureNamesStayInTheResourceDirectory)
{
    // The 4 x 2 size tells this file apart from the 256-wide test pattern that unusable names fall
    // back to.
    RendererTest::WriteSolidPng(folder_.Path() + "/x.png", 4, 2, 10, 20, 30);
    for (const char* name : {"..\\..\\x.png", "../x.png", "x.png"}) {
        SmartPointer<SpriteAnimation> animation = ReadAnimationNaming(folder_.Path(), name);
        ASSERT_NE(animation->GetTexture().Get(), nullptr) << name;
        EXPECT_EQ(animation->GetTexture()->GetFileName(), folder_.Path() + "\\x.png") << name;
        EXPECT_EQ(animation->GetTexture()->GetWidth(), 4) << name;
    }
    // Names that leave no file take the test pattern and open nothing.
    for (const char* name : {"..", ".", "", "a\\..", "b/."}) {
        SmartPointer<SpriteAnimation> animation = ReadAnimationNaming(folder_.Path(), name);
        ASSERT_NE(animation->GetTexture().Get(), nullptr) << name;
        EXPECT_EQ(animation->GetTexture()->GetFileName(), "") << name;
        EXPECT_EQ(animation->GetTexture()->GetWidth(), 256) << name;
    }
}

// Only the text after the last slash of either kind is kept, and it is joined to the directory
// with a backslash. Names that end in a separator, or whose last element is empty, "." or "..",
// give an empty path. "..." is kept as an ordinary name.
TEST(AnimationTexturePath, KeepsOnlyTheBaseName)
{
    const struct
    {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"x.png", "res\\x.png"},         {"..\\..\\x.png", "res\\x.png"}, {"../x.png", "res\\x.png"},
        {"C:\\Game\\x.png", "res\\x.png"}, {"/etc/x.png", "res\\x.png"},   {"..", ""},
        {".", ""},                        {"", ""},                        {"dir\\", ""},
        {"...", "res\\..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::AnimationTexturePath("res", c.stored), c.expected) << c.stored;
}

} // namespace
