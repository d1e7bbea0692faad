/*
 * Dithering as a renderer state kind, switched on or off.
 */
#pragma once

#include "renderer/StateKindBase.h"

namespace Renderer {

class DitheringState final
    : public RendererStateKind<DitheringState, StateKind::Dithering, &IRenderer::SetDitheringState,
                               &IRenderer::GetDitheringState>
{
public:
    // Resets Enabled to true.
    void SetDefaults() override { *this = DitheringState(); }

    bool Enabled = true;
};

} // namespace Renderer
