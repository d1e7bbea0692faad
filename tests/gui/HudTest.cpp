/*
 * Tests how the HUD queues its cursor on each update and switches the system pointer. QuadOf reads
 * a queued cursor item's corner data back as left, bottom, width and height, which the tests
 * compare against mouse positions set through the fixture. The expected queue sizes add up across
 * frames, so a test that needs a fresh count clears the queue itself.
 */
#include "core/ClassRegistry.h"
#include "gui/HUD.h"
#include "gui/ResourcePaths.h"
#include "tests/gui/GuiEnvironment.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace GuiTest {
namespace {

// The cursor item's data, as the render queue will draw it.
struct QuadData
{
    float left, bottom, width, height;
};

QuadData QuadOf(const Engine::ScreenObject& item)
{
    const float* v = item.GetVertices();
    // With three floats per corner, v[3] is the second corner's x and v[10] the fourth corner's y;
    // the corners run bottom-left, bottom-right, top-right, top-left, matching the texture pairs
    // checked below.
    return {v[0], v[1], v[3] - v[0], v[10] - v[1]};
}

TEST_F(HudTest, DrawsTheDefaultCursorFromTheSecondUpdateOn)
{
    // The first update queues nothing. From the second, the 32 by 32 arrow hangs below its
    // top-left corner at (100, 100), spanning y 68 to 100, at the largest float depth.
    Frame();
    EXPECT_TRUE(Queued().empty());
    Frame();
    ASSERT_EQ(Queued().size(), 1u);
    const Engine::ScreenObject& item = *Queued()[0];
    const QuadData quad = QuadOf(item);
    EXPECT_FLOAT_EQ(quad.left, 100.0f);
    EXPECT_FLOAT_EQ(quad.bottom, 68.0f);
    EXPECT_FLOAT_EQ(quad.width, 32.0f);
    EXPECT_FLOAT_EQ(quad.height, 32.0f);
    EXPECT_EQ(item.GetDepth(), std::numeric_limits<float>::max());
    const float* uv = item.GetTexCoords();
    const std::vector<float> pairs(uv, uv + 8);
    EXPECT_EQ(pairs, (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(item.GetTexture()->GetFileName(), GUI::GetCursorPath("Arrow.png"));
}

TEST_F(HudTest, DrawShowsTheArrowWithItsTipAtTheMouse)
{
    Frame();
    Frame();
    hud_->Draw();
    EXPECT_TRUE(Queued().empty());
    // Pixels near the tip show the arrow's black and white; (120, 95), off to the side, keeps the
    // clear colour.
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(100, 99), (KelTest::Rgb{0, 0, 0}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(103, 89), (KelTest::Rgb{255, 255, 255}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(120, 95), kClearColor);
}

TEST_F(HudTest, TheCursorIsClippedAtTheScreenEdges)
{
    const struct
    {
        int x, y;
        QuadData quad;
        float uRight, vBottom;
    } cases[] = {
        {790, 300, {790, 268, 10, 32}, 0.3125f, 0.0f},
        {100, 10, {100, 0, 32, 10}, 1.0f, 0.6875f},
    };
    // At x 790 only 10 of the 32 columns fit in the 800-wide screen, so the right u is 10 / 32 =
    // 0.3125; at y 10 only 10 rows stay above 0, so the bottom v rises to 22 / 32 = 0.6875.
    for (const auto& c : cases) {
        MouseTo(c.x, c.y);
        Frame();
        Frame();
        ASSERT_FALSE(Queued().empty()) << c.x << ", " << c.y;
        const Engine::ScreenObject& item = *Queued().back();
        const QuadData quad = QuadOf(item);
        EXPECT_FLOAT_EQ(quad.left, c.quad.left);
        EXPECT_FLOAT_EQ(quad.bottom, c.quad.bottom);
        EXPECT_FLOAT_EQ(quad.width, c.quad.width);
        EXPECT_FLOAT_EQ(quad.height, c.quad.height);
        const float* uv = item.GetTexCoords();
        EXPECT_FLOAT_EQ(uv[2], c.uRight);
        EXPECT_FLOAT_EQ(uv[1], c.vBottom);
        // Cleared so that the next case's last queued item is its own.
        Queue().ClearScreenObjects();
    }
}

// Hiding takes effect one update late, because the frame right after it still queues the cursor
// already chosen. After the cursor is shown again, one update passes before the next item is
// queued.
TEST_F(HudTest, AHiddenCursorStopsAfterTheCursorAlreadyChosen)
{
    Frame();
    hud_->SetCursorVisible(false);
    Frame();
    EXPECT_EQ(Queued().size(), 1u);
    Frame();
    Frame();
    EXPECT_EQ(Queued().size(), 1u);
    hud_->SetCursorVisible(true);
    Frame();
    EXPECT_EQ(Queued().size(), 1u);
    Frame();
    EXPECT_EQ(Queued().size(), 2u);
}

TEST_F(HudTest, TheSystemPointerShowsOnlyOutsideTheWindow)
{
    // The HUD is rebuilt so that its show-pointer calls can be counted from its start.
    hud_.reset();
    const std::size_t before = Source().GetShowCursorCalls().size();
    hud_ = std::make_unique<GUI::HUD>();
    const auto callsSince = [&] {
        const std::vector<bool>& calls = Source().GetShowCursorCalls();
        return std::vector<bool>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
    };
    Frame();
    Frame();
    // Inside the window the system pointer is hidden with a single call; at x −5 it is shown, and
    // back inside it is hidden again, with one call per change.
    EXPECT_EQ(callsSince(), (std::vector<bool>{false}));
    Source().SetCursor(-5, 300);
    Frame();
    Frame();
    EXPECT_EQ(callsSince(), (std::vector<bool>{false, true}));
    MouseTo(400, 300);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(callsSince(), (std::vector<bool>{false, true, false}));
}

TEST_F(HudTest, ClearEmptiesTheScreenObjectsAndHidesThePointer)
{
    Frame();
    Frame();
    ASSERT_EQ(Queued().size(), 1u);
    const std::size_t before = Source().GetShowCursorCalls().size();
    // Clear drops the queued items and makes exactly one call that hides the system pointer.
    hud_->Clear();
    EXPECT_TRUE(Queued().empty());
    ASSERT_EQ(Source().GetShowCursorCalls().size(), before + 1);
    EXPECT_FALSE(Source().GetShowCursorCalls().back());
    EXPECT_FALSE(hud_->IsLoading());
}

TEST_F(HudTest, AManagerWithoutACursorQueuesNothing)
{
    GUI::CursorManager* manager = hud_->GetCursorManager();
    manager->SetCursor(nullptr);
    manager->Update(0.0f);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(HudTest, PointersLeaveWithTheirObjects)
{
    EXPECT_EQ(GUI::HUD::GetInstance(), hud_.get());
    EXPECT_EQ(GUI::GetGraphics(), hud_->GetGraphics());
    EXPECT_EQ(GUI::GetCursorManager(), hud_->GetCursorManager());

    {
        // A manager made through the class registry must not take over the global manager, either
        // while it is alive or after it is destroyed.
        Core::SmartPointer<Core::Object> stray(Core::ClassRegistry::GetInstance().CreateObject("GUI::CursorManager"));
        ASSERT_NE(stray.Get(), nullptr);
        EXPECT_EQ(GUI::GetCursorManager(), hud_->GetCursorManager());
    }
    EXPECT_EQ(GUI::GetCursorManager(), hud_->GetCursorManager());

    // Destroying the HUD clears all three global accessors, and a new HUD queues its cursor again
    // from its second frame.
    hud_.reset();
    EXPECT_EQ(GUI::HUD::GetInstance(), nullptr);
    EXPECT_EQ(GUI::GetGraphics(), nullptr);
    EXPECT_EQ(GUI::GetCursorManager(), nullptr);

    hud_ = std::make_unique<GUI::HUD>();
    Frame();
    Frame();
    EXPECT_EQ(Queued().size(), 1u);
}

} // namespace
} // namespace GuiTest
