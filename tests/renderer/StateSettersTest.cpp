// The renderer's state setters read back from OpenGL, and its getters.
#include "renderer/CurrentStates.h"
#include "tests/renderer/GLQueries.h"
#include "tests/renderer/NeutralStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Renderer;
using namespace RendererTest;

using Floats4 = std::array<GLfloat, 4>;

// Fixture over the GL harness: each test drives the harness's renderer through its setters, then
// reads OpenGL or the getters back.
class StateSetters : public KelTest::GLTest
{
public:
    // Hands the renderer neutral states after every test, so a state one test switched (depth test
    // off, a stencil mask) does not reach the next test.
    void TearDown() override { SendNeutralStates(Renderer()); }

    // Sends the state, checks that the getter hands exactly it back.
    template <typename Kind>
    void SetAndGetBack(const Kind& state, void (IRenderer::*set)(const Kind&), void (IRenderer::*get)(Kind&) const)
    {
        (Renderer().*set)(state);
        // Copying first gives a Kind even for kinds built from constructor arguments, like
        // Material; SetDefaults then wipes the copied values, so only what the getter writes can
        // match the sent state.
        Kind back = state;
        back.SetDefaults();
        (Renderer().*get)(back);
        // A field the getter leaves untouched keeps its default and fails this comparison, unless
        // the sent value equals that default.
        EXPECT_EQ(Fields(back), Fields(state));
    }
};

// One row of the table: set drives the renderer and its getter, and expect then queries OpenGL
// directly, so each row checks both the getter's answer and what reached the driver.
struct SetterRow
{
    // Passed to SCOPED_TRACE so a failing expectation names its row.
    std::string name;
    // Sends the row's state through the fixture.
    std::function<void(StateSetters&)> set;
    // What OpenGL holds afterwards.
    std::function<void()> expect;
};

// Alpha-test function values and the comparison OpenGL gets: 5 and 6 swap
// OpenGL's order, anything outside 0..7 never passes.
struct CompareRow
{
    // Signed and cast straight to CompareFunction, so -1 and 8 can try values the enum does not
    // name.
    std::int32_t function;
    // The enum that GL_ALPHA_TEST_FUNC must report after the setter runs.
    GLenum gl;
};

// Fixture that adds the per-kind table of setter rows.
class StateSetterRows : public StateSetters
{
protected:
    // Builds a fresh table on each call; rows hold no state between runs.
    std::vector<SetterRow> Rows();
};

