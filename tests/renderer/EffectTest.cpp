// Passes, techniques and effects: which states they hold, capture, apply and
// restore, and what their clones share.
#include "renderer/AlphaBlendingState.h"
#include "renderer/CullingState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/Effect.h"
#include "renderer/FogState.h"
#include "renderer/ParticleEffect.h"
#include "renderer/Pass.h"
#include "renderer/PredefinedEffects.h"
#include "renderer/Technique.h"
#include "renderer/TextureUnitStates.h"
#include "tests/renderer/FakeTexture.h"
#include "tests/renderer/GLStateSnapshot.h"
#include "tests/renderer/NeutralStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/renderer/TestTextures.h"
#include "tests/support/GLHarness.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Renderer;
using namespace RendererTest;

// Puts a freshly made object into a smart pointer, so the test holds a reference to it.
template <typename Kind>
Core::SmartPointer<Kind> Make()
{
    return Core::SmartPointer<Kind>(new Kind());
}

// Builds an enabled fog with End 5 and the given colour, so it differs from a default FogState in
// more than its colour.
FogState* MakeFog(const Math::Color& color)
{
    auto* fog = new FogState();
    fog->Color = color;
    fog->Enabled = true;
    fog->End = 5.0f;
    return fog;
}

std::vector<StateKind> KindsOf(const std::vector<State*>& states)
{
    std::vector<StateKind> kinds;
    for (const State* state : states)
        kinds.push_back(state->GetKind());
    return kinds;
}

std::vector<State*> DefaultStatesOf(const Technique& technique)
{
    std::vector<State*> states;
    for (int i = 0; i < technique.GetDefaultStateCount(); ++i)
        states.push_back(technique.GetDefaultState(i));
    return states;
}

// The pass counts its states as unsigned but indexes them by int.
std::vector<State*> StatesOf(const Pass& pass)
{
    std::vector<State*> states;
    for (unsigned i = 0; i < pass.GetStateCount(); ++i)
        states.push_back(pass.GetState(static_cast<int>(i)));
    return states;
}

// AddState returns the index of the slot it used. A second state of a kind already held takes that
// kind's slot, here 0, and the pass lets go of the first state. After that, the test's pointer is
// the first state's only reference.
TEST(Passes, AddStateReplacesTheSameKindInPlace)
{
    const Core::SmartPointer<Pass> pass = Make<Pass>();
    const Core::SmartPointer<DepthBufferState> first = Make<DepthBufferState>();
    const Core::SmartPointer<DepthBufferState> second = Make<DepthBufferState>();
    EXPECT_EQ(pass->AddState(first.Get()), 0);
    EXPECT_EQ(pass->AddState(new AlphaBlendingState()), 1);
    EXPECT_EQ(pass->AddState(second.Get()), 0);
    EXPECT_EQ(pass->GetStateCount(), 2u);
    EXPECT_EQ(pass->GetState(0), second.Get());
    EXPECT_EQ(first->GetReferenceCount(), 1);

    // The units are kinds of their own.
    EXPECT_EQ(pass->AddState(new TextureUnit0State()), 2);
    EXPECT_EQ(pass->AddState(new TextureUnit1State()), 3);
    EXPECT_EQ(pass->GetStateCount(), 4u);
}

