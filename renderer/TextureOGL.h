#pragma once

#include "renderer/ITexture.h"
#include "renderer/VisibleRegions.h"

namespace Renderer {

struct Bitmap;
class Surface;
class TextureRegistry;

// An OpenGL texture loaded from a file: a PNG, BMP or JPEG picture with its
// levels built from the decoded source, else a raw surface file or the test
// pattern as one surface. Made through TextureRegistry::GetTexture, which
// shares it by file name. Main thread only, with the renderer's context
// current.
class TextureOGL : public ITexture
{
public:
    // Loads the file and enters the texture into the process's registry.
    TextureOGL(const std::string& file, bool mipmaps);
    // Leaves the registry and deletes the OpenGL name; when the registry (and
    // with it the context) is gone, there is nothing left to delete.
    ~TextureOGL() override;
    TextureOGL(const TextureOGL&) = delete;
    TextureOGL& operator=(const TextureOGL&) = delete;

    std::int32_t GetWidth() const override { return width_; }
    std::int32_t GetHeight() const override { return height_; }
    std::int32_t GetFormat() const override { return format_; }
    std::int32_t GetDimension() const override { return 1; }
    std::uint32_t GetHandle() const override { return name_; }
    // Deletes the current OpenGL name (unless unloaded) and loads anew.
    void Reload() override;
    void Unload() override;
    bool HasMipmaps() const override { return hasMipmaps_; }
    const std::string& GetFileName() const override { return fileName_; }
    bool IsOpaque() const override { return opaque_; }
    const VisibleRegions* GetVisibleRegions() const override { return visible_.IsEmpty() ? nullptr : &visible_; }

    // Uploads the file under a new OpenGL name. Never fails: a file that is
    // no decodable picture becomes a raw surface or the test pattern.
    void Load(const std::string& file, bool mipmaps);

private:
    friend class TextureRegistry;

    // Uploads every level of a decoded picture.
    void UploadImageLevels(const Bitmap& source, bool mipmaps, bool npot, int maxSize);
    void UploadSurface(const Surface& surface, bool mipmaps, bool npot, int maxSize);
    void DeleteName();

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t name_ = 0;
    std::int32_t format_ = 0;
    std::string fileName_;
    bool mipmapsRequested_ = false;
    bool hasMipmaps_ = false;
    // Every pixel of the loaded picture has alpha 255.
    bool opaque_ = false;
    // Where the loaded picture shows, when it is mostly transparent.
    VisibleRegions visible_;
    // Whether name_ still names a texture (not unloaded).
    bool nameLive_ = false;
    // The registry the texture is listed in; cleared when the registry goes.
    TextureRegistry* registry_ = nullptr;
};

} // namespace Renderer
