// The eight predefined effects: what each is built of, and what it draws.
#include "renderer/AlphaBlendingState.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/CullingState.h"
#include "renderer/CurrentColorState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/FogState.h"
#include "renderer/LightingState.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/TextureUnitStates.h"
#include "tests/renderer/FakeTexture.h"
#include "tests/renderer/NeutralStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/renderer/TestTextures.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Renderer;
using namespace RendererTest;
using KelTest::Rgb;

// Builds a texture unit 0 state that is switched on and uses one wrap mode for both S and T. Its
// other fields keep their construction values, and the raw pointer passes to the returned smart
// pointer.
Core::SmartPointer<State> Unit0(TextureMode mode, TextureFilter filter, TextureWrap wrap)
{
    auto* unit = new TextureUnit0State();
    unit->Enabled = true;
    unit->Mode = mode;
    unit->Filter = filter;
    unit->WrapS = wrap;
    unit->WrapT = wrap;
    return unit;
}

// Builds the depth state the effects expect: depth writes off, with every other field as
// constructed.
Core::SmartPointer<State> Depth()
{
    auto* depth = new DepthBufferState();
    depth->WriteEnabled = false;
    return depth;
}

// Builds a blending state that is switched on, with its factors and other fields as constructed.
Core::SmartPointer<State> Blend()
{
    auto* blend = new AlphaBlendingState();
    blend->Enabled = true;
    return blend;
}

// Builds an alpha test that is switched on and compares with NotEqual; the reference value stays
// as constructed.
Core::SmartPointer<State> AlphaTest()
{
    auto* test = new AlphaTestingState();
    test->Enabled = true;
    test->Function = CompareFunction::NotEqual;
    return test;
}

// Builds a lighting state that holds only its construction values.
Core::SmartPointer<State> NoLight()
{
    return new LightingState();
}

Core::SmartPointer<State> NoCull()
{
    auto* culling = new CullingState();
    culling->Enabled = false;
    return culling;
}

// Builds the current colour state exactly as constructed.
Core::SmartPointer<State> White()
{
    return new CurrentColorState();
}

// Both states of the same kind, with the same fields.
template <typename Kind>
bool SameFields(const State& a, const State& b)
{
    // This is only sound once SameState has checked that both dynamic types match, which makes the
    // static_casts valid.
    return Fields(static_cast<const Kind&>(a)) == Fields(static_cast<const Kind&>(b));
}

bool SameState(const State& a, const State& b)
{
    // Differing dynamic types fail first. The kind then picks which Fields comparison to run.
    if (typeid(a) != typeid(b))
        return false;
    switch (a.GetKind()) {
    case StateKind::TextureUnit0:
        return SameFields<TextureUnit0State>(a, b);
    case StateKind::DepthBuffer:
        return SameFields<DepthBufferState>(a, b);
    case StateKind::AlphaBlending:
        return SameFields<AlphaBlendingState>(a, b);
    case StateKind::AlphaTesting:
        return SameFields<AlphaTestingState>(a, b);
    case StateKind::Lighting:
        return SameFields<LightingState>(a, b);
    case StateKind::Culling:
        return SameFields<CullingState>(a, b);
    case StateKind::CurrentColor:
        return SameFields<CurrentColorState>(a, b);
    // Kinds without a case compare unequal, so a row may only hold the kinds listed above.
    default:
        return false;
    }
}

// One predefined effect, as it should come out of its factory.
struct EffectRow
{
    std::string name;
    std::function<Core::SmartPointer<Effect>()> make;
    // The pass's states, in the order the pass must hold them.
    std::vector<Core::SmartPointer<State>> states;
    // The expected value of the effect's Transparent flag.
    bool transparent;
    // Whether make must return exactly a ParticleEffect.
    bool particle;
    // The kinds of the technique's default states, in their own order. That order differs from the
    // pass order: Textured puts texture unit 0 first in its pass but lighting first among its
    // defaults.
    std::vector<StateKind> defaultKinds;
};

