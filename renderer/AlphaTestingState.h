#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

// Fragments pass when their alpha compares with Reference by Function.
class AlphaTestingState final
    : public RendererStateKind<AlphaTestingState, StateKind::AlphaTesting, &IRenderer::SetAlphaTestingState,
                               &IRenderer::GetAlphaTestingState>
{
public:
    void SetDefaults() override { *this = AlphaTestingState(); }

    CompareFunction Function = CompareFunction::Always;
    float Reference = 0.0f;
    bool Enabled = false;
};

} // namespace Renderer
