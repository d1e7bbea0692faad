#pragma once

#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "renderer/ScreenObject.h"

#include <array>

namespace Engine {

// A textured quad of four corners as two triangles: the viewport background
// and the GUI's pictures. Its users fill the public fields directly.
class TextRenderContext : public ScreenObject
{
public:
    std::int32_t GetScreenObjectType() const override { return 0; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
    const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
    const float* GetVertices() const override;
    const float* GetTexCoords() const override;
    Math::Color GetColor() const override { return color; }
    const std::uint16_t* GetIndices() const override { return indices.data(); }
    std::int32_t GetIndexCount() const override { return static_cast<std::int32_t>(indices.size()); }
    float GetDepth() const override { return depth; }
    void Reset() override { *this = TextRenderContext(); }
    bool GetFlag() const override { return flag; }
    bool HasEffect() const override { return effect.Get() != nullptr; }
    void PrepareDraw() override {}
    Renderer::PrimitiveType GetPrimitiveType() const override { return primitiveType; }

    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldMatrix;
    Math::Matrix4x4 textureMatrix;
    std::array<Math::Vector3D, 4> corners{};
    std::array<Math::Vector2D, 4> texCoords{};
    Math::Color color{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<std::uint16_t, 6> indices{0, 1, 2, 0, 2, 3};
    float depth = 0.0f;
    // Stored only.
    bool flag = true;
    Renderer::PrimitiveType primitiveType = Renderer::PrimitiveType::Triangles;
};

} // namespace Engine
