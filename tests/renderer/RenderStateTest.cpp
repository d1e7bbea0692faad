// Render states without OpenGL: construction values, defaults, clones and
// the setter each kind hands itself to.
#include "renderer/CurrentColorState.h"
#include "renderer/CurrentStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using namespace Renderer;
using RendererTest::Fields;

// Expected construction colour of both FogState and CurrentColorState in ConstructionValues.
constexpr Math::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// Every channel differs from the others and from the construction colours, so a dropped or swapped
// channel in Clone, SetDefaults or Apply changes the compared array. It serves as the changed
// ambient, fog colour and current colour.
constexpr Math::Color kOdd{0.1f, 0.2f, 0.3f, 0.4f};

// Seventeen values that all differ from the default Material built in the Material row (1 against
// 0.2 first, 4 against 1 fourth, 17 against 0 last). Any field that Clone skips or SetDefaults
// leaves untouched therefore breaks one of the two comparisons.
Material ChangedMaterial()
{
    return Material(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);
}

// Moves every field Fields compares for a texture unit off its construction value (Decal, Nearest,
// Repeat, Repeat, false, false, false). WrapS and WrapT get different values so a swap between
// them is caught.
template <typename Unit>
Unit ChangedUnit()
{
    Unit unit;
    unit.Mode = TextureMode::Replace;
    unit.Filter = TextureFilter::Linear;
    unit.WrapS = TextureWrap::ClampToEdge;
    unit.WrapT = TextureWrap::ClampToBorder;
    unit.Enabled = true;
    unit.GenerateCoordinates = true;
    unit.OneDimensional = true;
    return unit;
}

// After SetDefaults a unit keeps only its generation and dimension.
template <typename Unit>
Unit ResetUnit()
{
    // Paired with ChangedUnit, which sets both flags true, this expects both flags to survive
    // SetDefaults while Mode, Filter, the wraps and Enabled return to their construction values.
    Unit unit;
    unit.GenerateCoordinates = true;
    unit.OneDimensional = true;
    return unit;
}

// A clone is a new state of the same class with every field; SetDefaults
// gives expected.
template <typename Kind>
void ExpectCloneAndDefaults(const Kind& changed, const Kind& expected)
{
    // The clone must start with a reference count of one once held here, so only this pointer
    // holds it.
    const Core::SmartPointer<State> clone(changed.Clone());
    const State& cloned = *clone;
    // ASSERT rather than EXPECT: the static_cast below is only valid when the clone really is a
    // Kind, so a wrong class must end the check here.
    ASSERT_EQ(typeid(cloned), typeid(Kind));
    // A Clone that returned the original object would pass every field comparison, so identity is
    // checked separately.
    EXPECT_NE(clone.Get(), &changed);
    EXPECT_EQ(clone->GetKind(), changed.GetKind());
    EXPECT_EQ(clone->GetReferenceCount(), 1);
    EXPECT_EQ(Fields(static_cast<const Kind&>(*clone)), Fields(changed));
    // changed is const, so SetDefaults runs on a copy that starts with every changed value.
    Kind reset = changed;
    reset.SetDefaults();
    EXPECT_EQ(Fields(reset), Fields(expected));
}

// One table row: the kind's name, shown through SCOPED_TRACE on failure, and a check that builds
// its own changed and expected states.
struct StateRow
{
    std::string kind;
    std::function<void()> check;
};

template <typename Unit>
StateRow UnitRow(const std::string& kind)
{
    // The lambda captures nothing; the template argument alone picks which of the eight unit
    // classes is built and checked.
    return {kind, [] { ExpectCloneAndDefaults(ChangedUnit<Unit>(), ResetUnit<Unit>()); }};
}

