#pragma once

#include "core/Object.h"

#include <cstdint>

namespace Renderer {

class IRenderer;

// The exact kind of a render state. A pass holds one state per kind and a
// technique one default per kind, in this order; the eight texture units are
// eight kinds.
enum class StateKind : std::int32_t
{
    Material,
    NormalizeNormals,
    Lighting,
    TextureUnit0,
    TextureUnit1,
    TextureUnit2,
    TextureUnit3,
    TextureUnit4,
    TextureUnit5,
    TextureUnit6,
    TextureUnit7,
    Line,
    Point,
    Dithering,
    TriangleOffset,
    StencilBuffer,
    DepthBuffer,
    Shading,
    Filling,
    Fog,
    Culling,
    AlphaTesting,
    AlphaBlending,
    Scissor,
    ColorMask,
    CurrentColor,
};

// The settings of one group of the fixed-function pipeline, as public
// fields. A state does nothing by itself: Apply hands it to the renderer's
// setter of its kind. Shared through counted references by passes and
// techniques, or held by value by whoever fills one to hand it over.
class State : public Core::Object
{
public:
    // Hands this state to the renderer's setter of its kind.
    virtual void Apply(IRenderer* renderer) const = 0;
    // Fills this state from the renderer's getter of its kind.
    virtual void Capture(IRenderer* renderer) = 0;
    // Back to the kind's defaults, which keep some fields and are not always
    // the construction values.
    virtual void SetDefaults() = 0;
    // A new state of the same kind with every field copied.
    State* Clone() const override = 0;
    virtual StateKind GetKind() const = 0;
};

} // namespace Renderer
