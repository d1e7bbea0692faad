#pragma once

#include "renderer/ScreenObject.h"

namespace Engine {

// A screen object whose drawing state lies in public fields for its users to
// fill: the effect and texture, both matrices, the colour, the depth and the
// visible flag. What it draws (a quad, a string of quads) is the derived
// item's.
class ScreenItem : public ScreenObject
{
public:
    Core::SmartPointer<Renderer::Effect> GetEffect() const override { return effect; }
    Core::SmartPointer<Renderer::ITexture> GetTexture() const override { return texture; }
    const Math::Matrix4x4* GetWorldMatrix() const override { return &worldMatrix; }
    const Math::Matrix4x4* GetTextureMatrix() const override { return &textureMatrix; }
    Math::Color GetColor() const override { return color; }
    float GetDepth() const override { return depth; }
    bool GetFlag() const override { return visible; }
    void PrepareDraw() override {}

    Core::SmartPointer<Renderer::Effect> effect;
    Core::SmartPointer<Renderer::ITexture> texture;
    Math::Matrix4x4 worldMatrix;
    Math::Matrix4x4 textureMatrix;
    Math::Color color = kStartColor;
    float depth = 0.0f;
    bool visible = true;

protected:
    static constexpr Math::Color kStartColor{0.0f, 0.0f, 0.0f, 1.0f};

    // These fields as constructed, the references released.
    void ResetItem()
    {
        effect = nullptr;
        texture = nullptr;
        worldMatrix = Math::Matrix4x4();
        textureMatrix = Math::Matrix4x4();
        color = kStartColor;
        depth = 0.0f;
        visible = true;
    }
};

} // namespace Engine
