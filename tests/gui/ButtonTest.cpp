/*
 * Tests for GUI::Button and GUI::RadioButton placed on the form from the ControlTest fixture,
 * driven by mouse moves, button presses and steps. Each test reads the skin image's current frame
 * to check the visual state. For Button, the frames are normal 0, pressed 1, hover 2, focused 3
 * and disabled 4. The button tests also check a refreshed skin, where the caption's first glyph
 * lands, and where a reloaded skin stands. The radio tests check a new radio's defaults, that only
 * one of a group stays checked, the events a change fires, and the frame a focused checked radio
 * shows.
 */
#include "gui/Button.h"
#include "gui/RadioButton.h"
#include "tests/gui/ControlFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Core::SmartPointer;

class ButtonTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        button_ = new GUI::Button();
        button_->SetPosition({100, 20});
        button_->SetControlSize(75, 25);
        form_->AddControl(button_.Get());
        // recorder_ collects the button's events, so a test can check that nothing fired.
        recorder_.ListenTo(*button_);
    }

    std::int32_t Frame() const { return button_->GetSkinImage()->GetFrame(); }
    // The button stands at (208, 128) on the screen.
    void Hover()
    {
        // (230, 130) is inside the 75 by 25 button at (208, 128), and two steps let the hover take
        // effect.
        MouseTo(230, 130);
        Step(2);
    }

    SmartPointer<GUI::Button> button_;
};

TEST_F(ButtonTest, TheFrameFollowsTheVisualState)
{
    Step();
    // The first update focused C, not the button.
    ASSERT_FALSE(button_->IsFocused());
    EXPECT_EQ(Frame(), 0);
    Hover();
    EXPECT_EQ(Frame(), 2);
    SetButton(0, true);
    Step();
    EXPECT_EQ(Frame(), 1);
    SetButton(0, false);
    Step();
    EXPECT_EQ(Frame(), 2);
    // The press focused it.
    EXPECT_TRUE(button_->IsFocused());
    MouseTo(50, 50);
    Step(2);
    // Once the mouse has left, the focused button shows frame 3 until its focus goes.
    EXPECT_EQ(Frame(), 3);
    child_->Click();
    button_->FocusLost();
    Step();
    EXPECT_EQ(Frame(), 0);
}

TEST_F(ButtonTest, ADisabledButtonIgnoresTheMouse)
{
    Step();
    button_->FocusGained();
    button_->SetEnabled(false);
    Step();
    // Disabled wins over focus: the frame is 4 even though FocusGained came first.
    EXPECT_EQ(Frame(), 4);
    recorder_.Take();
    Hover();
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step();
    EXPECT_EQ(Frame(), 4);
    // Take returns the events recorded since the last Take, so this checks that the hover and the
    // press fired none.
    EXPECT_TRUE(recorder_.Take().empty());
    button_->SetEnabled(true);
    Step();
    EXPECT_EQ(Frame(), 0);
}

TEST_F(ButtonTest, RefreshSkinShowsNewFramesAtOnce)
{
    for (const auto& [setter, frame] : std::vector<std::pair<void (GUI::Button::*)(std::int32_t), int>>{
             {&GUI::Button::SetNormalFrame, 4}, {&GUI::Button::SetPressedFrame, 5}, {&GUI::Button::SetHoverFrame, 6},
             {&GUI::Button::SetDisabledFrame, 4}, {&GUI::Button::SetFocusedFrame, 4}})
        (button_.Get()->*setter)(frame);
    // With every frame set to 4, 5 or 6, RefreshSkin must show the normal frame, 4, at once
    // without waiting for a step.
    button_->RefreshSkin();
    EXPECT_EQ(Frame(), 4);
}

