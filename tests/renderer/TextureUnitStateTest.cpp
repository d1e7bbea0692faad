// The texture-unit setters: what reaches the texture bound on the unit, and
// which unit that is.
#include "renderer/ExtensionEntryPoints.h"
#include "renderer/TextureUnitStates.h"
#include "tests/renderer/GLQueries.h"
#include "tests/renderer/NeutralStates.h"
#include "tests/renderer/StateFields.h"
#include "tests/renderer/TestTextures.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace Renderer;
using namespace RendererTest;

// Each test gets two solid textures, one with mipmaps and one without. TearDown empties units 0 to
// 3 and sends neutral states, so the next test starts from known OpenGL state.
class TextureUnits : public KelTest::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        texture_ = MakeSolidTexture(folder_, "plain", 4, 10, 20, 30);
        mipmapped_ = MakeSolidTexture(folder_, "mipmapped", 4, 10, 20, 30, 255, true);
        // Every filter row depends on which of the two textures has mipmaps, so this is asserted
        // before any test runs.
        ASSERT_TRUE(mipmapped_->HasMipmaps());
        ASSERT_FALSE(texture_->HasMipmaps());
    }

    void TearDown() override
    {
        // Units 0 to 3 are emptied, which covers unit 3, the highest unit EachSetterSelectsItsUnit
        // uses.
        for (int unit = 0; unit < 4; ++unit)
            Renderer().SetTexture(unit, nullptr);
        SendNeutralStates(Renderer());
    }

    // The unit-0 state with filter, texturing on.
    static TextureUnit0State WithFilter(std::int32_t filter)
    {
        TextureUnit0State state;
        // The filter comes in as a raw integer so that rows can pass values outside the
        // enumeration, such as 2.
        state.Filter = static_cast<TextureFilter>(filter);
        state.Enabled = true;
        return state;
    }

    KelTest::TemporaryFolder folder_;
    Core::SmartPointer<ITexture> texture_;
    Core::SmartPointer<ITexture> mipmapped_;
};

// One expectation: a filter value and whether the bound texture has mipmaps, with the minification
// and magnification filters OpenGL must then report.
struct FilterRow
{
    std::int32_t filter;
    bool mipmapped;
    GLint minification;
    GLint magnification;
};

TEST_F(TextureUnits, FiltersFollowTheTexturesMipmaps)
{
    const std::array<FilterRow, 6> rows = {{
        {0, true, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
        {0, false, GL_NEAREST, GL_NEAREST},
        {1, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {1, false, GL_LINEAR, GL_LINEAR},
        // Outside the table: nearest, mipmaps or not.
        {2, true, GL_NEAREST, GL_NEAREST},
        {2, false, GL_NEAREST, GL_NEAREST},
    }};
    for (const FilterRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "filter " << row.filter << (row.mipmapped ? " mipmapped" : ""));
        // Start from the other extreme so that every row changes something.
        Renderer().SetTexture(0, (row.mipmapped ? mipmapped_ : texture_).Get());
        // GL_LINEAR_MIPMAP_NEAREST appears in no row, so every row's expected minification has to
        // be written by the setter.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        // The magnification is set opposite to the expected one, so a setter that skipped it would
        // fail the check below.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, row.magnification == GL_LINEAR ? GL_NEAREST : GL_LINEAR);
        // As the rows show, 0 means nearest and 1 means linear, with the mipmap variant for
        // minification only when the texture has mipmaps; any other value falls back to plain
        // nearest.
        Renderer().SetTextureUnit0State(WithFilter(row.filter));
        EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), row.minification);
        EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), row.magnification);
    }
}

TEST_F(TextureUnits, ModeWrapsEnableAndEyeLinearGeneration)
{
    Renderer().SetTexture(0, texture_.Get());
    TextureUnit0State state;
    // Outside the table: blend.
    state.Mode = static_cast<TextureMode>(9);
    state.WrapS = TextureWrap::ClampToBorder;
    // Outside the table: clamp.
    state.WrapT = static_cast<TextureWrap>(4);
    state.Enabled = true;
    // On a two-dimensional unit, generation is expected for all four coordinates, s, t, r and q.
    state.GenerateCoordinates = true;
    Renderer().SetTextureUnit0State(state);

    EXPECT_TRUE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(GetTexEnvMode(), GL_BLEND);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_BORDER);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_CLAMP);
    const std::array<GLenum, 4> coordinates = {GL_S, GL_T, GL_R, GL_Q};
    const std::array<GLenum, 4> generations = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                               GL_TEXTURE_GEN_Q};
    for (std::size_t i = 0; i < coordinates.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsEnabled(generations[i]));
        std::array<GLfloat, 4> plane{};
        glGetTexGenfv(coordinates[i], GL_EYE_PLANE, plane.data());
        std::array<GLfloat, 4> axis{};
        // Each coordinate's eye plane picks out its own axis, for example (1, 0, 0, 0) for s and
        // (0, 1, 0, 0) for t.
        axis[i] = 1.0f;
        EXPECT_EQ(plane, axis);
        GLint mode = 0;
        glGetTexGeniv(coordinates[i], GL_TEXTURE_GEN_MODE, &mode);
        EXPECT_EQ(mode, GL_EYE_LINEAR);
    }

    // Off again: generation and texturing stop.
    state.Enabled = false;
    state.GenerateCoordinates = false;
    Renderer().SetTextureUnit0State(state);
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    for (GLenum generation : generations)
        EXPECT_FALSE(IsEnabled(generation));
}

