/*
 * Stands in for a texture where only its identity matters. Every query returns a fixed value (1 x
 * 1, format 0, handle 0, no mipmaps, a file name never set), and reloading or unloading does
 * nothing, so tests need no OpenGL.
 */
#pragma once

#include "renderer/ITexture.h"

#include <string>

namespace RendererTest {

// A texture that is only an identity, for tests without OpenGL.
class FakeTexture : public Renderer::ITexture
{
public:
    std::int32_t GetWidth() const override { return 1; }
    std::int32_t GetHeight() const override { return 1; }
    std::int32_t GetFormat() const override { return 0; }
    std::int32_t GetDimension() const override { return 1; }
    std::uint32_t GetHandle() const override { return 0; }
    void Reload() override {}
    void Unload() override {}
    bool HasMipmaps() const override { return false; }
    const std::string& GetFileName() const override { return name_; }

private:
    std::string name_;
};

} // namespace RendererTest
