/*
 * A state kind tied to the renderer's colour mask setter and getter; every channel starts
 * writable.
 */
#pragma once

#include "renderer/StateKindBase.h"

namespace Renderer {

// The colour channels that drawing writes.
class ColorMaskState final
    : public RendererStateKind<ColorMaskState, StateKind::ColorMask, &IRenderer::SetColorMaskState,
                               &IRenderer::GetColorMaskState>
{
public:
    // Assigning a fresh object sets all four flags back to true.
    void SetDefaults() override { *this = ColorMaskState(); }

    bool Red = true;
    bool Green = true;
    bool Blue = true;
    bool Alpha = true;
};

} // namespace Renderer
