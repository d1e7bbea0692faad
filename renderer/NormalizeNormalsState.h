#pragma once

#include "renderer/StateKindBase.h"

namespace Renderer {

// Whether OpenGL rescales normals to unit length after transforming them.
class NormalizeNormalsState final
    : public RendererStateKind<NormalizeNormalsState, StateKind::NormalizeNormals,
                               &IRenderer::SetNormalizeNormalsState, &IRenderer::GetNormalizeNormalsState>
{
public:
    void SetDefaults() override { *this = NormalizeNormalsState(); }

    bool Enabled = false;
};

} // namespace Renderer
