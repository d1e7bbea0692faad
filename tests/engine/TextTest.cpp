/*
 * Lays out texts in a fixture font and draws them through a scene graph with a recording renderer.
 * The tests check where glyph quads land, the placeholder quads for white space, the colour and
 * matrix of the queued draw, which texts queue nothing, and culling against the frustum. Other
 * tests cover construction, Clone and the stream format, including how a stored font path is
 * rebuilt. TextLayout owns a camera 100 units up, a 64 x 64 viewport and a font written to its
 * temporary folder. AddText puts each text under its own translation group, and the tests inspect
 * the mesh after RenderFrame.
 */
#include "core/ClassRegistry.h"
#include "core/MemoryFile.h"
#include "engine/BitmapFont.h"
#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/RegisterClasses.h"
#include "engine/SceneGraph.h"
#include "engine/Text.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"
#include "renderer/PredefinedEffects.h"
#include "tests/engine/EngineHarness.h"
#include "tests/engine/FontFixtures.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using Engine::BitmapFont;
using Engine::Text;

// Texts in the layout font drawn by a scene graph through a recording
// renderer, with a camera 100 units up the z axis looking at the origin.
class TextLayout : public ::testing::Test
{
protected:
    TextLayout()
    {
        // The camera sits 100 units up the z axis and looks toward the origin, where AddText
        // places the texts.
        cameraGroup_->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, 100.0f));
        cameraGroup_->Attach(camera_.Get());
        scene_->Attach(cameraGroup_.Get());
        scene_->viewportCount = 1;
    }

    // A text in the layout font under the scene graph, moved to x.
    SmartPointer<Text> AddText(const std::string& string, float x = 0.0f, bool ownLayout = false)
    {
        SmartPointer<Text> text(new Text(string, ownLayout));
        text->SetFont(font_);
        SmartPointer<Engine::TransformationGroup> place(new Engine::TransformationGroup());
        place->SetTransformation(Math::Matrix4x4::Translation(x, 0.0f, 0.0f));
        place->Attach(text.Get());
        // Each text gets its own translation group, so its x shows up in the world matrix of the
        // queued draw rather than in its vertices.
        scene_->Attach(place.Get());
        return text;
    }

    void RenderFrame()
    {
        // UpdateScene runs before Render, so world matrices are current when the renderer records
        // the draw.
        scene_->UpdateScene(0.0f);
        scene_->Render(camera_, viewport_);
    }

    std::size_t DrawCount() const { return renderer_->GetDraws().size(); }

    KelTest::TemporaryFolder folder_;
    // Members are initialised in declaration order. folder_ therefore exists before the font is
    // written into it, and renderer_ exists before scene_ is given its pointer.
    SmartPointer<BitmapFont> font_{new BitmapFont(EngineTest::WriteFont(folder_, "font", EngineTest::LayoutFont()))};
    SmartPointer<KelTest::RecordingRenderer> renderer_{KelTest::CurrentRecordingRenderer(64, 64)};
    SmartPointer<Engine::SceneGraph> scene_{new Engine::SceneGraph(renderer_.Get())};
    SmartPointer<Engine::TransformationGroup> cameraGroup_{new Engine::TransformationGroup()};
    SmartPointer<Engine::Camera> camera_{new Engine::Camera(45.0f, 1.0f, 1000.0f)};
    SmartPointer<Engine::Viewport> viewport_{new Engine::Viewport(0, 0, 64, 64, 0)};
};

// The quad of character index, as its first vertex (bottom left) and its
// third (top right).
struct Quad
{
    Math::Vector3D bottomLeft;
    Math::Vector3D topRight;
};

// Each character owns six vertices. Character index starts at vertex 6 * index, and its top right
// is two vertices later. at() throws if the mesh holds fewer quads than expected.
Quad QuadOf(const Text& text, int index)
{
    const std::vector<Math::Vector3D>& vertices = text.GetMesh()->vertices;
    return {vertices.at(static_cast<std::size_t>(6 * index)), vertices.at(static_cast<std::size_t>(6 * index + 2))};
}

