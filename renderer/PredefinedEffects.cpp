/*
 * Builds the engine's standard effects from rows of ingredients. Each row lists one pass's states
 * in order, plus the transparent flag and texture unit 0's mode, filter and wrap. Build turns a
 * row into an effect holding one technique with one pass, and creates each state through
 * MakeState. The public creators pick a row; the sprite-drawing creator copies a row and overrides
 * fields, and the particle creator also links the blending state into the effect.
 */
#include "renderer/PredefinedEffects.h"

#include "renderer/AlphaBlendingState.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/CullingState.h"
#include "renderer/CurrentColorState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/LightingState.h"
#include "renderer/Pass.h"
#include "renderer/Technique.h"
#include "renderer/TextureUnitStates.h"

#include <initializer_list>
#include <type_traits>

namespace Renderer {

namespace {

// The states the predefined effects are made of.
enum class Ingredient
{
    // Current colour white.
    White,
    // Texture unit 0 enabled with the row's mode, filter and wrap (s and t).
    Unit0,
    // Depth test Less on, depth writes off.
    Depth,
    // Blending on: source alpha, one minus source alpha.
    Blend,
    // Blending off.
    NoBlend,
    // Alpha test off.
    NoAlphaTest,
    // Alpha test on, NotEqual 0: fully transparent texels are discarded.
    AlphaTest,
    // Lighting off.
    NoLight,
    // Culling off.
    NoCull,
};

// A recipe for one effect. The order of states matters because the pass applies them in insertion
// order.
struct EffectRow
{
    std::initializer_list<Ingredient> states;
    // Copied into the effect's Transparent flag.
    bool transparent;
    // Unit 0's settings, for rows that hold it.
    TextureMode mode = TextureMode::Modulate;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
};

using I = Ingredient;

// Holds no texture unit, lighting or alpha-test state.
const EffectRow kBlended = {{I::Depth, I::Blend, I::NoCull}, true};
const EffectRow kTextured = {{I::Unit0, I::Depth, I::Blend, I::AlphaTest, I::NoLight, I::NoCull}, false};
// Like kTextured but with nearest filtering and edge clamping, and with no NoCull entry, so the
// pass holds no culling state.
const EffectRow kTexturedNearest = {{I::Unit0, I::Depth, I::Blend, I::AlphaTest, I::NoLight},
                                    false,
                                    TextureMode::Modulate,
                                    TextureFilter::Nearest,
                                    TextureWrap::ClampToEdge};
// Holds only unit 0, in Replace mode, and the depth state. Linear filtering and repeat come from
// the row defaults.
const EffectRow kOpaqueTextured = {{I::Unit0, I::Depth}, false, TextureMode::Replace};
const EffectRow kSprite = {{I::White, I::Unit0, I::Depth, I::Blend, I::AlphaTest, I::NoLight, I::NoCull},
                           true,
                           TextureMode::Modulate,
                           TextureFilter::Linear,
                           TextureWrap::ClampToEdge};
// The sprite row without blending and the alpha test.
const EffectRow kOpaqueSprite = {{I::White, I::Unit0, I::Depth, I::NoBlend, I::NoAlphaTest, I::NoLight, I::NoCull},
                                 false,
                                 TextureMode::Modulate,
                                 TextureFilter::Linear,
                                 TextureWrap::ClampToEdge};
// Same ingredients as kSprite; only the wrap differs, taking Repeat from the defaults.
const EffectRow kParticle = {{I::White, I::Unit0, I::Depth, I::Blend, I::AlphaTest, I::NoLight, I::NoCull}, true};
// Lines and points share this row. Its unit settings go unused because Unit0 is absent.
const EffectRow kLineOrPoint = {{I::White, I::NoLight, I::Depth, I::Blend, I::AlphaTest}, false};

// Returns a new state for the caller to hand to a pass, whose counted reference then holds it.
// Only Unit0 reads the row's texture settings.
State* MakeState(Ingredient ingredient, const EffectRow& row)
{
    switch (ingredient) {
    case I::White:
        return new CurrentColorState();
    case I::Unit0: {
        auto* unit = new TextureUnit0State();
        unit->Enabled = true;
        unit->Mode = row.mode;
        unit->Filter = row.filter;
        // Both wrap directions take the row's single wrap value.
        unit->WrapS = row.wrap;
        unit->WrapT = row.wrap;
        return unit;
    }
    case I::Depth: {
        auto* depth = new DepthBufferState();
        depth->Function = CompareFunction::Less;
        depth->Enabled = true;
        // With Less and writes off, depth is tested but the pass leaves the depth buffer
        // unchanged.
        depth->WriteEnabled = false;
        return depth;
    }
    case I::Blend: {
        auto* blend = new AlphaBlendingState();
        blend->Enabled = true;
        blend->SourceFactor = BlendFactor::SrcAlpha;
        blend->DestinationFactor = BlendFactor::OneMinusSrcAlpha;
        return blend;
    }
    case I::NoBlend: {
        auto* blend = new AlphaBlendingState();
        blend->Enabled = false;
        return blend;
    }
    case I::NoAlphaTest: {
        auto* test = new AlphaTestingState();
        test->Enabled = false;
        return test;
    }
    case I::AlphaTest: {
        auto* test = new AlphaTestingState();
        test->Enabled = true;
        // NotEqual against 0 passes every texel whose alpha is non-zero.
        test->Function = CompareFunction::NotEqual;
        test->Reference = 0.0f;
        return test;
    }
    case I::NoLight: {
        auto* lighting = new LightingState();
        lighting->Enabled = false;
        return lighting;
    }
    case I::NoCull: {
        auto* culling = new CullingState();
        culling->Enabled = false;
        return culling;
    }
    }
    // A value outside the enumeration gets null, which Pass::AddState rejects by assertion.
    return nullptr;
}

// Fills the new effect with the row's one technique of one pass.
template <typename EffectClass>
Core::SmartPointer<EffectClass> Build(const EffectRow& row)
{
    Core::SmartPointer<EffectClass> effect(new EffectClass());
    Core::SmartPointer<Technique> technique(new Technique());
    Core::SmartPointer<Pass> pass(new Pass());
    for (Ingredient ingredient : row.states) {
        State* state = MakeState(ingredient, row);
        // A particle effect's factors reach the very blending state its pass
        // applies.
        if constexpr (std::is_same_v<EffectClass, ParticleEffect>) {
            // The raw pointer is stored before AddState takes its reference, so the effect and the
            // pass refer to the same state.
            if (ingredient == I::Blend)
                effect->Blending = static_cast<AlphaBlendingState*>(state);
        }
        pass->AddState(state);
    }
    technique->AddPass(pass.Get());
    technique->BuildDefaultStates();
    effect->AddTechnique(technique.Get());
    effect->Transparent = row.transparent;
    return effect;
}

} // namespace

Core::SmartPointer<Effect> CreateBlendedEffect()
{
    return Build<Effect>(kBlended);
}

Core::SmartPointer<Effect> CreateTexturedEffect()
{
    return Build<Effect>(kTextured);
}

Core::SmartPointer<Effect> CreateTexturedEffectNearest()
{
    return Build<Effect>(kTexturedNearest);
}

Core::SmartPointer<Effect> CreateOpaqueTexturedEffect()
{
    return Build<Effect>(kOpaqueTextured);
}

Core::SmartPointer<Effect> CreateSpriteEffect()
{
    return Build<Effect>(kSprite);
}

Core::SmartPointer<Effect> CreateSpriteDrawingEffect(const SpriteDrawing& drawing)
{
    // Starting from a copy leaves the shared rows unchanged. For example, blended false with
    // replace true gives kOpaqueSprite's states in Replace mode.
    EffectRow row = drawing.blended ? kSprite : kOpaqueSprite;
    if (drawing.replace)
        row.mode = TextureMode::Replace;
    if (drawing.nearestTexel)
        row.filter = TextureFilter::NearestTopLevel;
    return Build<Effect>(row);
}

Core::SmartPointer<ParticleEffect> CreateParticleEffect()
{
    // Only this creator instantiates Build with ParticleEffect, so only here is Blending linked.
    return Build<ParticleEffect>(kParticle);
}

Core::SmartPointer<Effect> CreateLineEffect()
{
    return Build<Effect>(kLineOrPoint);
}

Core::SmartPointer<Effect> CreatePointEffect()
{
    return Build<Effect>(kLineOrPoint);
}

} // namespace Renderer
