/*
 * Checks Viewport's size clamping, its drawing and background clipped to its rectangle, its need
 * for a live camera, and its stream form. Drawing tests clear the whole window green, render the
 * viewport and read pixels back, so green just outside the rectangle shows nothing spilled over.
 * Stream tests either write a real camera and viewport or build the viewport's bytes by hand, then
 * read them back through Core::MemoryFile, checking how stored background names become paths under
 * the game's folder and that a wrong camera class or cut-short bytes fail the read.
 */
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "core/String.h"
#include "framework/Camera.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "math/Color.h"
#include "tests/framework/DrawingScene.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Core::SmartPointer;
using FrameworkTesting::kBlue;
using FrameworkTesting::kGreen;
using FrameworkTesting::kRed;
using FrameworkTesting::kYellow;
using Kelvane::Viewport;
using KelTest::ReadPixelRGB;

class Viewports : public FrameworkTesting::DrawingTest
{
protected:
    // The whole window green, then the viewport drawn.
    static void DrawOverGreen(Viewport& viewport)
    {
        FrameworkTesting::DrawingScene::Scene()->ClearScreen({0.0f, 1.0f, 0.0f, 1.0f});
        viewport.Render(0.0f);
    }

    // A viewport's stream with the given camera reference, level and
    // background names.
    static std::vector<std::uint8_t> ViewportBytes(const std::string& level, const std::string& background,
                                                   Core::Object* camera = nullptr)
    {
        Core::MemoryFile file;
        // Fields go in the order the read takes them: a leading byte, the class name, an id, the
        // name, the camera reference, four rectangle values (width 30, as a later test checks),
        // the clear colour, then the level and background names.
        file.WriteByte(1);
        Core::WriteString(file, Viewport::kClassName);
        // Far from the ids the file gives the objects written after.
        file.WriteUInt32(1000);
        Core::WriteString(file, "main");
        file.WriteObject(camera);
        for (std::int32_t value : {1, 2, 30, 40})
            file.WriteInt32(value);
        Math::WriteColor(file, {0.5f, 0.25f, 0.125f, 1.0f});
        Core::WriteString(file, level);
        Core::WriteString(file, background);
        const auto& buffer = file.GetBuffer();
        return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
    }
    static SmartPointer<Viewport> ReadViewport(const std::vector<std::uint8_t>& bytes, bool& failed)
    {
        // The returned pointer and the failure flag are separate results, since a read can fail
        // yet still hand back an object.
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        SmartPointer<Viewport> read = file.ReadObjectAs<Viewport>();
        failed = file.HasFailed();
        return read;
    }
};

TEST_F(Viewports, SizesAreNeverNegative)
{
    // Negative sizes become 0 while the position is kept as given.
    Viewport made(5, 6, -10, -20);
    EXPECT_EQ(made.GetWidth(), 0);
    EXPECT_EQ(made.GetHeight(), 0);
    EXPECT_EQ(made.GetPosition(), (Math::Vector2D{5.0f, 6.0f}));
    Viewport set(0, 0, 10, 10);
    // Each size is clamped on its own: width -1 becomes 0, height 7 stays.
    set.Set(-3, -4, -1, 7);
    EXPECT_EQ(set.GetPosition(), (Math::Vector2D{-3.0f, -4.0f}));
    EXPECT_EQ(set.GetWidth(), 0);
    EXPECT_EQ(set.GetHeight(), 7);
    set.SetWidth(-5);
    set.SetHeight(-5);
    EXPECT_EQ(set.GetWidth(), 0);
    EXPECT_EQ(set.GetHeight(), 0);
}

TEST_F(Viewports, WithoutACameraNothingIsDrawn)
{
    const SmartPointer<Viewport> viewport = new Viewport(100, 100, 200, 200);
    viewport->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
    // Even the red clear colour is not drawn: (200, 200) lies inside the 100..299 rectangle yet
    // stays green.
    DrawOverGreen(*viewport);
    EXPECT_RGB_NEAR(ReadPixelRGB(200, 200), kGreen);

    // A camera destroyed since counts as none, and the viewport still holds
    // it safely.
    SmartPointer<Kelvane::Camera> camera = new Kelvane::Camera(45.0f);
    viewport->SetCamera(camera.Get());
    camera->Release();
    camera = nullptr;
    EXPECT_EQ(viewport->GetCamera(), nullptr);
    DrawOverGreen(*viewport);
    EXPECT_RGB_NEAR(ReadPixelRGB(200, 200), kGreen);
}

TEST_F(Viewports, DrawingStaysInsideTheRectangle)
{
    const SmartPointer<Viewport> viewport = new Viewport(10, 10, 20, 20);
    viewport->SetCamera(Scene().camera.Get());
    viewport->SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
    Scene().Frame();
    DrawOverGreen(*viewport);
    // A rectangle at 10 with size 20 covers pixels 10 through 29, so 9 and 30 on either axis fall
    // just outside and must stay green.
    EXPECT_RGB_NEAR(ReadPixelRGB(10, 10), kRed);
    EXPECT_RGB_NEAR(ReadPixelRGB(29, 29), kRed);
    for (const auto& [x, y] : {std::pair{9, 20}, {30, 20}, {20, 9}, {20, 30}, {400, 300}})
        EXPECT_RGB_NEAR(ReadPixelRGB(x, y), kGreen) << x << ", " << y;
}

