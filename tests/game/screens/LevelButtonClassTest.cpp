/*
 * Tests a menu button's expand and shrink animation and the selector's slide on the menu screen.
 * SetUp starts the menu and steps once so the objects exist, then finds the "level10" button and
 * the selector. Most tests then call OnStart and Update on one object directly with kScreenDt, so
 * timings count single updates of that object alone.
 */
#include "game/screens/LevelButtonClass.h"
#include "game/screens/SelectorClass.h"
#include "tests/game/screens/ScreenFixture.h"

#include <cmath>

namespace {

using namespace KelTest;

class Buttons : public ScreenTest
{
protected:
    void SetUp() override
    {
        StartScreen(kMenuIndex);
        Harness().Step();
        button_ = FindObjectByName<LevelButtonClass>("level10");
        selector_ = FindObjectByName<SelectorClass>("selector");
    }
    void Updates(LevelButtonClass& object, int count)
    {
        for (int i = 0; i < count; ++i)
            object.Update(kScreenDt);
    }
    std::string Now() const { return button_->GetMachine().GetCurrentStateName(); }

    LevelButtonClass* button_ = nullptr;
    SelectorClass* selector_ = nullptr;
};

TEST_F(Buttons, ExpandAndShrinkAnimateBetweenTheirFixedScales)
{
    // Only the test updates the objects from here on.
    button_->OnStart();
    Updates(*button_, 1);
    EXPECT_EQ(Now(), "IDLE");
    button_->Expand();
    Updates(*button_, 1);
    EXPECT_EQ(Now(), "EXPAND");
    // Half a second, then the update that finds it over.
    Updates(*button_, KelTest::UpdatesIn(0.5));
    EXPECT_EQ(Now(), "EXPAND");
    Updates(*button_, 1);
    EXPECT_EQ(Now(), "IDLE");
    EXPECT_NEAR(button_->GetScaleX(), 1.3f, 1e-4f);
    EXPECT_NEAR(button_->GetScaleY(), 1.3f, 1e-4f);
    EXPECT_FALSE(button_->IsExpandRequested());
    EXPECT_FALSE(button_->IsShrinkRequested());

    button_->Shrink();
    Updates(*button_, 10);
    EXPECT_EQ(Now(), "SHRINK");
    // An Expand asked during a shrink takes effect only after the machine is back in IDLE, one
    // update later.
    button_->Expand();
    Updates(*button_, 1);
    EXPECT_EQ(Now(), "IDLE");
    Updates(*button_, 1);
    EXPECT_EQ(Now(), "EXPAND");
    // The scale after one expand update matches EaseOutCubic with kScreenDt, 0.5, 1.0 and 1.3,
    // whatever scale the interrupted shrink had reached.
    EXPECT_NEAR(button_->GetScaleX(), EaseOutCubic(kScreenDt, 0.5f, 1.0f, 1.3f), 1e-6f);
    Updates(*button_, 40);
    button_->Shrink();
    Updates(*button_, 40);
    EXPECT_EQ(Now(), "IDLE");
    EXPECT_NEAR(button_->GetScaleX(), 1.0f, 1e-4f);
}

TEST_F(Buttons, AButtonNeverAskedKeepsItsScale)
{
    // Without Expand or Shrink, sixty harness updates leave a scale set from outside exactly as it
    // was.
    button_->SetScaleX(0.7f);
    button_->SetScaleY(0.6f);
    Harness().Step(60);
    EXPECT_EQ(button_->GetScaleX(), 0.7f);
    EXPECT_EQ(button_->GetScaleY(), 0.6f);
}

TEST_F(Buttons, TheSelectorSlidesFromWhereItIsWithoutAJump)
{
    const Math::Vector2D start = selector_->GetPosition();
    selector_->OnStart();
    Updates(*selector_, 30);
    EXPECT_EQ(selector_->GetPosition(), start) << "never targeted";
    selector_->SetTarget(start.x, start.y);
    Updates(*selector_, 30);
    EXPECT_EQ(selector_->GetPosition(), start);

    selector_->SetTarget(start.x + 300.0f, start.y);
    Updates(*selector_, 5);
    const float reached = selector_->GetPositionX();
    // Retargeting mid-slide: the next update may move x by less than a fifth of the distance
    // already covered, so the new slide starts from the current position, and 30 more updates
    // reach the new target.
    selector_->SetTarget(start.x, start.y - 100.0f);
    selector_->Update(kScreenDt);
    const float step = std::fabs(selector_->GetPositionX() - reached);
    EXPECT_LT(step, 0.2f * (reached - start.x)) << "a new slide starts where the old one was";
    Updates(*selector_, 30);
    EXPECT_NEAR(selector_->GetPositionX(), start.x, 1e-3f);
    EXPECT_NEAR(selector_->GetPositionY(), start.y - 100.0f, 1e-3f);
}

} // namespace
