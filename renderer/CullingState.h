/*
 * Face culling settings, tied to the renderer's culling setter and getter; on by default, dropping
 * back faces.
 */
#pragma once

#include "renderer/StateEnumerations.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

class CullingState final
    : public RendererStateKind<CullingState, StateKind::Culling, &IRenderer::SetCullingState,
                               &IRenderer::GetCullingState>
{
public:
    // Assigning a fresh object returns Face to Back and Enabled to true.
    void SetDefaults() override { *this = CullingState(); }

    // The face that is not drawn.
    CullFace Face = CullFace::Back;
    bool Enabled = true;
};

} // namespace Renderer
