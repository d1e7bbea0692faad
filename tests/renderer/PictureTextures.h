#pragma once

// Fake pictures of a given size, and one that is mostly fully transparent,
// for tests of how the render queue draws sprites without OpenGL.
#include "math/Matrix4x4.h"
#include "renderer/Bitmap.h"
#include "renderer/VisibleRegions.h"
#include "tests/renderer/FakeTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace RendererTest {

// A picture of a size that every driver uploads as it is.
class SizedTexture : public FakeTexture
{
public:
    SizedTexture(std::int32_t width, std::int32_t height, bool opaque)
        : width_(width)
        , height_(height)
        , opaque_(opaque)
    {
    }
    std::int32_t GetWidth() const override { return width_; }
    std::int32_t GetHeight() const override { return height_; }
    bool HasMipmaps() const override { return true; }
    bool IsOpaque() const override { return opaque_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    bool opaque_;
};

// A 64 x 64 picture that shows only within 4 texels of its edges, one level.
class FrameTexture : public FakeTexture
{
public:
    static constexpr int kSide = 64;
    static constexpr int kBorder = 4;

    FrameTexture()
    {
        const Renderer::Bitmap* levels[] = {&picture_};
        regions_ = Renderer::VisibleRegions::Find(levels);
    }
    const Renderer::VisibleRegions* GetVisibleRegions() const override { return &regions_; }

    // Whether texel (x, y), counted from the bottom left as texture
    // coordinates are, is shown; clamped to the edge.
    static bool Shown(int x, int y)
    {
        x = std::clamp(x, 0, kSide - 1);
        y = std::clamp(y, 0, kSide - 1);
        return x < kBorder || y < kBorder || x >= kSide - kBorder || y >= kSide - kBorder;
    }

    // Whether a bilinear sample at the centre of pixel (x, y) of a square
    // viewport of side pixels, whose clip space is the world, reads a shown
    // texel of the picture on a quad placed by the inverse of toQuad with the
    // texture matrix; false outside the quad.
    static bool SampleShows(const Math::Matrix4x4& toQuad, const Math::Matrix4x4& texture, int side, int x, int y)
    {
        const float clipX = (static_cast<float>(x) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
        const float clipY = (static_cast<float>(y) + 0.5f) / static_cast<float>(side) * 2.0f - 1.0f;
        const Math::Vector4D local = Math::TransformVector4D(toQuad, {clipX, clipY, 0.0f, 1.0f});
        if (std::fabs(local.x) > 0.5f || std::fabs(local.y) > 0.5f)
            return false;
        const Math::Vector4D st = Math::TransformVector4D(texture, {local.x + 0.5f, local.y + 0.5f, 0.0f, 1.0f});
        const int texelX = static_cast<int>(std::floor(st.x * kSide - 0.5f));
        const int texelY = static_cast<int>(std::floor(st.y * kSide - 0.5f));
        return Shown(texelX, texelY) || Shown(texelX + 1, texelY) || Shown(texelX, texelY + 1) ||
               Shown(texelX + 1, texelY + 1);
    }

private:
    static Renderer::Bitmap Picture()
    {
        Renderer::Bitmap bitmap{kSide, kSide, {}};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x)
                bitmap.rgba.insert(bitmap.rgba.end(), {255, 255, 255, static_cast<std::uint8_t>(Shown(x, y) ? 255 : 0)});
        }
        return bitmap;
    }

    Renderer::Bitmap picture_ = Picture();
    Renderer::VisibleRegions regions_;
};

} // namespace RendererTest