void ExpectVectorEq(const Math::Vector3D& actual, float x, float y, const char* what)
{
    EXPECT_EQ(actual.x, x) << what;
    EXPECT_EQ(actual.y, y) << what;
    EXPECT_EQ(actual.z, 0.0f) << what;
}

TEST_F(TextLayout, GlyphsSitAtTheirPenPositionsAsFullCells)
{
    SmartPointer<Text> lines = AddText("A\nB");
    SmartPointer<Text> word = AddText("AB");
    SmartPointer<Text> returned = AddText("A\rB");
    RenderFrame();
    EXPECT_EQ(DrawCount(), 3u);

    // A line's first glyph is moved back by its exact cell offset; a line
    // is 18 lower; every quad is a 20-unit cell.
    ExpectVectorEq(QuadOf(*lines, 0).bottomLeft, -2.5f, 0.0f, "A");
    ExpectVectorEq(QuadOf(*lines, 0).topRight, 17.5f, 20.0f, "A");
    ExpectVectorEq(QuadOf(*lines, 2).bottomLeft, -1.5f, -18.0f, "B on the next line");
    // After A the pen is at 12 - 1; B adds its spacing 2 and goes back by
    // its offset rounded up.
    ExpectVectorEq(QuadOf(*word, 1).bottomLeft, 11.0f, 0.0f, "B after A");
    // The carriage return takes a quad but does not move the pen, so B lands at 11 exactly as it
    // does after A alone.
    ExpectVectorEq(QuadOf(*returned, 2).bottomLeft, 11.0f, 0.0f, "B after a carriage return");
    // The line feed is character 1, so vertices 6 to 11 form its quad, and all of them sit at
    // zero.
    for (int i = 0; i < 6; ++i)
        ExpectVectorEq(lines->GetMesh()->vertices[static_cast<std::size_t>(6 + i)], 0.0f, 0.0f, "line feed");
    for (const SmartPointer<Text>& text : {lines, word, returned}) {
        const std::vector<Engine::MeshRange>& ranges = text->GetMesh()->ranges;
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].first, 0);
        // For "A\nB", with 3 characters, the range ends at vertex 6 * 3 - 1 = 17.
        EXPECT_EQ(ranges[0].last, 6 * static_cast<int>(text->GetText().size()) - 1);
        EXPECT_TRUE(ranges[0].transparent);
        EXPECT_EQ(text->GetMesh()->texCoords.size(), text->GetMesh()->vertices.size());
    }
}

TEST_F(TextLayout, WhiteSpaceFillsPlaceholderQuads)
{
    SmartPointer<Text> text = AddText(" \t\n");
    RenderFrame();
    const Engine::Mesh& mesh = *text->GetMesh();
    // Three white-space characters give 3 * 6 = 18 vertices. All of them sit at zero with zero
    // texture coordinates, yet they still count in the range.
    ASSERT_EQ(mesh.vertices.size(), 18u);
    ASSERT_EQ(mesh.texCoords.size(), 18u);
    for (std::size_t i = 0; i < 18; ++i) {
        ExpectVectorEq(mesh.vertices[i], 0.0f, 0.0f, "vertex");
        EXPECT_EQ(mesh.texCoords[i].x, 0.0f);
        EXPECT_EQ(mesh.texCoords[i].y, 0.0f);
    }
    ASSERT_EQ(mesh.ranges.size(), 1u);
    EXPECT_EQ(mesh.ranges[0].last, 17);

    // A tab is four spaces wide in the layout too.
    text->SetText("\tA");
    RenderFrame();
    // A lands at 22: the tab's advance of 24, plus 1, minus 3.
    ExpectVectorEq(QuadOf(*text, 1).bottomLeft, 24.0f + 1.0f - 3.0f, 0.0f, "A after a tab");
}

