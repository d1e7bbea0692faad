#pragma once

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "renderer/ScreenObject.h"

#include <cstdint>
#include <vector>

namespace Engine {

// A laid-out string as one screen item: four corners, four texture pairs
// and six 16-bit indices per glyph quad, drawn with the font's page. The GUI
// fills the public fields; the render queue draws it.
class StringRenderContext : public ScreenObject
{
public:
    std::int32_t GetScreenObjectType() const override { return 1; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
    const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
    // Null while empty.
    const float* GetVertices() const override;
    const float* GetTexCoords() const override;
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override { return indices.empty() ? nullptr : indices.data(); }
    std::int32_t GetIndexCount() const override { return static_cast<std::int32_t>(indices.size()); }
    float GetDepth() const override { return depth; }
    // Arrays emptied (their capacity kept), references released, the rest
    // as constructed.
    void Reset() override;
    bool GetFlag() const override { return visible; }
    bool HasEffect() const override { return effect.Get() != nullptr && texture.Get() != nullptr; }
    void PrepareDraw() override {}
    Renderer::PrimitiveType GetPrimitiveType() const override { return Renderer::PrimitiveType::Triangles; }

    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldMatrix;
    Math::Matrix4x4 textureMatrix;
    std::vector<Math::Vector3D> vertices;
    std::vector<Math::Vector2D> texCoords;
    Math::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::uint16_t> indices;
    float depth = 0.0f;
    bool visible = true;
};

} // namespace Engine
