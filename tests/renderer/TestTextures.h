/*
 * Helpers that write a PNG into a test's temporary folder and fetch the texture for that file
 * through TextureRegistry::GetTexture, passing the mipmaps choice on. MakeSolidTexture fills a
 * square buffer with one RGBA colour and hands it to MakeTexture.
 */
#pragma once

#include "renderer/ITexture.h"
#include "renderer/TextureRegistry.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RendererTest {

// A texture of a PNG written into folder: width x height RGBA pixels, rows
// top to bottom.
inline Core::SmartPointer<Renderer::ITexture> MakeTexture(const KelTest::TemporaryFolder& folder,
                                                         const std::string& name, int width, int height,
                                                         const std::vector<std::uint8_t>& rgba, bool mipmaps = false)
{
    // ".png" is appended to name, so callers pass a bare name; the file is written before the
    // registry is asked for it.
    const std::string path = folder.Path() + "/" + name + ".png";
    WritePng(path, width, height, rgba);
    return Renderer::TextureRegistry::GetTexture(path, mipmaps);
}

// One colour all over.
inline Core::SmartPointer<Renderer::ITexture> MakeSolidTexture(const KelTest::TemporaryFolder& folder,
                                                              const std::string& name, int side, std::uint8_t r,
                                                              std::uint8_t g, std::uint8_t b, std::uint8_t a = 255,
                                                              bool mipmaps = false)
{
    std::vector<std::uint8_t> rgba;
    // Four bytes per pixel: a side of 2 gives 2 * 2 * 4 = 16 bytes.
    for (int i = 0; i < side * side; ++i)
        rgba.insert(rgba.end(), {r, g, b, a});
    return MakeTexture(folder, name, side, side, rgba, mipmaps);
}

} // namespace RendererTest
