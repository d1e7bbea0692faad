/*
 * Alpha blending settings, tied to the renderer's alpha blending setter and getter; off by
 * default.
 */
#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

class AlphaBlendingState final
    : public RendererStateKind<AlphaBlendingState, StateKind::AlphaBlending, &IRenderer::SetAlphaBlendingState,
                               &IRenderer::GetAlphaBlendingState>
{
public:
    // Resets by assigning a fresh object, so the defaults come from the member initializers below.
    void SetDefaults() override { *this = AlphaBlendingState(); }

    BlendFactor SourceFactor = BlendFactor::SrcAlpha;
    BlendFactor DestinationFactor = BlendFactor::OneMinusSrcAlpha;
    bool Enabled = false;
};

} // namespace Renderer
