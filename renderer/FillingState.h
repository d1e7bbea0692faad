#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

// How polygons are rasterised, front and back alike.
class FillingState final
    : public RendererStateKind<FillingState, StateKind::Filling, &IRenderer::SetFillingState,
                               &IRenderer::GetFillingState>
{
public:
    void SetDefaults() override { *this = FillingState(); }

    FillMode Mode = FillMode::Fill;
};

} // namespace Renderer
