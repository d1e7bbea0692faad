/*
 * Stencil test settings as a render state: the compare function, the three operations, the
 * reference and two masks. Apply and Capture go through the renderer's stencil setter and getter,
 * and SetDefaults assigns a fresh object, so the defaults are exactly these initial values.
 */
#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

#include <cstdint>

namespace Renderer {

class StencilBufferState final
    : public RendererStateKind<StencilBufferState, StateKind::StencilBuffer, &IRenderer::SetStencilBufferState,
                               &IRenderer::GetStencilBufferState>
{
public:
    void SetDefaults() override { *this = StencilBufferState(); }

    CompareFunction Function = CompareFunction::Always;
    // Stencil test fails; stencil passes but depth fails; both pass.
    StencilOperation FailOperation = StencilOperation::Keep;
    StencilOperation DepthFailOperation = StencilOperation::Keep;
    StencilOperation PassOperation = StencilOperation::Keep;
    std::int32_t Reference = 0;
    // All 32 bits are set, so by default no stencil bit is masked out of the comparison or of
    // writes.
    std::uint32_t CompareMask = 0xFFFFFFFFu;
    std::uint32_t WriteMask = 0xFFFFFFFFu;
    bool Enabled = false;
};

} // namespace Renderer
