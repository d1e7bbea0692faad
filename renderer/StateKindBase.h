#pragma once

#include "renderer/IRenderer.h"
#include "renderer/State.h"

namespace Renderer {

// What every concrete state kind repeats: its clone and its kind tag.
template <typename Kind, StateKind Tag, typename Base = State>
class StateKindBase : public Base
{
public:
    State* Clone() const override { return new Kind(static_cast<const Kind&>(*this)); }
    StateKind GetKind() const override { return Tag; }
};

// A kind with a setter and a getter of its own on the renderer.
template <typename Kind, StateKind Tag, void (IRenderer::*Set)(const Kind&), void (IRenderer::*Get)(Kind&) const,
          typename Base = State>
class RendererStateKind : public StateKindBase<Kind, Tag, Base>
{
public:
    void Apply(IRenderer* renderer) const override { (renderer->*Set)(static_cast<const Kind&>(*this)); }
    void Capture(IRenderer* renderer) override { (renderer->*Get)(static_cast<Kind&>(*this)); }
};

} // namespace Renderer
