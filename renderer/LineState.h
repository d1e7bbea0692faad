/*
 * A render state that holds only the line width and is reset by assigning a fresh default object.
 */
#pragma once

#include "renderer/StateKindBase.h"

namespace Renderer {

class LineState final
    : public RendererStateKind<LineState, StateKind::Line, &IRenderer::SetLineState, &IRenderer::GetLineState>
{
public:
    void SetDefaults() override { *this = LineState(); }

    // In pixels.
    float Width = 1.0f;
};

} // namespace Renderer
