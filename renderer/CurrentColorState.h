#pragma once

#include "math/Color.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

// The current vertex colour, which the renderer keeps as a plain colour
// (SetColor, GetColor) rather than a state of its own.
class CurrentColorState final : public StateKindBase<CurrentColorState, StateKind::CurrentColor>
{
public:
    void Apply(IRenderer* renderer) const override { renderer->SetColor(Color); }
    void Capture(IRenderer* renderer) override { Color = renderer->GetColor(); }
    void SetDefaults() override { *this = CurrentColorState(); }

    Math::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace Renderer