TEST_F(TextLayout, QueuesTheMeshTintedInTheParentsPlace)
{
    SmartPointer<Text> text = AddText("AB", 7.0f);
    text->SetColor({0.25f, 0.5f, 0.75f, 0.125f});
    text->SetOpacity(0.5f);
    RenderFrame();
    ASSERT_EQ(DrawCount(), 1u);
    const KelTest::RecordingRenderer::DrawRecord& draw = renderer_->GetDraws()[0];
    EXPECT_EQ(draw.color.r, 0.25f);
    EXPECT_EQ(draw.color.g, 0.5f);
    EXPECT_EQ(draw.color.b, 0.75f);
    // Alpha comes from the opacity of 0.5, not from the colour's own 0.125.
    EXPECT_EQ(draw.color.a, 0.5f);
    // The parent's x of 7 shows up as element 12 of the world matrix.
    EXPECT_EQ(draw.world.m[12], 7.0f);
    EXPECT_EQ(draw.first, 0);
    // Two glyphs of six vertices each give a count of 12.
    EXPECT_EQ(draw.count, 12);

    // Drawn again unchanged, the mesh keeps its arrays.
    const Math::Vector3D* vertices = text->GetMesh()->vertices.data();
    const Math::Vector2D* coordinates = text->GetMesh()->texCoords.data();
    RenderFrame();
    // Unchanged pointers show that a second frame with nothing changed did not rebuild or
    // reallocate the mesh's arrays.
    EXPECT_EQ(text->GetMesh()->vertices.data(), vertices);
    EXPECT_EQ(text->GetMesh()->texCoords.data(), coordinates);
}

TEST_F(TextLayout, TextsThatCannotShowQueueNothing)
{
    // Each text here fails to show for its own reason: it has its own layout, it is hidden, it is
    // empty, it has no font, or its font file is missing.
    SmartPointer<Text> own = AddText("A", 0.0f, true);
    SmartPointer<Text> hidden = AddText("A");
    hidden->SetVisible(false, false);
    SmartPointer<Text> empty = AddText("");
    SmartPointer<Text> fontless = AddText("A");
    fontless->SetFont(nullptr);
    SmartPointer<Text> glyphless = AddText("A");
    // No font file exists at this path, so the font has no glyphs to draw.
    glyphless->SetFont(new BitmapFont(folder_.Path() + "/missing"));
    RenderFrame();
    EXPECT_EQ(DrawCount(), 0u);

    // A text with its own layout is never drawn by the engine, visible or
    // not, and its mesh is left alone.
    own->SetVisible(true, false);
    own->SetHUDObject(true);
    RenderFrame();
    EXPECT_EQ(DrawCount(), 0u);
    EXPECT_TRUE(own->GetMesh()->vertices.empty());
}

TEST_F(TextLayout, CulledOutsideTheFrustumUnlessHud)
{
    // The text at x = 10000 lies far outside the 45-degree frustum of a camera 100 units away.
    SmartPointer<Text> far = AddText("AB", 10000.0f);
    RenderFrame();
    EXPECT_EQ(DrawCount(), 0u);

    // Marking it as a HUD object skips the frustum test, so the same text is queued once.
    far->SetHUDObject(true);
    RenderFrame();
    EXPECT_EQ(DrawCount(), 1u);
}

TEST(Text, ConstructedWithOneRangeAndTheEffectOfItsFlag)
{
    const SmartPointer<Text> text(new Text("abc", false));
    ASSERT_EQ(text->GetMesh()->ranges.size(), 1u);
    // Before any layout, the range already spans 6 vertices for each of the 3 characters, ending
    // at 17.
    EXPECT_EQ(text->GetMesh()->ranges[0].last, 17);
    EXPECT_EQ(text->GetMesh()->ranges[0].reserved, -1);
    EXPECT_EQ(text->GetColor().a, 1.0f);
    EXPECT_EQ(text->GetOpacity(), 1.0f);
    EXPECT_FALSE(text->GetFont());
    const SmartPointer<Text> own(new Text("abc", true));
    // The nearest-filtering effect is told apart by its pass: it has no
    // culling state.
    const auto stateCount = [](const Renderer::Effect& effect) {
        return effect.GetTechnique(0)->GetPass(0)->GetStateCount();
    };
    ASSERT_NE(stateCount(*Renderer::CreateTexturedEffect()), stateCount(*Renderer::CreateTexturedEffectNearest()));
    EXPECT_EQ(stateCount(*text->GetEffect()), stateCount(*Renderer::CreateTexturedEffect()));
    EXPECT_EQ(stateCount(*own->GetEffect()), stateCount(*Renderer::CreateTexturedEffectNearest()));

    Engine::RegisterClasses();
    // An object created from the registered name is built with no text and no own layout.
    const SmartPointer<Core::Object> made(Core::ClassRegistry::GetInstance().CreateObject("Engine::Text"));
    const auto* created = dynamic_cast<const Text*>(made.Get());
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetText(), "");
    EXPECT_FALSE(created->HasOwnLayout());
}