// The expected defaults are DepthBuffer and then Fog, although the first pass adds its fog first.
// The fog default has the first pass's red colour, but End and Enabled are reset to a fresh
// FogState's values.
TEST(Techniques, OneDefaultPerKindAResetCloneOfItsFirstState)
{
    const Core::SmartPointer<Technique> technique = Make<Technique>();
    const Core::SmartPointer<Pass> first = Make<Pass>();
    first->AddState(MakeFog({1.0f, 0.0f, 0.0f, 1.0f}));
    first->AddState(new DepthBufferState());
    const Core::SmartPointer<Pass> second = Make<Pass>();
    second->AddState(new DepthBufferState());
    second->AddState(MakeFog({0.0f, 1.0f, 0.0f, 1.0f}));
    technique->AddPass(first.Get());
    technique->AddPass(second.Get());
    technique->BuildDefaultStates();

    const std::vector<State*> defaults = DefaultStatesOf(*technique);
    ASSERT_EQ(KindsOf(defaults), (std::vector<StateKind>{StateKind::DepthBuffer, StateKind::Fog}));
    // The fog keeps its colour through SetDefaults: the first pass's.
    const auto& fog = static_cast<const FogState&>(*defaults[1]);
    FogState expected;
    expected.Color = {1.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(Fields(fog), Fields(expected));
    // The defaults are copies, not the pass's own state objects.
    for (State* state : StatesOf(*first))
        EXPECT_NE(state, defaults[0]);

    // Building again keeps what is there and adds the new kinds.
    const Core::SmartPointer<Pass> third = Make<Pass>();
    third->AddState(new CullingState());
    technique->AddPass(third.Get());
    technique->BuildDefaultStates();
    const std::vector<State*> rebuilt = DefaultStatesOf(*technique);
    EXPECT_EQ(KindsOf(rebuilt),
              (std::vector<StateKind>{StateKind::DepthBuffer, StateKind::Fog, StateKind::Culling}));
    EXPECT_EQ(rebuilt[0], defaults[0]);
    EXPECT_EQ(rebuilt[1], defaults[1]);
}

// The recording renderer is made current, so any capture or restore would appear in its call list.
// Neither an empty technique nor a technique with an empty pass may produce a call.
TEST(Techniques, WithoutStatesCapturesAndRestoresNothing)
{
    const Core::SmartPointer<KelTest::RecordingRenderer> renderer(new KelTest::RecordingRenderer());
    renderer->MakeCurrent();
    const Core::SmartPointer<Technique> empty = Make<Technique>();
    const Core::SmartPointer<Technique> emptyPass = Make<Technique>();
    emptyPass->AddPass(new Pass());
    for (Technique* technique : {empty.Get(), emptyPass.Get()}) {
        technique->BuildDefaultStates();
        EXPECT_EQ(technique->GetDefaultStateCount(), 0);
        technique->CaptureDefaultStates();
        technique->RestoreDefaultStates();
    }
    EXPECT_TRUE(renderer->GetCalls().empty());
}

TEST(Effects, BlendedEffectDefaultsAreItsThreeKinds)
{
    const Core::SmartPointer<Effect> effect = CreateBlendedEffect();
    EXPECT_EQ(KindsOf(DefaultStatesOf(*effect->GetTechnique(0))),
              (std::vector<StateKind>{StateKind::DepthBuffer, StateKind::Culling, StateKind::AlphaBlending}));
}

// A clone is a plain Effect that points at the same textures. Its techniques, passes and states
// are its own: clearing its texture or changing its depth state at index 1 leaves the source's
// texture and its Less function in place.
TEST(Effects, CloneSharesTexturesAndNothingElse)
{
    const Core::SmartPointer<Effect> source = CreateTexturedEffect();
    const Core::SmartPointer<ITexture> texture(new FakeTexture());
    source->SetTexture(1, texture.Get());
    const Core::SmartPointer<Effect> clone(source->Clone());
    const Effect& cloned = *clone;
    ASSERT_EQ(typeid(cloned), typeid(Effect));
    EXPECT_EQ(clone->GetTexture(1), texture.Get());
    EXPECT_EQ(clone->Transparent, source->Transparent);
    ASSERT_EQ(clone->GetTechniqueCount(), 1);
    ASSERT_NE(clone->GetTechnique(0), source->GetTechnique(0));
    EXPECT_EQ(clone->GetTechnique(0)->GetDefaultStateCount(), source->GetTechnique(0)->GetDefaultStateCount());

    clone->SetTexture(1, nullptr);
    EXPECT_EQ(source->GetTexture(1), texture.Get());
    Pass* clonePass = clone->GetTechnique(0)->GetPass(0);
    Pass* sourcePass = source->GetTechnique(0)->GetPass(0);
    ASSERT_NE(clonePass, sourcePass);
    ASSERT_EQ(StatesOf(*clonePass).size(), StatesOf(*sourcePass).size());
    auto* cloneDepth = dynamic_cast<DepthBufferState*>(clonePass->GetState(1));
    ASSERT_NE(cloneDepth, nullptr);
    cloneDepth->Function = CompareFunction::Always;
    EXPECT_EQ(static_cast<DepthBufferState*>(sourcePass->GetState(1))->Function, CompareFunction::Less);
}

TEST(Effects, ParticleCloneKeepsTheFactorsButNotTheLink)
{
    const Core::SmartPointer<ParticleEffect> source = CreateParticleEffect();
    ASSERT_TRUE(source->Blending);
    // The particle effect keeps a link to the blend state at index 3 of its first pass.
    EXPECT_EQ(source->Blending.Get(), source->GetTechnique(0)->GetPass(0)->GetState(3));
    source->SourceFactor = BlendFactor::One;
    source->DestinationFactor = BlendFactor::DstColor;
    const Core::SmartPointer<Effect> clone(source->Clone());
    auto* particle = dynamic_cast<ParticleEffect*>(clone.Get());
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->SourceFactor, BlendFactor::One);
    EXPECT_EQ(particle->DestinationFactor, BlendFactor::DstColor);
    // The clone copies the factors but has no link, so Prepare on it cannot push the new factors.
    // Its blend state therefore stays equal to the source's linked one.
    EXPECT_FALSE(particle->Blending);
    EXPECT_TRUE(particle->Transparent);

    // Without a link, preparing changes nothing.
    particle->Prepare();
    const auto& blend = static_cast<const AlphaBlendingState&>(*particle->GetTechnique(0)->GetPass(0)->GetState(3));
    EXPECT_EQ(Fields(blend), Fields(*source->Blending));
}

