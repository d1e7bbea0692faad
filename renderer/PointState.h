/*
 * Point render state whose only own field is the size. SetDefaults restores it by assigning a
 * freshly constructed object.
 */
#pragma once

#include "renderer/StateKindBase.h"

namespace Renderer {

class PointState final
    : public RendererStateKind<PointState, StateKind::Point, &IRenderer::SetPointState, &IRenderer::GetPointState>
{
public:
    void SetDefaults() override { *this = PointState(); }

    // In pixels.
    float Size = 1.0f;
};

} // namespace Renderer