TEST(Text, CloneCopiesTheMeshAndSharesFontAndEffect)
{
    const KelTest::TemporaryFolder folder;
    SmartPointer<Text> text(new Text("AB", false));
    text->SetFont(new BitmapFont(EngineTest::WriteFont(folder, "font", EngineTest::LayoutFont())));
    text->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    text->SetOpacity(0.6f);
    text->SetVector({3.0f, 4.0f});
    text->SetName("label");
    // The vertex is added by hand, so the copied mesh can be recognised by its size of 1.
    text->GetMesh()->AddVertex({1.0f, 2.0f, 3.0f});
    // Clone gives the copy its own mesh holding the same vertices, while the font and the effect
    // are the same objects as the original's.
    const SmartPointer<Text> copy(static_cast<Text*>(text->Clone()));
    EXPECT_NE(copy->GetMesh().Get(), text->GetMesh().Get());
    EXPECT_EQ(copy->GetMesh()->vertices.size(), 1u);
    EXPECT_EQ(copy->GetFont().Get(), text->GetFont().Get());
    EXPECT_EQ(copy->GetEffect().Get(), text->GetEffect().Get());
    EXPECT_EQ(copy->GetText(), "AB");
    EXPECT_EQ(copy->GetName(), "label");
    EXPECT_EQ(copy->GetColor().b, 0.3f);
    EXPECT_EQ(copy->GetOpacity(), 0.6f);
    EXPECT_EQ(copy->GetVector().y, 4.0f);
}

class TextStream : public ::testing::Test
{
protected:
    void SetUp() override { Engine::RegisterClasses(); }

    // The text written as an object and read back from the bytes.
    static SmartPointer<Text> RoundTrip(Text& text)
    {
        Core::MemoryFile out;
        out.WriteObject(&text);
        const Core::ByteBuffer& buffer = out.GetBuffer();
        // The reading file wraps the bytes the writing file produced.
        Core::MemoryFile in(buffer.GetData(), buffer.GetSize());
        SmartPointer<Text> read(in.ReadObjectAs<Text>());
        EXPECT_FALSE(in.HasFailed());
        return read;
    }

    // The bytes Write gives after the node record.
    static std::vector<std::uint8_t> TextFields(Text& text)
    {
        // A plain Node with the same name and HUD flag gives the length of the node record. The
        // text's own fields are then the bytes that follow that length in the text's Write output.
        Core::MemoryFile node;
        Engine::Node plain;
        plain.SetName(text.GetName());
        plain.SetHUDObject(text.IsHUDObject());
        plain.Node::Write(node);
        Core::MemoryFile whole;
        text.Write(whole);
        const Core::ByteBuffer& buffer = whole.GetBuffer();
        return {buffer.GetData() + node.GetBuffer().GetSize(), buffer.GetData() + buffer.GetSize()};
    }
};

