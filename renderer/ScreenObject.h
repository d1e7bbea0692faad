#pragma once

#include "core/SmartPointer.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "renderer/Effect.h"
#include "renderer/ITexture.h"
#include "renderer/PrimitiveType.h"

#include <cstdint>

namespace Engine {

// A two-dimensional item in window pixels that the render queue sorts by
// depth and draws through its effect: viewport backgrounds and the GUI's
// pictures, strings and cursors.
class ScreenObject : public Core::Object
{
public:
    virtual std::int32_t GetScreenObjectType() const = 0;
    virtual Core::SmartPointer<Renderer::Effect> GetEffect() const = 0;
    virtual Core::SmartPointer<Renderer::ITexture> GetTexture() const = 0;
    virtual const Math::Matrix4x4* GetWorldMatrix() const = 0;
    virtual const Math::Matrix4x4* GetTextureMatrix() const = 0;
    // Three floats per vertex.
    virtual const float* GetVertices() const = 0;
    // Two floats per vertex, texture unit 0.
    virtual const float* GetTexCoords() const = 0;
    virtual Math::Color GetColor() const = 0;
    virtual const std::uint16_t* GetIndices() const = 0;
    virtual std::int32_t GetIndexCount() const = 0;
    virtual float GetDepth() const = 0;
    // Back to the values of construction, releasing the references.
    virtual void Reset() = 0;
    virtual bool GetFlag() const = 0;
    // Whether the render queue takes the item.
    virtual bool HasEffect() const = 0;
    // Called by the render queue just before the item is drawn.
    virtual void PrepareDraw() = 0;
    virtual Renderer::PrimitiveType GetPrimitiveType() const = 0;
};

} // namespace Engine
