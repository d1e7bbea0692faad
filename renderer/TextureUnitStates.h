/*
 * Declares one state class per texture unit, 0 to 7. Each class ties the TexturingState fields to
 * its own unit through RendererStateKind, giving the unit's StateKind and the IRenderer setter and
 * getter of that unit.
 */
#pragma once

#include "renderer/StateKindBase.h"
#include "renderer/TexturingState.h"

namespace Renderer {

// The eight texture units' states: the same fields, a setter and a kind each.
class TextureUnit0State final
    : public RendererStateKind<TextureUnit0State, StateKind::TextureUnit0, &IRenderer::SetTextureUnit0State,
                               &IRenderer::GetTextureUnit0State, TexturingState>
{
};

// A kind of its own matters because Technique keeps one default state per kind. Otherwise this
// unit's state would merge with unit 0's.
class TextureUnit1State final
    : public RendererStateKind<TextureUnit1State, StateKind::TextureUnit1, &IRenderer::SetTextureUnit1State,
                               &IRenderer::GetTextureUnit1State, TexturingState>
{
};

class TextureUnit2State final
    : public RendererStateKind<TextureUnit2State, StateKind::TextureUnit2, &IRenderer::SetTextureUnit2State,
                               &IRenderer::GetTextureUnit2State, TexturingState>
{
};

// Kind, setter and getter all name the same unit number, here 3.
class TextureUnit3State final
    : public RendererStateKind<TextureUnit3State, StateKind::TextureUnit3, &IRenderer::SetTextureUnit3State,
                               &IRenderer::GetTextureUnit3State, TexturingState>
{
};

class TextureUnit4State final
    : public RendererStateKind<TextureUnit4State, StateKind::TextureUnit4, &IRenderer::SetTextureUnit4State,
                               &IRenderer::GetTextureUnit4State, TexturingState>
{
};

class TextureUnit5State final
    : public RendererStateKind<TextureUnit5State, StateKind::TextureUnit5, &IRenderer::SetTextureUnit5State,
                               &IRenderer::GetTextureUnit5State, TexturingState>
{
};

class TextureUnit6State final
    : public RendererStateKind<TextureUnit6State, StateKind::TextureUnit6, &IRenderer::SetTextureUnit6State,
                               &IRenderer::GetTextureUnit6State, TexturingState>
{
};

// The last unit, 7: there are eight kinds in all, TextureUnit0 to TextureUnit7.
class TextureUnit7State final
    : public RendererStateKind<TextureUnit7State, StateKind::TextureUnit7, &IRenderer::SetTextureUnit7State,
                               &IRenderer::GetTextureUnit7State, TexturingState>
{
};

} // namespace Renderer
