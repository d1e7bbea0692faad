/*
 * The shading model as a render state, Smooth by default; SetDefaults restores it by assigning a
 * fresh object, and Apply and Capture use the renderer's shading setter and getter.
 */
#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

class ShadingState final
    : public RendererStateKind<ShadingState, StateKind::Shading, &IRenderer::SetShadingState,
                               &IRenderer::GetShadingState>
{
public:
    void SetDefaults() override { *this = ShadingState(); }

    ShadeModel Model = ShadeModel::Smooth;
};

} // namespace Renderer
