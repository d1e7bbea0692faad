#include "tests/gui/ControlFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Log = std::vector<std::string>;

class ControlEventTest : public ControlTest
{
protected:
    // Onto C, hovered from the next update on.
    void Enter()
    {
        MouseTo(150, 150);
        Step(2);
        recorder_.Take();
    }
    void Press(int button)
    {
        SetButton(button, true);
        Step();
    }
    void Release(int button)
    {
        SetButton(button, false);
        Step();
    }
    void ClickLeft()
    {
        Press(0);
        Release(0);
    }
};

TEST_F(ControlEventTest, EnteringAndStayingHovers)
{
    MouseTo(150, 150);
    Step(2);
    EXPECT_EQ(recorder_.Take(true), (Log{"MouseEnter", "MouseHover"}));
    Step(2);
    EXPECT_EQ(recorder_.Take(true), (Log{"MouseHover", "MouseHover"}));
    MouseTo(160, 150);
    Step();
    EXPECT_EQ(recorder_.Take(), (Log{"MouseMove(3)"}));
}

TEST_F(ControlEventTest, APressAndReleaseClicks)
{
    Enter();
    Press(0);
    EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(0)"}));
    Release(0);
    EXPECT_EQ(recorder_.Take(), (Log{"Click", "MouseClick", "MouseUp(0)"}));
}

// Pressed and released between two frames: the press is seen in the first,
// the release in the next.
TEST_F(ControlEventTest, AClickShorterThanAFrameClicks)
{
    Enter();
    SetButton(0, true);
    SetButton(0, false);
    Step();
    EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(0)"}));
    Step();
    EXPECT_EQ(recorder_.Take(), (Log{"Click", "MouseClick", "MouseUp(0)"}));
}

TEST_F(ControlEventTest, ASecondClickInTheWindowIsADoubleClick)
{
    Enter();
    ClickLeft();
    recorder_.Take();
    // 0.3 s after the first release.
    Step(4);
    ClickLeft();
    EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(0)", "DoubleClick", "MouseDoubleClick", "MouseUp(0)"}));
    Step(4);
    ClickLeft();
    EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(0)", "Click", "MouseClick", "MouseUp(0)"}));
}

TEST_F(ControlEventTest, TooSoonOrTooLateIsASingleClick)
{
    // Releases 0.04 s apart (frames of 0.02 s), then 0.6 s apart.
    const struct
    {
        float dt;
        int wait;
    } cases[] = {{0.02f, 0}, {kDt, 11}};
    for (const auto& c : cases) {
        Enter();
        ClickLeft();
        recorder_.Take();
        Step(c.wait);
        for (const bool down : {true, false}) {
            SetButton(0, down);
            Frame(c.dt);
        }
        EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(0)", "Click", "MouseClick", "MouseUp(0)"})) << c.wait;
        Step(12);
    }
}

TEST_F(ControlEventTest, LeavingWhilePressedGivesNoClick)
{
    Enter();
    Press(0);
    recorder_.Take();
    // The first update after the move still has C hovered.
    MouseTo(50, 50);
    Step(2);
    EXPECT_EQ(recorder_.Take(), (Log{"MouseMove(0)", "MouseLeave"}));
    Release(0);
    EXPECT_EQ(recorder_.Take(), (Log{"MouseUp(0)"}));
}

// The press comes at the update right after the release of a click, so the
// button's record still says "up" while it is held.
TEST_F(ControlEventTest, APressRightAfterAReleaseClicksOnlyAtItsOwnRelease)
{
    Enter();
    ClickLeft();
    recorder_.Take();
    Press(0);
    Step();
    EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(0)"}));
    MouseTo(50, 50);
    Step(2);
    Release(0);
    EXPECT_EQ(recorder_.Take(), (Log{"MouseMove(0)", "MouseLeave", "MouseUp(0)"}));
}

// Released and pressed again between two updates: the release ends the
// first press with its click before the second press begins, and the
// second press clicks at its own release, soon after (a single click) or
// 0.3 s after (a double click).
TEST_F(ControlEventTest, AReleaseAndAPressInOneUpdateClickEach)
{
    const struct
    {
        int button;
        int wait;
        Log second;
    } cases[] = {
        {0, 0, {"Click", "MouseClick", "MouseUp(0)"}},
        {2, 0, {"Click", "MouseClick", "MouseUp(2)"}},
        {0, 5, {"DoubleClick", "MouseDoubleClick", "MouseUp(0)"}},
    };
    for (const auto& c : cases) {
        const std::string up = "MouseUp(" + std::to_string(c.button) + ")";
        const std::string down = "MouseDown(" + std::to_string(c.button) + ")";
        Enter();
        Press(c.button);
        EXPECT_EQ(recorder_.Take(), (Log{down})) << c.button;
        SetButton(c.button, false);
        Press(c.button);
        EXPECT_EQ(recorder_.Take(), (Log{"Click", "MouseClick", up, down})) << c.button;
        Step(c.wait);
        Release(c.button);
        EXPECT_EQ(recorder_.Take(), c.second) << c.button << " " << c.wait;
        Step(12);
    }
}

TEST_F(ControlEventTest, RightAndMiddleButtonsClickToo)
{
    for (const int button : {2, 1}) {
        Enter();
        Press(button);
        Release(button);
        const std::string number = std::to_string(button);
        EXPECT_EQ(recorder_.Take(), (Log{"MouseDown(" + number + ")", "Click", "MouseClick", "MouseUp(" + number + ")"}))
            << button;
        Step(12);
    }
}

TEST_F(ControlEventTest, MovingWithTheLeftButtonHeldReportsIt)
{
    Enter();
    Press(0);
    recorder_.Take();
    MouseTo(160, 160);
    Step();
    EXPECT_EQ(recorder_.Take(), (Log{"MouseMove(0)"}));
}

TEST_F(ControlEventTest, APressStartedElsewhereNeverClicks)
{
    MouseTo(50, 50);
    Step(2);
    Press(0);
    MouseTo(150, 150);
    Step(3);
    EXPECT_EQ(hud_->GetPressedControl(), child_.Get());
    Release(0);
    const Log log = recorder_.Take();
    EXPECT_EQ(log, (Log{"MouseEnter"}));
}

TEST_F(ControlEventTest, AHandlerAddedWhileRaisingRunsFromTheNextRaise)
{
    struct Adder
    {
        GUI::Control* control;
        int calls = 0;
        int lateCalls = 0;
        void First(GUI::Control*)
        {
            ++calls;
            control->OnCustomEvent.Add(this, &Adder::Late);
        }
        void Late(GUI::Control*) { ++lateCalls; }
    } adder{child_.Get()};
    // The recorder listens first.
    child_->OnCustomEvent.Add(&adder, &Adder::First);
    child_->OnCustomEvent.Add(&adder, &Adder::First);
    EXPECT_EQ(child_->OnCustomEvent.GetCount(), 2u);
    child_->CustomEvent();
    EXPECT_EQ(adder.lateCalls, 0);
    child_->CustomEvent();
    EXPECT_EQ(adder.calls, 2);
    EXPECT_EQ(adder.lateCalls, 1);
    child_->OnCustomEvent.Add<Adder>(nullptr, &Adder::Late);
    EXPECT_EQ(child_->OnCustomEvent.GetCount(), 3u);
}

} // namespace
} // namespace GuiTest