// Without a texture on the unit the state is only stored; a texture bound
// afterwards keeps its own parameters.
TEST_F(TextureUnits, WithoutTextureTheStateIsOnlyStored)
{
    Renderer().SetTexture(0, texture_.Get());
    // The texture's own parameters are read while it is bound, so they can be compared after it is
    // bound again below.
    const GLint minification = GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER);
    const GLint wrap = GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S);
    Renderer().SetTexture(0, nullptr);
    // The environment mode belongs to the unit and not to the texture, so it can be read with no
    // texture bound.
    const GLint mode = GetTexEnvMode();

    TextureUnit0State state = WithFilter(1);
    state.Mode = TextureMode::Replace;
    state.WrapS = TextureWrap::ClampToEdge;
    state.GenerateCoordinates = true;
    Renderer().SetTextureUnit0State(state);
    TextureUnit0State back;
    // Fields compares the members one by one, so the stored state must come back exactly as it was
    // set.
    Renderer().GetTextureUnit0State(back);
    EXPECT_EQ(Fields(back), Fields(state));

    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_GEN_S));
    EXPECT_EQ(GetTexEnvMode(), mode);
    Renderer().SetTexture(0, texture_.Get());
    // Binding the texture again must not apply the stored filter and wrap to it.
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), minification);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), wrap);
}

// A one-dimensional unit drives GL_TEXTURE_1D, has no t, and generates s
// from the device's plane in object space.
TEST_F(TextureUnits, OneDimensionalUnit)
{
    Renderer().SetTexture(0, texture_.Get());
    // The 2D binding's T wrap is set to a value the unit state does not use, which proves that the
    // one-dimensional setter leaves it alone.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    // Object-linear s generation is expected to use exactly this device plane.
    Renderer().SetTexGenPlane({1.0f, 2.0f, 3.0f, 4.0f});
    TextureUnit0State state = WithFilter(1);
    state.WrapS = TextureWrap::ClampToEdge;
    state.WrapT = TextureWrap::Clamp;
    state.GenerateCoordinates = true;
    state.OneDimensional = true;
    Renderer().SetTextureUnit0State(state);

    EXPECT_TRUE(IsEnabled(GL_TEXTURE_1D));
    EXPECT_FALSE(IsEnabled(GL_TEXTURE_2D));
    // Filter and wrap go to the parameters of GL_TEXTURE_1D.
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_MIRRORED_REPEAT);
    EXPECT_TRUE(IsEnabled(GL_TEXTURE_GEN_S));
    // A one-dimensional unit generates only s.
    for (GLenum other : {GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        EXPECT_FALSE(IsEnabled(other));
    std::array<GLfloat, 4> plane{};
    glGetTexGenfv(GL_S, GL_OBJECT_PLANE, plane.data());
    EXPECT_EQ(plane, (std::array<GLfloat, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
    GLint mode = 0;
    glGetTexGeniv(GL_S, GL_TEXTURE_GEN_MODE, &mode);
    EXPECT_EQ(mode, GL_OBJECT_LINEAR);
}

TEST_F(TextureUnits, EachSetterSelectsItsUnit)
{
    if (!Renderer().IsMultitextureAvailable() || Renderer().GetTextureUnitCount() < 4)
        GTEST_SKIP() << "needs four texture units";
    // Units 3 and 0 hold different textures, so a change to one cannot show through the other.
    Renderer().SetTexture(3, texture_.Get());
    Renderer().SetTexture(0, mipmapped_.Get());
    TextureUnit3State state;
    state.Filter = TextureFilter::Linear;
    Renderer().SetTextureUnit3State(state);
    // The unit-3 setter leaves unit 3 active, both in the renderer's own record and in OpenGL.
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 3);
    EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE3);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    // Unit 0's texture was not touched.
    Renderer().SelectTextureUnit(0);
    EXPECT_NE(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

// Runs with the extensions of 1997, which have no multitexture.
class NoMultitextureUnits : public TextureUnits
{
protected:
    void SetUp() override
    {
        TextureUnits::SetUp();
        // This check runs after the base SetUp because it needs the renderer;
        // MESA_EXTENSION_MAX_YEAR limits which extensions the driver lists.
        if (Renderer().IsMultitextureAvailable())
            GTEST_SKIP() << "needs MESA_EXTENSION_MAX_YEAR=1997";
    }
};

// Without multitexture a unit's setter acts on unit 0 and selects nothing.
TEST_F(NoMultitextureUnits, HigherUnitActsOnUnitZero)
{
    Renderer().SetTexture(0, texture_.Get());
    TextureUnit3State state;
    state.Filter = TextureFilter::Linear;
    Renderer().SetTextureUnit3State(state);
    // The renderer still reports unit 0 as active, although the unit-3 setter was used.
    EXPECT_EQ(Renderer().GetActiveTextureUnit(), 0);
    EXPECT_EQ(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE0);

    // Whatever unit OpenGL has active stays active.
    const auto activeTexture = GetExtensionEntryPoints().glActiveTextureARB;
    ASSERT_NE(activeTexture, nullptr);
    activeTexture(GL_TEXTURE1);
    Renderer().SetTextureUnit3State(state);
    // The setter does not select unit 0 either, so GL_TEXTURE1 is still active.
    EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    // Unit 0 is made active again before TearDown and later tests run.
    activeTexture(GL_TEXTURE0);
}

} // namespace
