/*
 * Tests Kelvane::Text against the real game: its stream form through MemoryFile and the shared
 * stream helpers, the exact tail Write produces, colour that waits for a tick, stored font names
 * cut down to a name inside the fonts folder, and drawing through the scene graph into the GL
 * window. The fixture first sets up the game folder, registers the game's classes so streams can
 * build a Text, and links the fonts built beside the test binary into that folder. Fonts come from
 * the FontCache singleton, so the tests can check font identity by comparing pointers.
 */
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "engine/BitmapFont.h"
#include "engine/Camera.h"
#include "engine/FontCache.h"
#include "engine/SceneGraph.h"
#include "engine/TransformationGroup.h"
#include "engine/Viewport.h"
#include "framework/RegisterClasses.h"
#include "framework/Text.h"
#include "math/Matrix4x4.h"
#include "tests/framework/StreamTestSupport.h"
#include "tests/support/GLHarness.h"
#include "tests/support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using Engine::BitmapFont;
using FrameworkTesting::ReadBack;
using FrameworkTesting::ReplaceStoredString;
using FrameworkTesting::Written;
using TextPointer = Core::SmartPointer<Kelvane::Text>;

// The game's fonts, made beside the test binary, linked into the game's
// folder.
class Texts : public KelTest::GameTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides the game and the Folder() used below.
        KelTest::GameTest::SetUp();
        // Registration lets ReadObjectAs build a Kelvane::Text from its stored class name.
        Kelvane::RegisterClasses();
        // Reading /proc/self/exe finds the test binary's own path, so this setup works only on
        // Linux.
        const std::filesystem::path fonts =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Resources" / "Fonts";
        // The Resources folder has to exist before the symlink can be made inside it.
        std::filesystem::create_directories(Folder().Path() + "/Resources");
        std::filesystem::create_directory_symlink(fonts, Folder().Path() + "/Resources/Fonts");
    }

    // The cache is a singleton, so equal font pointers show that two texts share one loaded font.
    static Engine::FontCache& Cache() { return *Engine::FontCache::GetInstance(); }

    // Lit pixels of the text drawn alone through the game's scene graph, one
    // unit a pixel, from the window's centre.
    int LitPixels(Kelvane::Text& text)
    {
        constexpr int kWidth = 800;
        constexpr int kHeight = 600;
        // With a 45° vertical field of view, half the 600-pixel height divided by tan(22.5°)
        // (about 0.414) gives a distance of about 724. At that distance one unit at z 0 covers one
        // pixel.
        const float distance = (kHeight / 2.0f) / std::tan(22.5f * 3.14159265f / 180.0f);
        Engine::SceneGraph& scene = *Game().GetSceneGraph();
        const Core::SmartPointer<Engine::TransformationGroup> eye = new Engine::TransformationGroup();
        const Core::SmartPointer<Engine::Camera> camera = new Engine::Camera(45.0f, 1.0f, 2000.0f);
        eye->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, distance));
        // The camera sits under a transform group moved along z, so the camera looks at the origin
        // from that distance.
        eye->Attach(camera.Get());
        scene.Attach(eye.Get());
        scene.Attach(text.GetNode());
        scene.viewportCount = 1;
        scene.UpdateScene(0.0f);
        scene.Render(camera, new Engine::Viewport(0, 0, kWidth, kHeight, 0));
        int lit = 0;
        // Every second pixel is sampled in an 80 by 30 block that starts at the centre, which
        // gives 40 × 15 = 600 samples. A sample counts as lit when its red channel is above 128.
        for (int y = kHeight / 2; y < kHeight / 2 + 30; y += 2) {
            for (int x = kWidth / 2; x < kWidth / 2 + 80; x += 2)
                lit += KelTest::ReadPixelRGB(x, y).r > 128 ? 1 : 0;
        }
        // Both nodes are detached so the scene is left as it was found, since one test calls this
        // twice.
        scene.Detach(text.GetNode());
        scene.Detach(eye.Get());
        return lit;
    }
};

TEST_F(Texts, StreamKeepsStringFontAndFlags)
{
    // HUD and visibility are set away from their defaults so that reading them back shows they
    // were stored.
    const TextPointer text = new Kelvane::Text("Lap 1", BitmapFont::MakeFontPath("timing"));
    text->SetHUDObject(true);
    text->SetVisible(false);
    const TextPointer read = ReadBack<Kelvane::Text>(Written(text.Get()));
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetText(), "Lap 1");
    // The expected font comes from the same cache under the game directory's backslash path, so
    // pointer equality shows that reading found the shared font.
    const std::string path = Kelvane::Game::GetDirectory() + "\\Resources\\Fonts\\timing\\timing";
    EXPECT_EQ(read->GetRenderText()->GetFont().Get(), Cache().GetFont(path).Get());
    EXPECT_TRUE(read->IsHUDObject());
    EXPECT_FALSE(read->GetVisible());
    // Hidden also reaches the render text as soon as the text is read, not only the game-side
    // flag.
    EXPECT_FALSE(read->GetRenderText()->GetVisible());

    const TextPointer plain = new Kelvane::Text("x", BitmapFont::MakeFontPath("DefaultFont"));
    // A text whose HUD flag is never set reads back with it false.
    EXPECT_FALSE(ReadBack<Kelvane::Text>(Written(plain.Get()))->IsHUDObject());
}

