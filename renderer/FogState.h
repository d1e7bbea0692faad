#pragma once

#include "math/Color.h"
#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

class FogState final
    : public RendererStateKind<FogState, StateKind::Fog, &IRenderer::SetFogState, &IRenderer::GetFogState>
{
public:
    // The colour belongs to the scene, not to a default look, so it stays.
    void SetDefaults() override
    {
        Mode = FogMode::Linear;
        Start = 0.0f;
        End = 100.0f;
        Density = 0.0f;
        Enabled = false;
    }

    FogMode Mode = FogMode::Linear;
    Math::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
    // Linear fog's range in eye distance.
    float Start = 0.0f;
    float End = 100.0f;
    // Exponential fog's density.
    float Density = 0.0f;
    bool Enabled = false;
};

} // namespace Renderer
