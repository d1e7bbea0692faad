// The generated pictures through the renderer's texture loader, at their
// own sizes, a power of two or not.
#include "platform/FileSystem.h"
#include "renderer/TextureRegistry.h"
#include "tests/support/GLHarness.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class GeneratedTextures : public KelTest::GLTest
{
};

TEST_F(GeneratedTextures, LoadAtTheirActorSizes)
{
    const struct {
        const char* image;
        int width;
        int height;
    } cases[] = {{"LINE", 482, 10}, {"WHEEL", 80, 80}, {"HB_MAP1", 2716, 1540}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const std::string file =
            std::string(PAL::GetExecutableDirectory()) + "/Resources/Animations/" + c.image + ".png";
        const Core::SmartPointer<Renderer::ITexture> texture = Renderer::TextureRegistry::GetTexture(file, false);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.height);
        GLint width = 0;
        GLint height = 0;
        // GL's own level-0 size is queried, so a texture uploaded padded fails even when the
        // object reports the image size. The binding is then reset to 0.
        glBindTexture(GL_TEXTURE_2D, texture->GetHandle());
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

} // namespace