// The rows are built anew on each call, so every test compares against fresh state objects.
std::vector<EffectRow> EffectRows()
{
    using K = StateKind;
    // Wraps the particle factory so that its result has the same type as the other factories'
    // results and fits make.
    const auto particle = [] { return Core::SmartPointer<Effect>(CreateParticleEffect()); };
    return {
        {"Blended", CreateBlendedEffect, {Depth(), Blend(), NoCull()}, true, false,
         {K::DepthBuffer, K::Culling, K::AlphaBlending}},
        {"Textured", CreateTexturedEffect,
         {Unit0(TextureMode::Modulate, TextureFilter::Linear, TextureWrap::Repeat), Depth(), Blend(), AlphaTest(),
          NoLight(), NoCull()},
         false, false,
         {K::Lighting, K::TextureUnit0, K::DepthBuffer, K::Culling, K::AlphaTesting, K::AlphaBlending}},
        {"TexturedNearest", CreateTexturedEffectNearest,
         {Unit0(TextureMode::Modulate, TextureFilter::Nearest, TextureWrap::ClampToEdge), Depth(), Blend(),
          AlphaTest(), NoLight()},
         false, false, {K::Lighting, K::TextureUnit0, K::DepthBuffer, K::AlphaTesting, K::AlphaBlending}},
        {"OpaqueTextured", CreateOpaqueTexturedEffect,
         {Unit0(TextureMode::Replace, TextureFilter::Linear, TextureWrap::Repeat), Depth()}, false, false,
         {K::TextureUnit0, K::DepthBuffer}},
        {"Sprite", CreateSpriteEffect,
         {White(), Unit0(TextureMode::Modulate, TextureFilter::Linear, TextureWrap::ClampToEdge), Depth(), Blend(),
          AlphaTest(), NoLight(), NoCull()},
         true, false,
         {K::Lighting, K::TextureUnit0, K::DepthBuffer, K::Culling, K::AlphaTesting, K::AlphaBlending,
          K::CurrentColor}},
        {"Particle", particle,
         {White(), Unit0(TextureMode::Modulate, TextureFilter::Linear, TextureWrap::Repeat), Depth(), Blend(),
          AlphaTest(), NoLight(), NoCull()},
         true, true,
         {K::Lighting, K::TextureUnit0, K::DepthBuffer, K::Culling, K::AlphaTesting, K::AlphaBlending,
          K::CurrentColor}},
        {"Line", CreateLineEffect, {White(), NoLight(), Depth(), Blend(), AlphaTest()}, false, false,
         {K::Lighting, K::DepthBuffer, K::AlphaTesting, K::AlphaBlending, K::CurrentColor}},
        {"Point", CreatePointEffect, {White(), NoLight(), Depth(), Blend(), AlphaTest()}, false, false,
         {K::Lighting, K::DepthBuffer, K::AlphaTesting, K::AlphaBlending, K::CurrentColor}},
    };
}

// One technique of one pass holding exactly the row's states in order,
// defaults reset clones of those kinds, empty slots.
void ExpectBuiltAs(const Effect& effect, const EffectRow& row)
{
    // typeid matches the exact class, so a type derived from ParticleEffect would not count as
    // one.
    EXPECT_EQ(typeid(effect) == typeid(ParticleEffect), row.particle);
    EXPECT_EQ(effect.Transparent, row.transparent);
    // A new effect has no texture in any of its slots.
    for (int slot = 0; slot < Effect::kTextureSlots; ++slot)
        EXPECT_EQ(effect.GetTexture(slot), nullptr);
    // ASSERT is used rather than EXPECT because the reads below would dereference a technique or
    // pass that is not there.
    ASSERT_EQ(effect.GetTechniqueCount(), 1);
    const Technique& technique = *effect.GetTechnique(0);
    ASSERT_EQ(technique.GetPassCount(), 1);
    const Pass& pass = *technique.GetPass(0);
    // Stops here before indexing states the pass lacks.
    ASSERT_EQ(pass.GetStateCount(), row.states.size());
    for (std::size_t i = 0; i < row.states.size(); ++i)
        EXPECT_TRUE(SameState(*pass.GetState(static_cast<int>(i)), *row.states[i])) << "state " << i;
    // Defaults are compared by kind alone; their field values are not checked here.
    std::vector<StateKind> defaultKinds;
    for (int i = 0; i < technique.GetDefaultStateCount(); ++i)
        defaultKinds.push_back(technique.GetDefaultState(i)->GetKind());
    EXPECT_EQ(defaultKinds, row.defaultKinds);
}