// One row per state kind. The test asserts there are 26, so adding a kind means adding its row
// here and raising that count.
std::vector<StateRow> CloneAndDefaultRows()
{
    std::vector<StateRow> rows;
    rows.push_back({"Material", [] {
                        // Diffuse black, although the renderer starts with a grey one.
                        ExpectCloneAndDefaults(ChangedMaterial(),
                                               Material(0.2f, 0.2f, 0.2f, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0));
                    }});
    rows.push_back({"NormalizeNormals", [] {
                        NormalizeNormalsState changed;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, NormalizeNormalsState());
                    }});
    // LocalViewer is true and Enabled false at construction, so both are flipped along with the
    // ambient colour.
    rows.push_back({"Lighting", [] {
                        LightingState changed;
                        changed.Ambient = kOdd;
                        changed.LocalViewer = false;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, LightingState());
                    }});
    rows.push_back(UnitRow<TextureUnit0State>("TextureUnit0"));
    rows.push_back(UnitRow<TextureUnit1State>("TextureUnit1"));
    rows.push_back(UnitRow<TextureUnit2State>("TextureUnit2"));
    rows.push_back(UnitRow<TextureUnit3State>("TextureUnit3"));
    rows.push_back(UnitRow<TextureUnit4State>("TextureUnit4"));
    rows.push_back(UnitRow<TextureUnit5State>("TextureUnit5"));
    rows.push_back(UnitRow<TextureUnit6State>("TextureUnit6"));
    rows.push_back(UnitRow<TextureUnit7State>("TextureUnit7"));
    rows.push_back({"Line", [] {
                        LineState changed;
                        changed.Width = 3.0f;
                        ExpectCloneAndDefaults(changed, LineState());
                    }});
    rows.push_back({"Point", [] {
                        PointState changed;
                        changed.Size = 4.0f;
                        ExpectCloneAndDefaults(changed, PointState());
                    }});
    // Dithering starts enabled, so the change is to switch it off.
    rows.push_back({"Dithering", [] {
                        DitheringState changed;
                        changed.Enabled = false;
                        ExpectCloneAndDefaults(changed, DitheringState());
                    }});
    rows.push_back({"TriangleOffset", [] {
                        TriangleOffsetState changed;
                        changed.Factor = 1.5f;
                        changed.Units = 2.5f;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, TriangleOffsetState());
                    }});
    // The masks 0x0F and 0xF0 differ from the all-ones construction masks and from each other, so
    // a reset that misses one or a clone that swaps them shows up.
    rows.push_back({"StencilBuffer", [] {
                        StencilBufferState changed;
                        changed.Function = CompareFunction::Equal;
                        changed.FailOperation = StencilOperation::Zero;
                        changed.DepthFailOperation = StencilOperation::Replace;
                        changed.PassOperation = StencilOperation::Invert;
                        changed.Reference = 9;
                        changed.CompareMask = 0x0F;
                        changed.WriteMask = 0xF0;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, StencilBufferState());
                    }});
    // All three depth fields move off their construction values Less, true and true.
    rows.push_back({"DepthBuffer", [] {
                        DepthBufferState changed;
                        changed.Function = CompareFunction::Greater;
                        changed.Enabled = false;
                        changed.WriteEnabled = false;
                        ExpectCloneAndDefaults(changed, DepthBufferState());
                    }});
    rows.push_back({"Shading", [] {
                        ShadingState changed;
                        changed.Model = ShadeModel::Flat;
                        ExpectCloneAndDefaults(changed, ShadingState());
                    }});
    rows.push_back({"Filling", [] {
                        FillingState changed;
                        changed.Mode = FillMode::Line;
                        ExpectCloneAndDefaults(changed, FillingState());
                    }});
    // Every other fog field is expected back at construction: Linear, Start 0, End 100, Density 0,
    // disabled.
    rows.push_back({"Fog", [] {
                        FogState changed;
                        changed.Mode = FogMode::Exp;
                        changed.Color = kOdd;
                        changed.Start = 5.0f;
                        changed.End = 50.0f;
                        changed.Density = 0.5f;
                        changed.Enabled = true;
                        // The colour stays.
                        FogState expected;
                        expected.Color = kOdd;
                        ExpectCloneAndDefaults(changed, expected);
                    }});
    // Culling is enabled at construction, so disabling it and picking the front face changes both
    // fields.
    rows.push_back({"Culling", [] {
                        CullingState changed;
                        changed.Face = CullFace::Front;
                        changed.Enabled = false;
                        ExpectCloneAndDefaults(changed, CullingState());
                    }});
    rows.push_back({"AlphaTesting", [] {
                        AlphaTestingState changed;
                        changed.Function = CompareFunction::GreaterEqual;
                        changed.Reference = 0.5f;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, AlphaTestingState());
                    }});
    rows.push_back({"AlphaBlending", [] {
                        AlphaBlendingState changed;
                        changed.SourceFactor = BlendFactor::One;
                        changed.DestinationFactor = BlendFactor::Zero;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, AlphaBlendingState());
                    }});
    rows.push_back({"Scissor", [] {
                        ScissorState changed;
                        changed.X = 1;
                        changed.Y = 2;
                        changed.Width = 3;
                        changed.Height = 4;
                        changed.Enabled = true;
                        ExpectCloneAndDefaults(changed, ScissorState());
                    }});
    // Green and Blue stay true, so only two of the four compared flags carry the change.
    rows.push_back({"ColorMask", [] {
                        ColorMaskState changed;
                        changed.Red = false;
                        changed.Alpha = false;
                        ExpectCloneAndDefaults(changed, ColorMaskState());
                    }});
    rows.push_back({"CurrentColor", [] {
                        CurrentColorState changed;
                        changed.Color = kOdd;
                        ExpectCloneAndDefaults(changed, CurrentColorState());
                    }});
    return rows;
}

