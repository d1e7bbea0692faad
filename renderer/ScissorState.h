#pragma once

#include "renderer/StateKindBase.h"

#include <cstdint>

namespace Renderer {

// The scissor rectangle in window pixels, origin bottom left.
class ScissorState final
    : public RendererStateKind<ScissorState, StateKind::Scissor, &IRenderer::SetScissorState,
                               &IRenderer::GetScissorState>
{
public:
    void SetDefaults() override { *this = ScissorState(); }

    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Width = 640;
    std::int32_t Height = 480;
    bool Enabled = false;
};

} // namespace Renderer