// A GL-backed fixture with a small solid texture for the previous states. TearDown sends neutral
// states, so the states one test leaves do not reach the next.
class EffectDrawing : public KelTest::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        texture_ = MakeSolidTexture(folder_, "texture", 2, 1, 2, 3);
    }

    void TearDown() override { SendNeutralStates(Renderer()); }

    // States unlike any predefined effect's, sent to OpenGL.
    void SendPreviousStates()
    {
        IRenderer& renderer = Renderer();
        renderer.SetTexture(0, texture_.Get());
        // Every value below differs from what the predefined effects set, so each kind a pass
        // holds shows up as a change in the snapshot.
        TextureUnit0State unit;
        unit.Mode = TextureMode::Decal;
        unit.WrapS = TextureWrap::Clamp;
        unit.WrapT = TextureWrap::Clamp;
        renderer.SetTextureUnit0State(unit);
        DepthBufferState depth;
        depth.Function = CompareFunction::Greater;
        depth.Enabled = false;
        renderer.SetDepthBufferState(depth);
        AlphaBlendingState blend;
        blend.SourceFactor = BlendFactor::One;
        blend.DestinationFactor = BlendFactor::Zero;
        renderer.SetAlphaBlendingState(blend);
        AlphaTestingState alphaTest;
        alphaTest.Function = CompareFunction::Greater;
        alphaTest.Reference = 0.5f;
        renderer.SetAlphaTestingState(alphaTest);
        LightingState lighting;
        lighting.Enabled = true;
        renderer.SetLightingState(lighting);
        CullingState culling;
        culling.Face = CullFace::Front;
        renderer.SetCullingState(culling);
        renderer.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
        FogState fog;
        fog.Mode = FogMode::Exp;
        renderer.SetFogState(fog);
        ScissorState scissor;
        scissor.Width = 7;
        renderer.SetScissorState(scissor);
    }

    KelTest::TemporaryFolder folder_;
    Core::SmartPointer<ITexture> texture_;
};

struct Factory
{
    std::string name;
    std::function<Core::SmartPointer<Effect>()> make;
};

// The Particle entry wraps CreateParticleEffect because it returns a ParticleEffect pointer, while
// the function type returns a pointer to Effect.
const std::vector<Factory> kFactories = {
    {"Blended", CreateBlendedEffect},
    {"Textured", CreateTexturedEffect},
    {"TexturedNearest", CreateTexturedEffectNearest},
    {"OpaqueTextured", CreateOpaqueTexturedEffect},
    {"Sprite", CreateSpriteEffect},
    {"Particle", [] { return Core::SmartPointer<Effect>(CreateParticleEffect()); }},
    {"Line", CreateLineEffect},
    {"Point", CreatePointEffect},
};

// Capture, apply, restore: the kinds the pass holds change and come back,
// the others are never touched. Between apply and restore another unit is
// selected, so the unit state's restore must select its own again.
TEST_F(EffectDrawing, EveryPredefinedEffectPutsBackWhatItChanged)
{
    for (const Factory& factory : kFactories) {
        SCOPED_TRACE(factory.name);
        // Each factory starts from the same sent states, so its snapshot comparisons do not depend
        // on the previous effect.
        SendPreviousStates();
        const GLStateSnapshot before = SnapshotGLStates();
        const Core::SmartPointer<Effect> effect = factory.make();
        Technique& technique = *effect->GetTechnique(0);
        const Pass& pass = *technique.GetPass(0);
        std::set<StateKind> held;
        for (const State* state : StatesOf(pass))
            held.insert(state->GetKind());

        // Capture must run before Apply, or the defaults would hold the pass's own values and
        // restoring would put nothing back.
        technique.CaptureDefaultStates();
        pass.Apply();
        const GLStateSnapshot during = SnapshotGLStates();
        for (const auto& [kind, values] : before) {
            SCOPED_TRACE(static_cast<int>(kind));
            // A held kind must visibly change, and every other kind must stay exactly as it was
            // before.
            if (held.contains(kind))
                EXPECT_NE(during.at(kind), values);
            else
                EXPECT_EQ(during.at(kind), values);
        }
        // Selecting unit 1 means the restore of the unit 0 state only works if it selects unit 0
        // again itself.
        Renderer().SelectTextureUnit(1);
        technique.RestoreDefaultStates();
        EXPECT_EQ(SnapshotGLStates(), before);
    }
}

TEST_F(EffectDrawing, ParticleFactorsReachItsPassThroughPrepare)
{
    const Core::SmartPointer<ParticleEffect> effect = CreateParticleEffect();
    effect->SourceFactor = BlendFactor::One;
    effect->DestinationFactor = BlendFactor::One;
    // Prepare copies SourceFactor and DestinationFactor into the linked blend state. Apply then
    // sends them to OpenGL, where both read back as GL_ONE.
    effect->Prepare();
    effect->GetTechnique(0)->GetPass(0)->Apply();
    EXPECT_TRUE(IsEnabled(GL_BLEND));
    EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_ONE);
    EXPECT_EQ(GetInt(GL_BLEND_DST), GL_ONE);
}

} // namespace