// Rows pick values unlike OpenGL's initial ones where they can (line width 2 against 1, flat
// against smooth shading, dithering off against on), so a setter that sent nothing would fail its
// expect.
std::vector<SetterRow> StateSetterRows::Rows()
{
    std::vector<SetterRow> rows;
    rows.push_back({"Material",
                    [](StateSetters& t) {
                        // Arguments run ambient, diffuse, specular and emission as four RGBA
                        // groups, then shininess: 0.1 to 0.4 is ambient and 10.0 the shininess, as
                        // the queries below read them.
                        t.SetAndGetBack(Material(0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.1f, 0.2f,
                                                 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 10.0f),
                                        &IRenderer::SetMaterial, &IRenderer::GetMaterial);
                    },
                    [] {
                        // Both faces are read, so the setter has to apply the material to front
                        // and back alike.
                        for (GLenum face : {GL_FRONT, GL_BACK}) {
                            Floats4 values{};
                            glGetMaterialfv(face, GL_AMBIENT, values.data());
                            EXPECT_EQ(values, (Floats4{0.1f, 0.2f, 0.3f, 0.4f}));
                            glGetMaterialfv(face, GL_DIFFUSE, values.data());
                            EXPECT_EQ(values, (Floats4{0.5f, 0.6f, 0.7f, 0.8f}));
                            glGetMaterialfv(face, GL_SPECULAR, values.data());
                            EXPECT_EQ(values, (Floats4{0.9f, 0.1f, 0.2f, 0.3f}));
                            glGetMaterialfv(face, GL_EMISSION, values.data());
                            EXPECT_EQ(values, (Floats4{0.4f, 0.5f, 0.6f, 0.7f}));
                            // GL_SHININESS yields a single value, so one float receives it instead
                            // of a Floats4.
                            GLfloat shininess = 0.0f;
                            glGetMaterialfv(face, GL_SHININESS, &shininess);
                            EXPECT_EQ(shininess, 10.0f);
                        }
                    }});
    rows.push_back({"NormalizeNormals",
                    [](StateSetters& t) {
                        NormalizeNormalsState state;
                        state.Enabled = true;
                        t.SetAndGetBack(state, &IRenderer::SetNormalizeNormalsState,
                                        &IRenderer::GetNormalizeNormalsState);
                    },
                    [] { EXPECT_TRUE(IsEnabled(GL_NORMALIZE)); }});
    rows.push_back({"Lighting",
                    [](StateSetters& t) {
                        LightingState state;
                        state.Ambient = {0.3f, 0.4f, 0.5f, 0.6f};
                        state.LocalViewer = false;
                        state.Enabled = true;
                        t.SetAndGetBack(state, &IRenderer::SetLightingState, &IRenderer::GetLightingState);
                    },
                    [] {
                        EXPECT_TRUE(IsEnabled(GL_LIGHTING));
                        // The boolean local-viewer flag reads back as a float: false gives 0.0.
                        EXPECT_EQ(GetFloat(GL_LIGHT_MODEL_LOCAL_VIEWER), 0.0f);
                        EXPECT_EQ(GetFloat4(GL_LIGHT_MODEL_AMBIENT), (Floats4{0.3f, 0.4f, 0.5f, 0.6f}));
                    }});
    rows.push_back({"Line",
                    [](StateSetters& t) {
                        LineState state;
                        state.Width = 2.0f;
                        t.SetAndGetBack(state, &IRenderer::SetLineState, &IRenderer::GetLineState);
                    },
                    [] { EXPECT_EQ(GetFloat(GL_LINE_WIDTH), 2.0f); }});
    rows.push_back({"Point",
                    [](StateSetters& t) {
                        PointState state;
                        state.Size = 3.0f;
                        t.SetAndGetBack(state, &IRenderer::SetPointState, &IRenderer::GetPointState);
                    },
                    [] { EXPECT_EQ(GetFloat(GL_POINT_SIZE), 3.0f); }});
    rows.push_back({"Dithering",
                    [](StateSetters& t) {
                        DitheringState state;
                        // OpenGL starts with dithering on, so sending false is what makes the
                        // setter's effect visible.
                        state.Enabled = false;
                        t.SetAndGetBack(state, &IRenderer::SetDitheringState, &IRenderer::GetDitheringState);
                    },
                    [] { EXPECT_FALSE(IsEnabled(GL_DITHER)); }});
    rows.push_back({"TriangleOffset",
                    [](StateSetters& t) {
                        TriangleOffsetState state;
                        state.Factor = 1.5f;
                        state.Units = 2.5f;
                        state.Enabled = true;
                        t.SetAndGetBack(state, &IRenderer::SetTriangleOffsetState,
                                        &IRenderer::GetTriangleOffsetState);
                    },
                    [] {
                        EXPECT_TRUE(IsEnabled(GL_POLYGON_OFFSET_FILL));
                        EXPECT_EQ(GetFloat(GL_POLYGON_OFFSET_FACTOR), 1.5f);
                        EXPECT_EQ(GetFloat(GL_POLYGON_OFFSET_UNITS), 2.5f);
                    }});
    rows.push_back({"StencilBuffer",
                    [](StateSetters& t) {
                        StencilBufferState state;
                        state.Function = CompareFunction::NotEqual;
                        state.FailOperation = StencilOperation::Zero;
                        state.DepthFailOperation = StencilOperation::Increment;
                        // Outside the table: keep.
                        state.PassOperation = static_cast<StencilOperation>(6);
                        state.Reference = 3;
                        // Disjoint masks 0x0F and 0xF0 show up if the compare and write masks were
                        // swapped on the way to OpenGL.
                        state.CompareMask = 0x0F;
                        state.WriteMask = 0xF0;
                        state.Enabled = true;
                        t.SetAndGetBack(state, &IRenderer::SetStencilBufferState,
                                        &IRenderer::GetStencilBufferState);
                    },
                    [] {
                        EXPECT_TRUE(IsEnabled(GL_STENCIL_TEST));
                        EXPECT_EQ(GetInt(GL_STENCIL_FUNC), GL_NOTEQUAL);
                        EXPECT_EQ(GetInt(GL_STENCIL_REF), 3);
                        EXPECT_EQ(GetInt(GL_STENCIL_VALUE_MASK), 0x0F);
                        EXPECT_EQ(GetInt(GL_STENCIL_WRITEMASK), 0xF0);
                        EXPECT_EQ(GetInt(GL_STENCIL_FAIL), GL_ZERO);
                        EXPECT_EQ(GetInt(GL_STENCIL_PASS_DEPTH_FAIL), GL_INCR);
                        EXPECT_EQ(GetInt(GL_STENCIL_PASS_DEPTH_PASS), GL_KEEP);
                    }});
    rows.push_back({"DepthBuffer",
                    [](StateSetters& t) {
                        DepthBufferState state;
                        state.Function = CompareFunction::LessEqual;
                        state.Enabled = false;
                        state.WriteEnabled = false;
                        t.SetAndGetBack(state, &IRenderer::SetDepthBufferState, &IRenderer::GetDepthBufferState);
                    },
                    [] {
                        EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
                        // Starts at GL_TRUE, so the check below only passes if the query wrote
                        // GL_FALSE.
                        GLboolean mask = GL_TRUE;
                        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
                        EXPECT_EQ(mask, GL_FALSE);
                        EXPECT_EQ(GetInt(GL_DEPTH_FUNC), GL_LEQUAL);
                    }});
    rows.push_back({"Shading",
                    [](StateSetters& t) {
                        ShadingState state;
                        // Flat differs from OpenGL's initial smooth model.
                        state.Model = ShadeModel::Flat;
                        t.SetAndGetBack(state, &IRenderer::SetShadingState, &IRenderer::GetShadingState);
                    },
                    [] { EXPECT_EQ(GetInt(GL_SHADE_MODEL), GL_FLAT); }});
    rows.push_back({"Filling",
                    [](StateSetters& t) {
                        FillingState state;
                        state.Mode = FillMode::Point;
                        t.SetAndGetBack(state, &IRenderer::SetFillingState, &IRenderer::GetFillingState);
                    },
                    [] { EXPECT_EQ(GetInts(GL_POLYGON_MODE, 2), (std::vector<GLint>{GL_POINT, GL_POINT})); }});
    rows.push_back({"Fog",
                    [](StateSetters& t) {
                        FogState state;
                        // Outside the table: squared exponential.
                        state.Mode = static_cast<FogMode>(5);
                        state.Color = {0.2f, 0.4f, 0.6f, 0.8f};
                        state.Start = 2.0f;
                        state.End = 20.0f;
                        state.Density = 0.25f;
                        state.Enabled = true;
                        t.SetAndGetBack(state, &IRenderer::SetFogState, &IRenderer::GetFogState);
                    },
                    [] {
                        EXPECT_TRUE(IsEnabled(GL_FOG));
                        EXPECT_EQ(GetInt(GL_FOG_MODE), GL_EXP2);
                        EXPECT_EQ(GetFloat4(GL_FOG_COLOR), (Floats4{0.2f, 0.4f, 0.6f, 0.8f}));
                        EXPECT_EQ(GetFloat(GL_FOG_START), 2.0f);
                        EXPECT_EQ(GetFloat(GL_FOG_END), 20.0f);
                        EXPECT_EQ(GetFloat(GL_FOG_DENSITY), 0.25f);
                    }});
    rows.push_back({"Culling",
                    [](StateSetters& t) {
                        CullingState state;
                        // Enabled is left as constructed; the expectation needs GL_CULL_FACE on,
                        // so that constructed value must switch culling on.
                        state.Face = CullFace::Front;
                        t.SetAndGetBack(state, &IRenderer::SetCullingState, &IRenderer::GetCullingState);
                    },
                    [] {
                        EXPECT_TRUE(IsEnabled(GL_CULL_FACE));
                        EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), GL_FRONT);
                    }});
    rows.push_back({"AlphaBlending",
                    [](StateSetters& t) {
                        AlphaBlendingState state;
                        // Outside the table: zero.
                        state.SourceFactor = static_cast<BlendFactor>(11);
                        state.DestinationFactor = BlendFactor::DstColor;
                        state.Enabled = true;
                        t.SetAndGetBack(state, &IRenderer::SetAlphaBlendingState,
                                        &IRenderer::GetAlphaBlendingState);
                    },
                    [] {
                        EXPECT_TRUE(IsEnabled(GL_BLEND));
                        EXPECT_EQ(GetInt(GL_BLEND_SRC), GL_ZERO);
                        EXPECT_EQ(GetInt(GL_BLEND_DST), GL_DST_COLOR);
                    }});
    rows.push_back({"Scissor",
                    [](StateSetters& t) {
                        ScissorState state;
                        state.X = 1;
                        state.Y = 2;
                        state.Width = 30;
                        state.Height = 40;
                        state.Enabled = false;
                        t.SetAndGetBack(state, &IRenderer::SetScissorState, &IRenderer::GetScissorState);
                    },
                    [] {
                        // The rectangle arrives with the test off.
                        EXPECT_FALSE(IsEnabled(GL_SCISSOR_TEST));
                        EXPECT_EQ(GetInts(GL_SCISSOR_BOX, 4), (std::vector<GLint>{1, 2, 30, 40}));
                    }});
    rows.push_back({"ColorMask",
                    [](StateSetters& t) {
                        ColorMaskState state;
                        // Red and Blue stay as constructed and are expected GL_TRUE; the
                        // alternating true, false pattern catches channels sent in the wrong
                        // order.
                        state.Green = false;
                        state.Alpha = false;
                        t.SetAndGetBack(state, &IRenderer::SetColorMaskState, &IRenderer::GetColorMaskState);
                    },
                    [] {
                        EXPECT_EQ(GetBool4(GL_COLOR_WRITEMASK),
                                  (std::array<GLboolean, 4>{GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE}));
                    }});
    return rows;
}

