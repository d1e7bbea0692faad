#pragma once

#include "core/SmartPointer.h"
#include "math/Color.h"
#include "math/Matrix4x4.h"
#include "renderer/Effect.h"
#include "renderer/ITexture.h"
#include "renderer/Mesh.h"
#include "renderer/PrimitiveType.h"
#include "renderer/StateEnumerations.h"

#include <cstdint>

namespace Renderer {

// What a scene-graph node submits to the render queue: a mesh range, a
// sprite quad or a bare vertex array, with its effect and placement. Copied
// into the queue's lists by value.
struct RenderItem
{
    Math::Matrix4x4 worldMatrix;
    // Texture unit 0's.
    Math::Matrix4x4 textureMatrix;
    Math::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Core::SmartPointer<Effect> effect;
    Core::SmartPointer<Engine::Mesh> mesh;
    Core::SmartPointer<ITexture> texture;
    PrimitiveType primitiveType = PrimitiveType::Triangles;
    // Four floats per vertex, for point items; not owned.
    const float* colorArray = nullptr;
    // Three floats per vertex, for items without a mesh; not owned.
    const float* vertexArray = nullptr;
    // Written by the queue before sorting: the world matrix's z translation.
    float depth = 0.0f;
    std::int32_t meshRangeIndex = -1;
    // Items without a mesh.
    std::int32_t vertexCount = 0;
    // A particle item's blending.
    BlendFactor sourceFactor = BlendFactor::SrcAlpha;
    BlendFactor destinationFactor = BlendFactor::OneMinusSrcAlpha;
    // Drawn with an identity view matrix.
    bool screenSpace = false;
    // Drawn as the queue's unit quad with the queue's sprite effect.
    bool spriteQuad = false;
    // Head-up display: kept only in the frame's last viewport, drawn over
    // the whole window with a camera of its own.
    bool hud = false;
    // Drawn with the queue's particle effect and the item's own factors.
    bool particle = false;
};

} // namespace Renderer
