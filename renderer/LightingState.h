#pragma once

#include "math/Color.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

// Lighting on or off, with the light model's global ambient light.
class LightingState final
    : public RendererStateKind<LightingState, StateKind::Lighting, &IRenderer::SetLightingState,
                               &IRenderer::GetLightingState>
{
public:
    void SetDefaults() override { *this = LightingState(); }

    Math::Color Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    // Specular highlights computed from the eye position, not the -z axis.
    bool LocalViewer = true;
    bool Enabled = false;
};

} // namespace Renderer