// Runs every row in turn. A failing row does not stop the others, because the only ASSERT inside a
// check returns from that row's helper alone.
TEST(RenderStates, CloneCopiesEveryFieldAndSetDefaultsResetsTheKindsDefaults)
{
    const std::vector<StateRow> rows = CloneAndDefaultRows();
    // ASSERT stops the test when the table grows or shrinks without this count changing: 3 single
    // kinds, 8 texture units and 15 more make 26.
    ASSERT_EQ(rows.size(), 26u);
    for (const StateRow& row : rows) {
        // Tags every failure inside check with the row's kind name.
        SCOPED_TRACE(row.kind);
        row.check();
    }
}

// The GUI builds states with these constructors and sets single fields: the
// construction values are part of its interface.
TEST(RenderStates, ConstructionValues)
{
    // Only unit 0's construction values are read here; ChangedUnit's values differ from each of
    // them.
    const TextureUnit0State unit;
    EXPECT_EQ(unit.Mode, TextureMode::Decal);
    EXPECT_EQ(unit.Filter, TextureFilter::Nearest);
    EXPECT_EQ(unit.WrapS, TextureWrap::Repeat);
    EXPECT_EQ(unit.WrapT, TextureWrap::Repeat);
    EXPECT_FALSE(unit.Enabled);
    EXPECT_FALSE(unit.GenerateCoordinates);
    EXPECT_FALSE(unit.OneDimensional);

    const LightingState lighting;
    EXPECT_EQ(RendererTest::ToRgba(lighting.Ambient), (RendererTest::Rgba{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_TRUE(lighting.LocalViewer);
    EXPECT_FALSE(lighting.Enabled);

    const StencilBufferState stencil;
    EXPECT_EQ(stencil.Function, CompareFunction::Always);
    EXPECT_EQ(stencil.FailOperation, StencilOperation::Keep);
    EXPECT_EQ(stencil.DepthFailOperation, StencilOperation::Keep);
    EXPECT_EQ(stencil.PassOperation, StencilOperation::Keep);
    EXPECT_EQ(stencil.Reference, 0);
    EXPECT_EQ(stencil.CompareMask, 0xFFFFFFFFu);
    EXPECT_EQ(stencil.WriteMask, 0xFFFFFFFFu);
    EXPECT_FALSE(stencil.Enabled);

    const DepthBufferState depth;
    EXPECT_EQ(depth.Function, CompareFunction::Less);
    EXPECT_TRUE(depth.Enabled);
    EXPECT_TRUE(depth.WriteEnabled);

    const FogState fog;
    EXPECT_EQ(fog.Mode, FogMode::Linear);
    EXPECT_EQ(RendererTest::ToRgba(fog.Color), RendererTest::ToRgba(kWhite));
    EXPECT_EQ(fog.Start, 0.0f);
    EXPECT_EQ(fog.End, 100.0f);
    EXPECT_EQ(fog.Density, 0.0f);
    EXPECT_FALSE(fog.Enabled);

    const CullingState culling;
    EXPECT_EQ(culling.Face, CullFace::Back);
    EXPECT_TRUE(culling.Enabled);

    const AlphaTestingState alphaTest;
    EXPECT_EQ(alphaTest.Function, CompareFunction::Always);
    EXPECT_EQ(alphaTest.Reference, 0.0f);
    EXPECT_FALSE(alphaTest.Enabled);

    const AlphaBlendingState blending;
    EXPECT_EQ(blending.SourceFactor, BlendFactor::SrcAlpha);
    EXPECT_EQ(blending.DestinationFactor, BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(blending.Enabled);

    const ScissorState scissor;
    // Through Fields the tuple reads X, Y, Width, Height, Enabled: a disabled 640 by 480 rectangle
    // at the origin.
    EXPECT_EQ(Fields(scissor), std::tuple(0, 0, 640, 480, false));

    EXPECT_EQ(ShadingState().Model, ShadeModel::Smooth);
    EXPECT_EQ(FillingState().Mode, FillMode::Fill);
    EXPECT_TRUE(DitheringState().Enabled);
    EXPECT_FALSE(NormalizeNormalsState().Enabled);
    // Factor, Units, Enabled, in that order.
    EXPECT_EQ(Fields(TriangleOffsetState()), std::tuple(0.0f, 0.0f, false));
    EXPECT_EQ(LineState().Width, 1.0f);
    EXPECT_EQ(PointState().Size, 1.0f);
    // Red, Green, Blue, Alpha, all writable.
    EXPECT_EQ(Fields(ColorMaskState()), std::tuple(true, true, true, true));
    EXPECT_EQ(RendererTest::ToRgba(CurrentColorState().Color), RendererTest::ToRgba(kWhite));
}

// Apply and Capture reach the setter and getter of exactly their kind; the
// eight units are eight kinds.
TEST(RenderStates, ApplyAndCaptureUseTheirKindsSetterAndGetter)
{
    // The recording renderer keeps the name of each setter called and the states it received, so
    // the test reads back what Apply sent without OpenGL.
    const Core::SmartPointer<KelTest::RecordingRenderer> renderer(new KelTest::RecordingRenderer());
    // A changed unit, so a default written into the slot by mistake would not match.
    const TextureUnit5State unit = ChangedUnit<TextureUnit5State>();
    unit.Apply(renderer.Get());
    // Exactly one recorded call, and it is unit 5's setter.
    EXPECT_EQ(renderer->GetCalls(), std::vector<std::string_view>{"SetTextureUnit5State"});
    EXPECT_EQ(Fields(renderer->GetStates().textureUnit5), Fields(unit));
    // Unit 4's slot still matches a freshly constructed unit, so Apply wrote nothing into the
    // neighbouring kind.
    EXPECT_EQ(Fields(renderer->GetStates().textureUnit4), Fields(TextureUnit4State()));

    TextureUnit5State captured;
    // Captured into a default-constructed unit, so matching the changed unit shows that Capture
    // read the values Apply stored in unit 5's slot.
    captured.Capture(renderer.Get());
    EXPECT_EQ(Fields(captured), Fields(unit));

    // The current colour is the renderer's plain colour.
    CurrentColorState color;
    color.Color = kOdd;
    // Apply is checked through GetColor, and Capture must read the same colour back into a fresh
    // state whose construction colour is white.
    color.Apply(renderer.Get());
    EXPECT_EQ(RendererTest::ToRgba(renderer->GetColor()), RendererTest::ToRgba(kOdd));
    CurrentColorState capturedColor;
    capturedColor.Capture(renderer.Get());
    EXPECT_EQ(RendererTest::ToRgba(capturedColor.Color), RendererTest::ToRgba(kOdd));
}

} // namespace
