#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>

namespace Renderer {

class VisibleRegions;

// A picture in video memory, made from a file.
class ITexture : public Core::Object
{
public:
    // The picture's size as loaded, before any rounding or clamping.
    virtual std::int32_t GetWidth() const = 0;
    virtual std::int32_t GetHeight() const = 0;
    virtual std::int32_t GetFormat() const = 0;
    // 1 for a two-dimensional texture.
    virtual std::int32_t GetDimension() const = 0;
    // The OpenGL texture name.
    virtual std::uint32_t GetHandle() const = 0;
    // Loads the file again, with the mipmap request it was made with.
    virtual void Reload() = 0;
    // Frees the texture's video memory; the object stays.
    virtual void Unload() = 0;
    virtual bool HasMipmaps() const = 0;
    virtual const std::string& GetFileName() const = 0;
    // Whether every pixel of the picture is fully opaque: drawn with an
    // opacity of 1 it covers what lies below without blending. False when
    // unknown.
    virtual bool IsOpaque() const { return false; }
    // Where a mostly transparent picture can show, for drawings that drop
    // what is fully transparent; null when unknown.
    virtual const VisibleRegions* GetVisibleRegions() const { return nullptr; }
};

} // namespace Renderer
