#pragma once

#include "renderer/StateKindBase.h"

namespace Renderer {

// The depth offset of filled polygons, against depth fighting.
class TriangleOffsetState final
    : public RendererStateKind<TriangleOffsetState, StateKind::TriangleOffset, &IRenderer::SetTriangleOffsetState,
                               &IRenderer::GetTriangleOffsetState>
{
public:
    void SetDefaults() override { *this = TriangleOffsetState(); }

    float Factor = 0.0f;
    float Units = 0.0f;
    bool Enabled = false;
};

} // namespace Renderer
