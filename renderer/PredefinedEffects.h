#pragma once

#include "core/SmartPointer.h"
#include "renderer/Effect.h"
#include "renderer/ParticleEffect.h"

// The engine's standard effects. Each call builds a new effect of one
// technique with one pass, whose default states are built from that pass;
// the texture slots are empty and the caller is the only holder.
namespace Renderer {

// Depth tested not written, alpha blended, both faces; transparent. The
// default effect of groups and cameras.
Core::SmartPointer<Effect> CreateBlendedEffect();
// Unit 0 modulated, linear, repeating; depth tested not written, blended,
// alpha 0 discarded, unlit, both faces. Texts and the GUI.
Core::SmartPointer<Effect> CreateTexturedEffect();
// As the textured effect but nearest texels, clamped to the edge, and no
// culling state. Texts drawn pixel for pixel.
Core::SmartPointer<Effect> CreateTexturedEffectNearest();
// The texel replaces the colour; depth tested not written, nothing else.
// Viewport backgrounds.
Core::SmartPointer<Effect> CreateOpaqueTexturedEffect();
// White, then unit 0 modulated, linear, clamped to the edge; depth tested
// not written, blended, alpha 0 discarded, unlit, both faces; transparent.
// Sprite quads.
Core::SmartPointer<Effect> CreateSpriteEffect();
// Ways of drawing a sprite quad that give the pixels the sprite effect gives
// for less work, where they apply.
struct SpriteDrawing
{
    // Off: blending and the alpha test off, not transparent; for a wholly
    // opaque picture drawn at an opacity of 1, which covers what lies below
    // anyway.
    bool blended = true;
    // The texel replaces the colour instead of being multiplied by it; for a
    // white colour of opacity 1, which multiplies by one.
    bool replace = false;
    // The nearest texel of the top level instead of filtered levels; for a
    // picture drawn texel for pixel, every pixel's centre on a texel's
    // centre, where filtering reads that one texel.
    bool nearestTexel = false;
};
// The sprite effect drawn the given way; with the defaults, states like the
// sprite effect's.
Core::SmartPointer<Effect> CreateSpriteDrawingEffect(const SpriteDrawing& drawing);
// As the sprite effect but repeating, its blending state linked as the
// effect's Blending; transparent. Particles.
Core::SmartPointer<ParticleEffect> CreateParticleEffect();
// White, unlit, depth tested not written, blended, alpha 0 discarded; no
// texture unit. Line and point primitives; two functions so that the render
// queue holds two objects.
Core::SmartPointer<Effect> CreateLineEffect();
Core::SmartPointer<Effect> CreatePointEffect();

} // namespace Renderer
