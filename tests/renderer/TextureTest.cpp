/*
 * Exercises texture loading through the texture registry against a live OpenGL context. Each test
 * writes pictures into a temporary folder, asks TextureRegistry::GetTexture for them by path, and
 * reads back with LevelSize what OpenGL actually holds. The tests expect the registry to share one
 * texture per exact name while any holder lives, and to load the file again once the last holder
 * has gone. A file that is missing, cannot be decoded, is too large or is cut short is expected to
 * give a 256x256 test pattern under the name that was asked for, with a single line on stderr.
 * NoNpotTextures runs only when the driver's non-power-of-two support has been taken away through
 * Mesa's extension override.
 */
#include "renderer/Bitmap.h"
#include "renderer/TextureOGL.h"
#include "renderer/TextureRegistry.h"
#include "tests/support/StderrLines.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/GLHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <cstring>
#include <vector>
#include <utility>

namespace {

using Size = std::pair<int, int>;

// The size of a level of a texture as OpenGL holds it; (0, 0) for a level it
// does not have.
Size LevelSize(const Renderer::ITexture& texture, int level)
{
    // Level queries act on whatever texture is bound, so the texture is bound first and the
    // binding is set back to 0 afterwards.
    glBindTexture(GL_TEXTURE_2D, texture.GetHandle());
    GLint width = 0;
    GLint height = 0;
    // For a level the texture does not have, OpenGL reports a width and height of 0, which is how
    // the tests find where a mipmap chain ends.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {width, height};
}

class Textures : public KelTest::GLTest
{
protected:
    std::string PathOf(const std::string& name) const { return folder_.Path() + "/" + name; }

    // mipmaps only matters on the first load of a name; a later request for the same name gets the
    // existing texture as it is.
    static Core::SmartPointer<Renderer::ITexture> Get(const std::string& file, bool mipmaps = false)
    {
        return Renderer::TextureRegistry::GetTexture(file, mipmaps);
    }