// All rows run inside one test in table order, so each row starts from the GL state left by the
// rows before it; TearDown resets only at the end.
TEST_F(StateSetterRows, EveryKindReachesOpenGLAndComesBackFromItsGetter)
{
    for (const SetterRow& row : Rows()) {
        SCOPED_TRACE(row.name);
        // set must run first: expect reads live OpenGL state, not the row's struct.
        row.set(*this);
        row.expect();
    }
}

TEST_F(StateSetters, AlphaTestFunctions)
{
    // Values 0 to 7 map to the eight comparisons; 8 and -1 lie outside and must give GL_NEVER.
    const std::vector<CompareRow> rows = {
        {0, GL_NEVER},  {1, GL_LESS},     {2, GL_EQUAL},    {3, GL_LEQUAL}, {4, GL_GREATER},
        {5, GL_GEQUAL}, {6, GL_NOTEQUAL}, {7, GL_ALWAYS},   {8, GL_NEVER},  {-1, GL_NEVER},
    };
    for (const CompareRow& row : rows) {
        SCOPED_TRACE(row.function);
        AlphaTestingState state;
        // The cast lets out-of-range integers reach the setter as a CompareFunction.
        state.Function = static_cast<CompareFunction>(row.function);
        // 0.25 lies inside the 0..1 range OpenGL clamps the alpha reference to and is exact in
        // binary, so the float read back compares exactly.
        state.Reference = 0.25f;
        state.Enabled = true;
        SetAndGetBack(state, &IRenderer::SetAlphaTestingState, &IRenderer::GetAlphaTestingState);
        EXPECT_TRUE(IsEnabled(GL_ALPHA_TEST));
        EXPECT_EQ(GetInt(GL_ALPHA_TEST_FUNC), static_cast<GLint>(row.gl));
        EXPECT_EQ(GetFloat(GL_ALPHA_TEST_REF), 0.25f);
    }
}

