#include "renderer/TextureOGL.h"

#include "renderer/Bitmap.h"
#include "renderer/MipLevels.h"
#include "renderer/OGLRenderer.h"
#include "renderer/PowerOfTwo.h"
#include "renderer/Surface.h"
#include "renderer/TextureLevels.h"
#include "renderer/TextureRegistry.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace Renderer {

namespace {

// Rows of every upload are tightly packed; the caller's alignment comes back.
class UnpackAlignmentOne
{
public:
    UnpackAlignmentOne()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~UnpackAlignmentOne() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved_); }
    UnpackAlignmentOne(const UnpackAlignmentOne&) = delete;
    UnpackAlignmentOne& operator=(const UnpackAlignmentOne&) = delete;

private:
    GLint saved_ = 4;
};

void UploadLevel(int level, int width, int height, const void* pixels)
{
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// A level as a surface holds it: rows bottom-up, transparent pixels bled.
// The levels of a texture share one buffer, sized by the first and largest.
void UploadBitmap(int level, const Bitmap& bitmap, std::vector<std::uint8_t>& buffer)
{
    ToSurfacePixels(bitmap, buffer);
    UploadLevel(level, bitmap.width, bitmap.height, buffer.data());
}

// Whether every pixel of RGBA bytes has alpha 255.
bool AllOpaque(const std::vector<std::uint8_t>& rgba)
{
    for (std::size_t i = kAlpha; i < rgba.size(); i += kChannels) {
        if (rgba[i] != 255)
            return false;
    }
    return true;
}

} // namespace

TextureOGL::TextureOGL(const std::string& file, bool mipmaps)
    : fileName_(file)
{
    Load(file, mipmaps);
    if (TextureRegistry* registry = TextureRegistry::GetInstance())
        registry->Add(this);
}

TextureOGL::~TextureOGL()
{
    // Without a registry the context is gone too, and the name with it.
    if (!registry_)
        return;
    registry_->Remove(this);
    DeleteName();
}

void TextureOGL::Reload()
{
    DeleteName();
    Load(fileName_, mipmapsRequested_);
}

void TextureOGL::Unload()
{
    DeleteName();
}

void TextureOGL::DeleteName()
{
    if (!nameLive_)
        return;
    glDeleteTextures(1, &name_);
    nameLive_ = false;
}

void TextureOGL::Load(const std::string& file, bool mipmaps)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const bool npot = IsExtensionSupported("GL_ARB_texture_non_power_of_two");
    mipmapsRequested_ = mipmaps;
    hasMipmaps_ = mipmaps;
    // Decoded once: a picture that is refused says so once.
    if (const std::optional<Bitmap> source = LoadBitmap(file))
        UploadImageLevels(*source, mipmaps, npot, maxSize);
    else
        UploadSurface(*Surface::FromUndecodedFile(file), mipmaps, npot, maxSize);
}

void TextureOGL::UploadImageLevels(const Bitmap& source, bool mipmaps, bool npot, int maxSize)
{
    format_ = 0;
    width_ = source.width;
    height_ = source.height;
    opaque_ = AllOpaque(source.rgba);
    const UnpackAlignmentOne alignment;
    glGenTextures(1, &name_);
    nameLive_ = true;
    glBindTexture(GL_TEXTURE_2D, name_);
    const std::vector<LevelSize> levels = GetTextureLevelSizes(width_, height_, npot, maxSize, mipmaps);
    // The chain's last level, which sampling implies anyway, said before the
    // first upload: a software driver then allocates the storage of every
    // level once, instead of level 0 alone first and the whole chain again
    // with a copy when level 1 comes.
    if (levels.size() > 1)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.size()) - 1);
    // Level 0 is the source, resampled only when its size must change (which
    // may enlarge a side). No later level is larger than the source on either
    // side; each is made from the source, not from the level above.
    const LevelSize& top = levels.front();
    const bool sourceSize = top.width == source.width && top.height == source.height;
    const Bitmap resized = sourceSize ? Bitmap{} : ResizeBitmap(source, top.width, top.height);
    const Bitmap& first = sourceSize ? source : resized;
    std::vector<std::uint8_t> buffer;
    UploadBitmap(0, first, buffer);
    const std::vector<Bitmap> smaller = MakeMipLevels(source, std::vector<LevelSize>(levels.begin() + 1, levels.end()));
    std::vector<const Bitmap*> uploaded = {&first};
    for (std::size_t i = 0; i < smaller.size(); ++i) {
        UploadBitmap(static_cast<int>(i) + 1, smaller[i], buffer);
        uploaded.push_back(&smaller[i]);
    }
    visible_ = opaque_ ? VisibleRegions{} : VisibleRegions::Find(uploaded);
}

void TextureOGL::UploadSurface(const Surface& surface, bool mipmaps, bool npot, int maxSize)
{
    format_ = 0;
    width_ = surface.GetWidth();
    height_ = surface.GetHeight();
    opaque_ = AllOpaque(surface.GetPixels());
    visible_ = {};
    const std::uint8_t* pixels = surface.GetPixels().data();
    const UnpackAlignmentOne alignment;
    glGenTextures(1, &name_);
    nameLive_ = true;
    glBindTexture(GL_TEXTURE_2D, name_);
    hasMipmaps_ = mipmaps;
    if (mipmaps) {
        gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    const bool tooLarge = width_ > maxSize || height_ > maxSize;
    const bool needsPowerOfTwo = !npot && !(IsPowerOfTwo(width_) && IsPowerOfTwo(height_));
    if (!tooLarge && !needsPowerOfTwo) {
        UploadLevel(0, width_, height_, pixels);
        return;
    }
    const int scaledWidth = std::min(NearestPowerOfTwo(width_), maxSize);
    const int scaledHeight = std::min(NearestPowerOfTwo(height_), maxSize);
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(scaledWidth) * scaledHeight * 4);
    gluScaleImage(GL_RGBA, width_, height_, GL_UNSIGNED_BYTE, pixels, scaledWidth, scaledHeight, GL_UNSIGNED_BYTE,
                  scaled.data());
    UploadLevel(0, scaledWidth, scaledHeight, scaled.data());
}

} // namespace Renderer