TEST(PredefinedEffects, EachIsBuiltAsItsRow)
{
    for (const EffectRow& row : EffectRows()) {
        SCOPED_TRACE(row.name);
        ExpectBuiltAs(*row.make(), row);
    }
}

// Every part of one effect is changed, and a second effect from the same factory must still match
// its row. This shows that no technique, pass, state list or texture slot is shared between calls.
TEST(PredefinedEffects, EveryCallBuildsItsOwnEffect)
{
    const Core::SmartPointer<ITexture> texture(new FakeTexture());
    for (const EffectRow& row : EffectRows()) {
        SCOPED_TRACE(row.name);
        const Core::SmartPointer<Effect> changed = row.make();
        const Core::SmartPointer<Effect> other = row.make();
        ASSERT_NE(changed.Get(), other.Get());
        Technique& technique = *changed->GetTechnique(0);
        technique.GetPass(0)->AddState(new DepthBufferState());
        Core::SmartPointer<Pass> extra(new Pass());
        extra->AddState(new FogState());
        technique.AddPass(extra.Get());
        // Rebuilding after the extra pass gives the changed technique a different default list,
        // which must not reach the other effect.
        technique.BuildDefaultStates();
        changed->SetTexture(1, texture.Get());
        changed->Transparent = !changed->Transparent;
        ExpectBuiltAs(*other, row);
    }
}

TEST(PredefinedEffects, ParticleEffectLinksTheBlendingOfItsPass)
{
    const Core::SmartPointer<ParticleEffect> effect = CreateParticleEffect();
    // Blending is the very object at index 3 of the pass, the AlphaBlendingState that follows
    // White, Unit0 and Depth in the Particle row. Any change made through Blending is therefore a
    // change to the pass's state.
    EXPECT_EQ(effect->Blending.Get(), effect->GetTechnique(0)->GetPass(0)->GetState(3));
    EXPECT_EQ(effect->SourceFactor, BlendFactor::SrcAlpha);
    EXPECT_EQ(effect->DestinationFactor, BlendFactor::OneMinusSrcAlpha);
}

using KelTest::kGLWindowSide;
using KelTest::kBlue;

// A quad over the whole window, drawn through an effect over blue.
class EffectPixels : public KelTest::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // Neutral states are sent first, so no earlier test's depth test, culling or texture
        // reaches this draw.
        SendNeutralStates(Renderer());
        // An orthographic projection over the window makes one unit one pixel, so the quad's
        // corners are the window's corners.
        Renderer().SetProjectionMatrix(Math::Matrix4x4::Ortho2D(0.0f, kGLWindowSide, 0.0f, kGLWindowSide));
        // Clears to blue with depth 1 under every pixel, so texels that fail the alpha test read
        // as kBlue.
        Renderer().Clear({0.0f, 0.0f, 1.0f, 1.0f}, 1.0f, 0);
    }

    void TearDown() override
    {
        // The arrays hold pointers into Draw's local vectors, so they are unset before the next
        // test.
        Renderer().SetVertexArray(nullptr);
        Renderer().SetTexCoordArray(0, nullptr);
        SendNeutralStates(Renderer());
    }

    // The texture across the window from u = 0 to uEnd.
    void Draw(Effect& effect, ITexture* texture, const Math::Color& color, float uEnd = 1.0f)
    {
        const float side = static_cast<float>(kGLWindowSide);
        // The four corners of the window at z 0, counter-clockwise from the bottom left, drawn as
        // one triangle fan.
        const std::vector<float> vertices = {0, 0, 0, side, 0, 0, side, side, 0, 0, side, 0};
        // u runs from 0 to uEnd left to right, and v from 0 to 1 bottom to top. A uEnd over 1
        // reaches past the texture's edge to show how it wraps.
        const std::vector<float> texCoords = {0, 0, uEnd, 0, uEnd, 1, 0, 1};
        Technique& technique = *effect.GetTechnique(0);
        // The texture is bound before the pass is applied, because without a texture the unit's
        // setter sends nothing.
        Renderer().SetTexture(0, texture);
        // Defaults are captured before Apply, so RestoreDefaultStates puts back the states the
        // pass replaces.
        technique.CaptureDefaultStates();
        technique.GetPass(0)->Apply();
        // Set after Apply, so this colour is the last one set before the draw.
        Renderer().SetColor(color);
        Renderer().SetVertexArray(vertices.data());
        Renderer().SetTexCoordArray(0, texCoords.data());
        Renderer().SetPrimitiveType(PrimitiveType::TriangleFan);
        Renderer().Draw(4);
        // Restores the states and unbinds the texture, so later draws start from the states seen
        // before this one.
        technique.RestoreDefaultStates();
        Renderer().SetTexture(0, nullptr);
    }

    // Samples the middle row, which every band crosses.
    static Rgb At(int x) { return KelTest::ReadPixelRGB(x, kGLWindowSide / 2); }

    KelTest::TemporaryFolder folder_;
};

