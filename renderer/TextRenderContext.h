#pragma once

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "renderer/ScreenItem.h"

#include <array>

namespace Engine {

// A textured quad of four corners as two triangles: the viewport background
// and the GUI's pictures. Its users fill the public fields directly.
class TextRenderContext : public ScreenItem
{
public:
    std::int32_t GetScreenObjectType() const override { return 0; }
    const float* GetVertices() const override;
    const float* GetTexCoords() const override;
    const std::uint16_t* GetIndices() const override { return indices.data(); }
    std::int32_t GetIndexCount() const override { return static_cast<std::int32_t>(indices.size()); }
    void Reset() override { *this = TextRenderContext(); }
    bool HasEffect() const override { return effect.Get() != nullptr; }
    Renderer::PrimitiveType GetPrimitiveType() const override { return primitiveType; }

    std::array<Math::Vector3D, 4> corners{};
    std::array<Math::Vector2D, 4> texCoords{};
    std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
    Renderer::PrimitiveType primitiveType = Renderer::PrimitiveType::Triangles;
};

} // namespace Engine
