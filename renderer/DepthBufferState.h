/*
 * Depth test and depth write settings, tied to the renderer's depth buffer setter and getter; both
 * on by default.
 */
#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

class DepthBufferState final
    : public RendererStateKind<DepthBufferState, StateKind::DepthBuffer, &IRenderer::SetDepthBufferState,
                               &IRenderer::GetDepthBufferState>
{
public:
    void SetDefaults() override { *this = DepthBufferState(); }

    // With Less, a fragment passes when its depth compares less than the stored one.
    CompareFunction Function = CompareFunction::Less;
    // The depth test.
    bool Enabled = true;
    // Depth writes.
    bool WriteEnabled = true;
};

} // namespace Renderer