// Every setter sends, also a value OpenGL already holds.
TEST_F(StateSetters, SettersDoNotSkipUnchangedValues)
{
    // The first send makes the renderer's own record say depth test off.
    DepthBufferState depth;
    depth.Enabled = false;
    Renderer().SetDepthBufferState(depth);
    // Changes OpenGL behind the renderer's back; the renderer's record still says off.
    glEnable(GL_DEPTH_TEST);
    // The same value again: a setter that compared against its record and skipped the call would
    // leave the depth test on.
    Renderer().SetDepthBufferState(depth);
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
}

// The renderer's first states are its getters' answers, not OpenGL's: the
// constructor sends none of them.
TEST_F(StateSetters, FreshRendererAnswersItsInitialStatesWithoutSendingThem)
{
    // Drops the harness's renderer so the GLRenderer() call below hands back one whose constructor
    // has just run.
    KelTest::ReleaseGL();
    OGLRenderer& renderer = KelTest::GLRenderer();

    // Fields are preset before the call; the check below needs the getter to report a
    // default-constructed DepthBufferState.
    DepthBufferState depth;
    depth.Function = CompareFunction::Never;
    depth.Enabled = false;
    depth.WriteEnabled = false;
    renderer.GetDepthBufferState(depth);
    EXPECT_EQ(Fields(depth), Fields(DepthBufferState()));
    CullingState culling;
    // Preset false, so a true afterwards comes from the getter.
    culling.Enabled = false;
    renderer.GetCullingState(culling);
    EXPECT_TRUE(culling.Enabled);
    // OpenGL still has both tests off while the renderer reports culling on, so the constructor
    // did not send its culling state.
    EXPECT_FALSE(IsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(IsEnabled(GL_CULL_FACE));

    // All zeros, so the getter must fill every field for it to match CurrentStates().material.
    Material material(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    renderer.GetMaterial(material);
    EXPECT_EQ(Fields(material), Fields(CurrentStates().material));
    // 0.8, 0.8, 0.8, 1 is also OpenGL's own initial diffuse material.
    EXPECT_EQ(ToRgba(material.Diffuse), (Rgba{0.8f, 0.8f, 0.8f, 1.0f}));
}

} // namespace