TEST_F(Texts, EmptyStringIsAZeroLength)
{
    const TextPointer empty = new Kelvane::Text("", BitmapFont::MakeFontPath("DefaultFont"));
    Core::MemoryFile file;
    // Write is called directly, without WriteObject, so the bytes end with the text's own fields.
    empty->Write(file);
    const auto& buffer = file.GetBuffer();
    const FrameworkTesting::Bytes bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    // The string, the font's name, the flag.
    FrameworkTesting::Bytes tail = {0, 0, 0, 0};
    const auto font = FrameworkTesting::StoredString("DefaultFont");
    tail.insert(tail.end(), font.begin(), font.end());
    tail.push_back(0);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(FrameworkTesting::Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);

    // Read into a text that shows something.
    const TextPointer shown = new Kelvane::Text("shown", "");
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    shown->Read(in);
    ASSERT_FALSE(in.HasFailed());
    EXPECT_EQ(shown->GetText(), "");
}

TEST_F(Texts, ColourReachesTheRenderTextAtTheNextTick)
{
    const TextPointer text = new Kelvane::Text("go", BitmapFont::MakeFontPath("DefaultFont"));
    text->SetModulationColor({0.25f, 0.5f, 0.75f, 0.8f});
    text->SetOpacity(0.5f);
    const Engine::Text& render = *text->GetRenderText();
    // Before any tick the render text still has its starting colour and full opacity; the new
    // values are only held by the game-side text.
    EXPECT_EQ(render.GetColor().r, 1.0f);
    EXPECT_EQ(render.GetOpacity(), 1.0f);
    // The tick copies the modulation colour and opacity onto the render text.
    text->Tick(0.016f);
    EXPECT_EQ(render.GetColor().r, 0.25f);
    EXPECT_EQ(render.GetColor().g, 0.5f);
    EXPECT_EQ(render.GetColor().b, 0.75f);
    EXPECT_EQ(render.GetColor().a, 0.8f);
    EXPECT_EQ(render.GetOpacity(), 0.5f);
}

TEST_F(Texts, StoredFontNamesStayInTheFontsFolder)
{
    const TextPointer text = new Kelvane::Text("t", BitmapFont::MakeFontPath("DefaultFont"));
    const auto bytes = Written(text.Get());
    const std::string defaultFont = BitmapFont::MakeFontPath("DefaultFont");
    // Only the last path part of a stored name is kept, and both separators count, so "..\\..\\x"
    // becomes x and "a/b" becomes b. An empty name, "." or ".." falls back to DefaultFont.
    const std::pair<const char*, std::string> cases[] = {
        {"..\\..\\x", BitmapFont::MakeFontPath("x")},
        {"a/b", BitmapFont::MakeFontPath("b")},
        {"", defaultFont},
        {".", defaultFont},
        {"..", defaultFont},
    };
    for (const auto& [stored, path] : cases) {
        // The stream holds only one stored "DefaultFont", and that is the one replaced.
        const TextPointer read = ReadBack<Kelvane::Text>(ReplaceStoredString(bytes, "DefaultFont", stored));
        ASSERT_NE(read.Get(), nullptr) << stored;
        ASSERT_NE(read->GetRenderText()->GetFont().Get(), nullptr) << stored;
        EXPECT_EQ(read->GetRenderText()->GetFont()->GetPath(), path) << stored;
    }
}

TEST_F(Texts, MissingFontDrawsNothing)
{
    const TextPointer shown = new Kelvane::Text("HHHH", BitmapFont::MakeFontPath("DefaultFont"));
    EXPECT_GT(LitPixels(*shown), 0);
    const TextPointer missing = new Kelvane::Text("HHHH", BitmapFont::MakeFontPath("NoSuchFont"));
    // A font that cannot be found still gives a font object, but with cell size 0, so it draws no
    // pixels instead of failing.
    EXPECT_EQ(missing->GetRenderText()->GetFont()->GetCellSize(), 0);
    EXPECT_EQ(LitPixels(*missing), 0);
}

TEST_F(Texts, CloneHasARenderTextOfItsOwn)
{
    const TextPointer text = new Kelvane::Text("copy me", BitmapFont::MakeFontPath("credits"));
    text->SetHUDObject(true);
    // Clone hands back a new object, and the smart pointer takes hold of it.
    const TextPointer clone = static_cast<Kelvane::Text*>(text->Clone());
    EXPECT_NE(clone->GetRenderText(), text->GetRenderText());
    // The clone's render text hangs under the clone's own node and not under the original's node.
    EXPECT_EQ(clone->GetRenderText()->GetParent(), clone->GetNode());
    EXPECT_EQ(clone->GetText(), "copy me");
    EXPECT_EQ(clone->GetRenderText()->GetFont().Get(), text->GetRenderText()->GetFont().Get());
    EXPECT_TRUE(clone->IsHUDObject());
    clone->SetText("changed");
    // Changing the clone leaves the original's string as it was.
    EXPECT_EQ(text->GetText(), "copy me");
}

} // namespace