// Three bands of red texels with alpha 0, 128 and 255: the first leaves the
// frame alone (alpha test), the second blends half, the third covers.
TEST_F(EffectPixels, TexturedEffectTestsAndBlendsAlpha)
{
    std::vector<std::uint8_t> rgba;
    for (int x = 0; x < kGLWindowSide; ++x) {
        // The bands start at pixels 0, 21 and 42. The samples at 10, 31 and 52 lie inside them,
        // away from the filtered band edges.
        const std::uint8_t alpha = x < 21 ? 0 : (x < 42 ? 128 : 255);
        rgba.insert(rgba.end(), {255, 0, 0, alpha});
    }
    const Core::SmartPointer<ITexture> texture = MakeTexture(folder_, "bands", kGLWindowSide, 1, rgba);
    Draw(*CreateTexturedEffect(), texture.Get(), {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_RGB_NEAR(At(10), kBlue);
    // Red blended half over blue: 255 x 128 / 255 = 128 red, and 255 x 127 / 255 = 127 blue left
    // over.
    EXPECT_RGB_NEAR(At(31), (Rgb{128, 0, 127}));
    EXPECT_RGB_NEAR(At(52), (Rgb{255, 0, 0}));
}

TEST_F(EffectPixels, OpaqueTexturedEffectShowsTheTexelWhateverTheColour)
{
    // Replace mode takes the texel's colour alone, so the colour 0.2, 0.3, 0.4, 0.1 leaves the
    // green untouched.
    const Core::SmartPointer<ITexture> texture = MakeSolidTexture(folder_, "green", 2, 0, 255, 0, 128);
    Draw(*CreateOpaqueTexturedEffect(), texture.Get(), {0.2f, 0.3f, 0.4f, 0.1f});
    EXPECT_RGB_NEAR(At(32), (Rgb{0, 255, 0}));
}

// Red and green texels across twice the texture: a hard edge at a quarter,
// then green to the end instead of repeating.
TEST_F(EffectPixels, NearestEffectHasHardEdgesAndDoesNotWrap)
{
    const Core::SmartPointer<ITexture> texture =
        MakeTexture(folder_, "halves", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    // With uEnd 2, the two texels span the window's left half. The red-green edge falls at u 0.5,
    // a quarter of the way across, and clamping to the edge repeats green for u over 1.
    Draw(*CreateTexturedEffectNearest(), texture.Get(), {1.0f, 1.0f, 1.0f, 1.0f}, 2.0f);
    EXPECT_RGB_NEAR(At(15), (Rgb{255, 0, 0}));
    EXPECT_RGB_NEAR(At(16), (Rgb{0, 255, 0}));
    EXPECT_RGB_NEAR(At(40), (Rgb{0, 255, 0}));
    EXPECT_RGB_NEAR(At(63), (Rgb{0, 255, 0}));
}

} // namespace