    KelTest::TemporaryFolder folder_;
};

TEST_F(Textures, NonPowerOfTwoPictureIsUploadedAtItsSize)
{
    // Without this extension the upload size would be rounded to powers of two, as NoNpotTextures
    // checks, so this test needs the extension to be present.
    ASSERT_TRUE(Renderer::IsExtensionSupported("GL_ARB_texture_non_power_of_two"));
    RendererTest::WriteSolidPng(PathOf("a.png"), 300, 200, 10, 20, 30);
    const Core::SmartPointer<Renderer::ITexture> texture = Get(PathOf("a.png"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(LevelSize(*texture, 0), (Size{300, 200}));
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
    EXPECT_EQ(texture->GetDimension(), 1);
    EXPECT_EQ(texture->GetFormat(), 0);
    EXPECT_FALSE(texture->HasMipmaps());
    EXPECT_EQ(texture->GetFileName(), PathOf("a.png"));
}

TEST_F(Textures, MipmapsGoDownToOnePixel)
{
    RendererTest::WriteSolidPng(PathOf("a.png"), 64, 32, 200, 100, 50);
    const Core::SmartPointer<Renderer::ITexture> texture = Get(PathOf("a.png"), true);
    EXPECT_TRUE(texture->HasMipmaps());
    // For 64x32 the levels are 64x32, 32x16, 16x8, 8x4, 4x2, 2x1 and 1x1. At level 6, 32 >> 6 is
    // 0, and the max keeps the height at 1.
    for (int level = 0; level < 7; ++level)
        EXPECT_EQ(LevelSize(*texture, level), (Size{64 >> level, std::max(1, 32 >> level)})) << level;
    EXPECT_EQ(LevelSize(*texture, 7), (Size{0, 0}));

    // Every level keeps the picture's colour.
    glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
    GLubyte texel[4] = {0, 0, 0, 0};
    // Level 6 is the single 1x1 texel, the average of the whole picture, so a solid picture keeps
    // its colour there within rounding error.
    glGetTexImage(GL_TEXTURE_2D, 6, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_NEAR(texel[0], 200, 2);
    EXPECT_NEAR(texel[1], 100, 2);
    EXPECT_EQ(texel[3], 255);
}

// Whether every pixel is opaque is known from the picture; the test pattern
// is.
TEST_F(Textures, OpacityComesFromThePicture)
{
    RendererTest::WriteSolidPng(PathOf("solid.png"), 4, 4, 1, 2, 3);
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    // Index 7 is the alpha byte of the second pixel at 4 bytes per pixel, so exactly one pixel of
    // edge.png is slightly transparent.
    rgba[7] = 254;
    RendererTest::WritePng(PathOf("edge.png"), 4, 4, rgba);
    EXPECT_TRUE(Get(PathOf("solid.png"), true)->IsOpaque());
    EXPECT_FALSE(Get(PathOf("edge.png"), true)->IsOpaque());
    // A missing file gets the test pattern, and the pattern reports itself as opaque.
    EXPECT_TRUE(Get(PathOf("missing.png"))->IsOpaque());
}

TEST_F(Textures, SharedByNameUntilTheLastHolderGoes)
{
    RendererTest::WriteSolidPng(PathOf("a.png"), 16, 8, 1, 2, 3);
    Core::SmartPointer<Renderer::ITexture> first = Get(PathOf("a.png"));
    Core::SmartPointer<Renderer::ITexture> second = Get(PathOf("a.png"), true);
    // The second request returns the registry's existing texture, so both holders point to the
    // same object.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_FALSE(second->HasMipmaps()) << "a later mipmap request is ignored";
    // The path with ./ names the same file on disk, but it is a different key, so the registry
    // makes a second texture for it.
    EXPECT_NE(Get(folder_.Path() + "/./a.png").Get(), first.Get()) << "names are exact keys";

    // Once both holders are gone the registry forgets the name, so the 4x2 file written next is
    // read afresh rather than served from the earlier 16x8 load.
    first = nullptr;
    second = nullptr;
    RendererTest::WriteSolidPng(PathOf("a.png"), 4, 2, 1, 2, 3);
    const Core::SmartPointer<Renderer::ITexture> third = Get(PathOf("a.png"));
    EXPECT_EQ(third->GetWidth(), 4);
    EXPECT_EQ(third->GetHeight(), 2);
}

TEST_F(Textures, MissingFileGivesTheTestPatternUnderItsName)
{
    const std::string missing = PathOf("missing.png");
    const Core::SmartPointer<Renderer::ITexture> texture = Get(missing);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(LevelSize(*texture, 0), (Size{256, 256}));
    EXPECT_EQ(texture->GetFileName(), missing);
    EXPECT_EQ(Get(missing).Get(), texture.Get());
    const auto& listed = Renderer::TextureRegistry::GetInstance()->GetTextures();
    EXPECT_NE(std::find(listed.begin(), listed.end(), texture.Get()), listed.end());
}

TEST_F(Textures, PictureLargerThanTheCapIsTheTestPatternAndSaidOnce)
{
    const std::string wide = PathOf("wide.png");
    // One pixel beyond kMaxImageSide is enough for the picture to be refused.
    RendererTest::WriteSolidPng(wide, Renderer::kMaxImageSide + 1, 1, 1, 2, 3);
    // stderr is captured around this single request, so the line count below covers only this
    // load.
    testing::internal::CaptureStderr();
    const Core::SmartPointer<Renderer::ITexture> texture = Get(wide);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LevelSize(*texture, 0), (Size{256, 256}));
    EXPECT_NE(said.find(wide), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Textures are loaded again whenever a level asks after the last holder
// went; a picture that does not load is named once, with the reason.
TEST_F(Textures, APictureThatDoesNotLoadIsNamedOnceWithTheReason)
{
    folder_.WriteFile("damaged.png", "\x89PNG\r\n\x1a\n but nothing after");
    // The width and height of 4 with 16-byte rows call for 64 bytes of surface data, but only 10
    // bytes follow.
    folder_.WriteFile("short.raw", RendererTest::RawSurfaceBytes(0, 4, 4, 16, std::vector<std::uint8_t>(10, 1)));
    const struct
    {
        const char* name;
        const char* reason;
    } cases[] = {
        {"missing.png", "No such file"},
        {"damaged.png", "the decoder says"},
        {"missing.raw", "No such file"},
        {"short.raw", "cut short"},
    };
    for (const auto& c : cases) {
        // Asked for in the engine's form, named in the file system's.
        const std::string path = PathOf(c.name);
        testing::internal::CaptureStderr();
        // Each Get returns a temporary that dies at the end of the statement, so each of the three
        // rounds loads the file again, yet only one report is expected.
        for (int load = 0; load < 3; ++load)
            EXPECT_EQ(Get(folder_.Path() + "\\" + c.name)->GetWidth(), 256) << c.name;
        const std::string said = testing::internal::GetCapturedStderr();
        KelTest::ExpectOneLineNaming(said, path, c.reason);
    }
}

TEST_F(Textures, RawSurfaceFileBecomesOneLevel)
{
    // Two rows of 8 bytes make a 2x2 surface, so the 16 bytes fill it exactly.
    folder_.WriteFile("a.raw", RendererTest::RawSurfaceBytes(9, 2, 2, 8, std::vector<std::uint8_t>(16, 77)));
    const Core::SmartPointer<Renderer::ITexture> texture = Get(PathOf("a.raw"));
    EXPECT_EQ(LevelSize(*texture, 0), (Size{2, 2}));
    EXPECT_EQ(texture->GetFormat(), 0);
    const Core::SmartPointer<Renderer::ITexture> mipmapped = Get(PathOf("missing.raw"), true);
    EXPECT_TRUE(mipmapped->HasMipmaps());
    // The test pattern is 256 wide, and 256 >> 8 is 1, so level 8 is the last level of a mipmapped
    // pattern.
    EXPECT_EQ(LevelSize(*mipmapped, 8), (Size{1, 1}));
}

TEST_F(Textures, ReloadDeletesTheOldNameOnce)
{
    RendererTest::WriteSolidPng(PathOf("a.png"), 8, 8, 1, 2, 3);
    const Core::SmartPointer<Renderer::ITexture> texture = Get(PathOf("a.png"));
    const GLuint old = texture->GetHandle();
    texture->Reload();
    // Reload may keep the same name or take a new one; if it takes a new one, the old name must
    // have been deleted.
    EXPECT_TRUE(texture->GetHandle() == old || !glIsTexture(old)) << "the old name is gone";
    EXPECT_TRUE(glIsTexture(texture->GetHandle()));

    // After Unload the name may go to someone else (a compatibility context
    // takes any name at its first bind): Reload must leave it alone.
    texture->Unload();
    const GLuint unloaded = texture->GetHandle();
    EXPECT_FALSE(glIsTexture(unloaded));
    // In a compatibility context, binding an unused name creates a texture under it, so this name
    // now belongs to the test and not to the texture.
    glBindTexture(GL_TEXTURE_2D, unloaded);
    glBindTexture(GL_TEXTURE_2D, 0);
    texture->Reload();
    EXPECT_TRUE(glIsTexture(unloaded));
    EXPECT_TRUE(glIsTexture(texture->GetHandle()));
    EXPECT_NE(texture->GetHandle(), unloaded);
    // The test created this name by binding it, so the test deletes it.
    glDeleteTextures(1, &unloaded);
}

TEST_F(Textures, TextureHeldPastTheRendererLeavesQuietly)
{
    RendererTest::WriteSolidPng(PathOf("a.png"), 8, 8, 1, 2, 3);
    Core::SmartPointer<Renderer::ITexture> held = Get(PathOf("a.png"));
    // ReleaseGL tears the renderer down while held still keeps its texture, and the registry goes
    // with the renderer.
    KelTest::ReleaseGL();
    EXPECT_EQ(Renderer::TextureRegistry::GetInstance(), nullptr);
    EXPECT_FALSE(Get(PathOf("a.png"))) << "no registry, no texture";

    // A new renderer's texture of the same name stays when the old one goes.
    KelTest::GLRenderer();
    const Core::SmartPointer<Renderer::ITexture> fresh = Get(PathOf("a.png"));
    ASSERT_TRUE(fresh);
    // Dropping the old texture must not remove the new registry's entry under the same name. The
    // next Get returning fresh and the list holding one texture show that the entry stayed.
    held = nullptr;
    EXPECT_EQ(Get(PathOf("a.png")).Get(), fresh.Get());
    EXPECT_EQ(Renderer::TextureRegistry::GetInstance()->GetTextures().size(), 1u);
}

// Runs with GL_ARB_texture_non_power_of_two taken out of the driver's list.
class NoNpotTextures : public Textures
{
protected:
    void SetUp() override
    {
        // The override is read from the environment, and the test is skipped unless that
        // environment variable removes the non-power-of-two extension.
        const char* override = std::getenv("MESA_EXTENSION_OVERRIDE");
        if (!override || !std::strstr(override, "-GL_ARB_texture_non_power_of_two"))
            GTEST_SKIP() << "needs MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_non_power_of_two";
        Textures::SetUp();
    }
};

TEST_F(NoNpotTextures, PictureIsUploadedAtItsNearestPowersOfTwo)
{
    ASSERT_FALSE(Renderer::IsExtensionSupported("GL_ARB_texture_non_power_of_two"));
    RendererTest::WriteSolidPng(PathOf("a.png"), 300, 200, 10, 20, 30);
    const Core::SmartPointer<Renderer::ITexture> texture = Get(PathOf("a.png"));
    // 300 lies nearer to 256 than to 512, and 200 lies nearer to 256 than to 128, so both sides
    // upload at 256, while the reported size stays 300x200.
    EXPECT_EQ(LevelSize(*texture, 0), (Size{256, 256}));
    EXPECT_EQ(texture->GetWidth(), 300);
    EXPECT_EQ(texture->GetHeight(), 200);
}

TEST_F(NoNpotTextures, RawSurfaceIsScaledToPowersOfTwo)
{
    folder_.WriteFile("a.raw", RendererTest::RawSurfaceBytes(0, 3, 5, 12, std::vector<std::uint8_t>(60, 77)));
    const Core::SmartPointer<Renderer::ITexture> texture = Get(PathOf("a.raw"));
    // 3 lies midway between 2 and 4 and goes up to 4, and 5 goes to 4; the reported size keeps the
    // file's own 3x5.
    EXPECT_EQ(LevelSize(*texture, 0), (Size{4, 4}));
    EXPECT_EQ(texture->GetWidth(), 3);
    EXPECT_EQ(texture->GetHeight(), 5);
}

} // namespace