TEST_F(ButtonTest, TheCaptionIsCentredInTheCentreCellAndMovedRight)
{
    button_->SetText("OK");
    Step();
    const GUI::NRectangle& cell = button_->GetSkinImage()->GetCentreCell();
    Engine::BitmapFont* font = button_->GetFont();
    ASSERT_NE(font, nullptr);
    float width = 0;
    float height = 0;
    font->GetTextExtent("OK", width, height);
    Engine::Glyph glyph;
    font->GetGlyph('O', glyph);
    // The text is centred in the skin's centre cell and then moved 2 to the right.
    const float penX = cell.left + (cell.width - width) / 2 + 2;
    const auto& vertices = button_->GetTextItem()->vertices;
    ASSERT_FALSE(vertices.empty());
    // The first vertex sits at the pen position plus the glyph's spacing, less its cell offset
    // rounded up.
    EXPECT_FLOAT_EQ(vertices[0].x, penX + static_cast<float>(glyph.spacing) - std::ceil(glyph.cellOffset));
}

TEST_F(ButtonTest, AReloadedSkinStandsAtTheOriginUntilPlaced)
{
    button_->SetSkinName("DefaultFormSkin");
    // A freshly set skin sits at the origin until UpdatePosition moves it to the button's screen
    // position.
    EXPECT_EQ(button_->GetSkinImage()->GetPosition(), (Math::Vector2D{0, 0}));
    button_->UpdatePosition();
    EXPECT_EQ(button_->GetSkinImage()->GetPosition(), (Math::Vector2D{208, 128}));
}

class RadioButtonTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        for (int i = 0; i < 3; ++i) {
            radios_.emplace_back(new GUI::RadioButton());
            // The radios stand 20 apart at x 100, 120 and 140 on the form, all at y 100.
            radios_.back()->SetPosition({100.0f + 20.0f * static_cast<float>(i), 100});
            form_->AddControl(radios_.back().Get());
            // Changed records the sender of each checked-changed event in order.
            radios_.back()->OnCheckedChanged.Add(this, &RadioButtonTest::Changed);
        }
    }

    void Changed(GUI::Control* control) { changed_.push_back(control); }
    std::int32_t FrameOf(int i) const { return radios_[static_cast<std::size_t>(i)]->GetSkinImage()->GetFrame(); }

    std::vector<SmartPointer<GUI::RadioButton>> radios_;
    std::vector<GUI::Control*> changed_;
};

TEST_F(RadioButtonTest, ANewOneIsSmallAndUnchecked)
{
    const SmartPointer<GUI::RadioButton> radio(new GUI::RadioButton());
    EXPECT_EQ(radio->GetWidth(), 13.0f);
    EXPECT_EQ(radio->GetHeight(), 13.0f);
    EXPECT_EQ(radio->GetSkinImage()->GetFrame(), 1);
    EXPECT_EQ(radio->GetSkinName(), "");
}

TEST_F(RadioButtonTest, TheFirstUpdateChecksTheFirstAndClicksMoveTheCheck)
{
    // With radio 0 disabled, the first update checks radio 1, the first enabled one.
    radios_[0]->SetEnabled(false);
    Step();
    EXPECT_FALSE(radios_[0]->IsChecked());
    EXPECT_TRUE(radios_[1]->IsChecked());
    changed_.clear();
    radios_[2]->Click();
    // Checking radio 2 reports only radio 2, not radio 1, which it unchecks.
    EXPECT_EQ(changed_, (std::vector<GUI::Control*>{radios_[2].Get()}));
    EXPECT_FALSE(radios_[1]->IsChecked());
    radios_[2]->Click();
    // Clicking a radio that is already checked fires no new event.
    EXPECT_EQ(changed_.size(), 1u);
    radios_[2]->SetChecked(false);
    EXPECT_FALSE(radios_[2]->IsChecked());
    EXPECT_EQ(FrameOf(0), 2);
    radios_[0]->Click();
    // The disabled radio shows frame 2 and ignores a click.
    EXPECT_FALSE(radios_[0]->IsChecked());
}

TEST_F(RadioButtonTest, AFocusedCheckedOneShowsItsFocusedFrameAfterTheMouseLeaves)
{
    Step();
    // (233, 213) is over radio 1; the press and release check it and give it focus.
    MouseTo(233, 213);
    Step(2);
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step();
    ASSERT_TRUE(radios_[1]->IsChecked());
    ASSERT_TRUE(radios_[1]->IsFocused());
    MouseTo(50, 50);
    Step(2);
    // Once the mouse leaves, the checked and focused radio shows frame 5.
    EXPECT_EQ(FrameOf(1), 5);
}

} // namespace
} // namespace GuiTest
