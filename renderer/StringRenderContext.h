#pragma once

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "renderer/ScreenItem.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A laid-out string as one screen item: four corners, four texture pairs
// and six 16-bit indices per glyph quad, drawn with the font's page. The GUI
// fills the public fields; the render queue draws it.
class StringRenderContext : public ScreenItem
{
public:
    std::int32_t GetScreenObjectType() const override { return 1; }
    // Null while empty.
    const float* GetVertices() const override;
    const float* GetTexCoords() const override;
    const std::uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
    std::int32_t GetIndexCount() const override { return static_cast<std::int32_t>(indices.size()); }
    // Arrays emptied (their capacity kept), references released, the rest
    // as constructed.
    void Reset() override;
    bool HasEffect() const override { return effect.Get() != nullptr && texture.Get() != nullptr; }
    Renderer::PrimitiveType GetPrimitiveType() const override { return Renderer::PrimitiveType::Triangles; }

    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector2D> texCoords;
    std::vector<std::uint16_t> indices;
};

} // namespace Engine