// memcpy reads the four bytes in native byte order without an unaligned pointer access.
std::uint32_t UInt32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST_F(TextStream, EveryFieldComesBackWithANewFontOfTheSamePath)
{
    SmartPointer<Text> text(new Text("Level: 1", true));
    const SmartPointer<BitmapFont> font(new BitmapFont(BitmapFont::MakeFontPath("credits")));
    text->SetFont(font);
    text->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    text->SetOpacity(0.75f);
    text->SetVector({-5.0f, 6.5f});
    text->SetName("caption");
    text->SetHUDObject(true);
    const SmartPointer<Text> read = RoundTrip(*text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetText(), "Level: 1");
    EXPECT_EQ(read->GetName(), "caption");
    EXPECT_TRUE(read->IsHUDObject());
    EXPECT_TRUE(read->HasOwnLayout());
    EXPECT_EQ(read->GetColor().r, 0.1f);
    EXPECT_EQ(read->GetColor().a, 0.4f);
    EXPECT_EQ(read->GetOpacity(), 0.75f);
    EXPECT_EQ(read->GetVector().x, -5.0f);
    EXPECT_EQ(read->GetVector().y, 6.5f);
    ASSERT_TRUE(read->GetFont());
    // The reader loads a new font object from the same path, so the cell size of 31 comes from the
    // font file. The effect is new as well.
    EXPECT_NE(read->GetFont().Get(), font.Get());
    EXPECT_EQ(read->GetFont()->GetPath(), font->GetPath());
    EXPECT_EQ(read->GetFont()->GetCellSize(), 31);
    EXPECT_NE(read->GetEffect().Get(), text->GetEffect().Get());

    // The fields after the node record, the four reserved floats last.
    const std::vector<std::uint8_t> fields = TextFields(*text);
    const std::size_t pathLength = font->GetPath().size();
    // The expected size adds up a length-prefixed 8-character text, a length-prefixed font path,
    // then 16, 4, 8 and 1 bytes of further fields, and finally the 16 reserved bytes.
    ASSERT_EQ(fields.size(), (4 + 8) + (4 + pathLength) + 16 + 4 + 8 + 1 + 16);
    // The reserved floats are compared bit for bit, so their values must match these constants
    // exactly.
    const float reserved[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_EQ(std::memcmp(fields.data() + fields.size() - 16, reserved, 16), 0);
}

// A font path from a stream keeps only its last element, under the fonts
// folder; nothing names the default font.
TEST_F(TextStream, FontPathIsRebuiltUnderTheFontsFolder)
{
    // Only the element after the last slash of either kind is kept. A trailing separator or a
    // final ".." leaves no name, and the default font is used.
    const struct
    {
        const char* stored;
        std::string expected;
    } cases[] = {
        {"..\\..\\etc\\x", BitmapFont::MakeFontPath("x")},
        {"/x/x", BitmapFont::MakeFontPath("x")},
        {"x", BitmapFont::MakeFontPath("x")},
        {"fonts\\..", BitmapFont::MakeFontPath("DefaultFont")},
        {"C:\\Fonts\\", BitmapFont::MakeFontPath("DefaultFont")},
    };
    for (const auto& c : cases) {
        SmartPointer<Text> text(new Text("t", false));
        // The stored path is whatever this BitmapFont reports. The read side rebuilds it under the
        // fonts folder.
        text->SetFont(new BitmapFont(c.stored));
        const SmartPointer<Text> read = RoundTrip(*text);
        ASSERT_TRUE(read && read->GetFont()) << c.stored;
        EXPECT_EQ(read->GetFont()->GetPath(), c.expected) << c.stored;
    }
}

TEST_F(TextStream, TextWithoutFontWritesAnEmptyPathAndReadsTheDefaultFont)
{
    SmartPointer<Text> text(new Text("ab", false));
    const std::vector<std::uint8_t> fields = TextFields(*text);
    ASSERT_GE(fields.size(), 14u);
    // The text length of 2 sits at offset 0. The path length starts at offset 4 + 2 = 6 and is 0
    // when there is no font.
    EXPECT_EQ(UInt32At(fields, 0), 2u);
    EXPECT_EQ(UInt32At(fields, 6), 0u);
    const SmartPointer<Text> read = RoundTrip(*text);
    ASSERT_TRUE(read && read->GetFont());
    EXPECT_EQ(read->GetFont()->GetPath(), BitmapFont::MakeFontPath("DefaultFont"));
}

} // namespace