TEST_F(Viewports, BackgroundCoversExactlyTheRectangle)
{
    // A 16 x 16 image is stretched over the 300 x 100 rectangle; pixels 100..399 by 200..299 are
    // yellow, one step past each edge is green.
    const std::string path = WriteSolidImage("sky.png", 16, 16, kYellow);
    const SmartPointer<Viewport> viewport = new Viewport(100, 200, 300, 100);
    viewport->SetCamera(Scene().camera.Get());
    viewport->SetBackground(path);
    EXPECT_EQ(viewport->GetBackground(), path);
    Scene().Frame();
    DrawOverGreen(*viewport);
    for (const auto& [x, y] : {std::pair{100, 200}, {399, 299}, {250, 250}})
        EXPECT_RGB_NEAR(ReadPixelRGB(x, y), kYellow) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{99, 250}, {400, 250}, {250, 199}, {250, 300}})
        EXPECT_RGB_NEAR(ReadPixelRGB(x, y), kGreen) << x << ", " << y;
}

TEST_F(Viewports, StreamsKeepNameCameraRectangleAndColour)
{
    const SmartPointer<Viewport> viewport = new Viewport(10, 20, 300, 200);
    viewport->SetName("main");
    viewport->SetCamera(Scene().camera.Get());
    viewport->SetClearColor({0.25f, 0.5f, 0.75f, 1.0f});
    // Only the file name of this path survives the stream; the folder part is replaced by the
    // game's backgrounds folder on reading.
    viewport->SetBackground("C:\\Pictures\\Elsewhere\\sky.png");
    Core::MemoryFile written;
    // The camera is written first so the viewport's camera reference resolves to the camera read
    // back from the same file.
    written.WriteObject(Scene().camera.Get());
    written.WriteObject(viewport.Get());
    const auto& buffer = written.GetBuffer();
    Core::MemoryFile file(buffer.GetData(), buffer.GetSize());
    const SmartPointer<Kelvane::Camera> camera = file.ReadObjectAs<Kelvane::Camera>();
    const SmartPointer<Viewport> read = file.ReadObjectAs<Viewport>();
    ASSERT_FALSE(file.HasFailed());
    ASSERT_NE(read.Get(), nullptr);
    EXPECT_EQ(read->GetName(), "main");
    EXPECT_EQ(read->GetCamera(), camera.Get());
    EXPECT_EQ(read->GetPosition(), (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_EQ(read->GetWidth(), 300);
    EXPECT_EQ(read->GetHeight(), 200);
    // Exact comparison holds because 0.5 and 0.75 are exact in binary floating point.
    EXPECT_EQ(read->GetClearColor().g, 0.5f);
    EXPECT_EQ(read->GetClearColor().b, 0.75f);
    // No level is current: the background is looked for under an empty
    // level name.
    EXPECT_EQ(read->GetBackground(), Kelvane::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\\\sky.png");
}

TEST_F(Viewports, StoredNamesStayInTheirFolders)
{
    const std::string folder = Kelvane::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\";
    // Parent references and folder parts are stripped from both names, keeping the last part; a
    // level of ".." leaves an empty level name, hence the doubled backslash; a background reducing
    // to nothing gives an empty path.
    const struct
    {
        const char* level;
        const char* background;
        std::string expected;
    } cases[] = {
        {"level1", "sky.png", folder + "level1\\sky.png"},
        {"level1", "..\\..\\x.png", folder + "level1\\x.png"},
        {"../lvl", "x.png", folder + "lvl\\x.png"},
        {"..", "x.png", folder + "\\x.png"},
        {"level1", "..", ""},
        {"level1", "a/.", ""},
        {"level1", "", ""},
    };
    for (const auto& [level, background, expected] : cases) {
        bool failed = true;
        const SmartPointer<Viewport> read = ReadViewport(ViewportBytes(level, background), failed);
        ASSERT_FALSE(failed) << level << " " << background;
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_EQ(read->GetBackground(), expected) << level << " " << background;
        // A background image is loaded exactly when a path was derived.
        EXPECT_EQ(read->GetRenderViewport()->GetBackground().Get() != nullptr, !expected.empty())
            << level << " " << background;
        // Width 30 from ViewportBytes shows the fields after the names were read in place,
        // whatever the names were.
        EXPECT_EQ(read->GetWidth(), 30);
    }
}

TEST_F(Viewports, CameraOfAnotherClassFailsTheRead)
{
    const SmartPointer<Kelvane::Sprite> sprite = new Kelvane::Sprite();
    bool failed = false;
    const SmartPointer<Viewport> read = ReadViewport(ViewportBytes("level1", "sky.png", sprite.Get()), failed);
    EXPECT_TRUE(failed);
    // The read may return no object, so the camera is only checked when one came back.
    if (read) {
        EXPECT_EQ(read->GetCamera(), nullptr);
    }
    // Every proper prefix fails too.
    const std::vector<std::uint8_t> bytes = ViewportBytes("level1", "sky.png");
    // Each length from 0 up to one short of the whole stream must leave the file flagged as
    // failed.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile file(bytes.data(), static_cast<int>(length));
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << length;
    }
}

} // namespace
