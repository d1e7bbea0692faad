#include "gui/Button.h"
#include "gui/Form.h"
#include "tests/gui/ControlFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Core::SmartPointer;
using GUI::Form;

TEST_F(HudTest, ADefaultFormFramesItsClientAreaAndPlacesItsCloseButton)
{
    const SmartPointer<Form> form(new Form());
    EXPECT_FALSE(form->GetClientRectangle() != GUI::NRectangle(8, 8, 240, 216));
    GUI::Button* close = form->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetWidth(), 20.0f);
    EXPECT_EQ(close->GetGlobalPosition(), (Math::Vector2D{234, 234}));
    EXPECT_EQ(close->GetName(), "CloseCloseClose");
    EXPECT_FALSE(close->GetTabStop());
    EXPECT_FALSE(close->GetEnterClicks());
    EXPECT_EQ(close->GetSkinImage()->GetFrame(), 4);

    for (const auto& [caption, side] : std::vector<std::pair<float, float>>{{10, 8}, {3, 2}, {40, 20}}) {
        form->SetCaptionHeight(caption);
        EXPECT_EQ(close->GetWidth(), side) << caption;
        EXPECT_EQ(close->GetHeight(), side) << caption;
    }

    form->SetOpacity(0.5f);
    EXPECT_EQ(close->GetOpacity(), 0.5f);
    EXPECT_EQ(close->GetEffectiveOpacity(), 0.25f);
}

TEST_F(ControlTest, TheCaptionDragsTheFormAndTheClientAreaDoesNot)
{
    // The caption bar spans y 324 to 356.
    MouseTo(150, 340);
    Step(2);
    SetButton(0, true);
    Step();
    EXPECT_TRUE(form_->IsDragging());
    MouseTo(170, 330);
    Step();
    EXPECT_EQ(form_->GetPosition(), (Math::Vector2D{120, 90}));
    SetButton(0, false);
    Step();
    EXPECT_FALSE(form_->IsDragging());

    MouseTo(300, 150);
    Step(2);
    SetButton(0, true);
    Step();
    EXPECT_FALSE(form_->IsDragging());
    SetButton(0, false);
    Step();

    form_->SetShowOnlyControls(true);
    EXPECT_FALSE(form_->GetCloseButton()->GetVisible());
    MouseTo(150, 320);
    Step(2);
    SetButton(0, true);
    Step();
    EXPECT_FALSE(form_->IsDragging());
}

// The form stops taking input between the press on its caption and the
// release: the release still ends the drag, without a click.
TEST_F(ControlTest, AReleaseEndsTheDragOfAFormThatStoppedTakingInput)
{
    Recorder formRecorder;
    formRecorder.ListenTo(*form_);
    const SmartPointer<Form> other(new Form());
    other->SetPosition({450, 100});
    hud_->AddForm(other.Get());
    struct Forms
    {
        Form& dragged;
        Form& other;
    };
    const struct
    {
        const char* name;
        void (*takeInput)(Forms&, bool);
    } cases[] = {
        {"hidden", [](Forms& forms, bool on) { forms.dragged.SetVisible(on); }},
        {"disabled", [](Forms& forms, bool on) { forms.dragged.SetEnabled(on); }},
        {"behind another form made modal", [](Forms& forms, bool on) { forms.other.SetModal(!on); }},
    };
    Forms forms{*form_, *other};
    for (const auto& c : cases) {
        MouseTo(150, 340);
        Step(2);
        formRecorder.Take();
        SetButton(0, true);
        Step();
        ASSERT_TRUE(form_->IsDragging()) << c.name;
        c.takeInput(forms, false);
        SetButton(0, false);
        Step();
        EXPECT_EQ(formRecorder.Take(), (std::vector<std::string>{"MouseDown(0)", "MouseUp(0)"})) << c.name;
        MouseTo(350, 240);
        Step();
        EXPECT_FALSE(form_->IsDragging()) << c.name;
        EXPECT_EQ(form_->GetPosition(), (Math::Vector2D{100, 100})) << c.name;
        c.takeInput(forms, true);
        Step(12);
    }
}

// A press at the update right after the release of a click on the caption,
// while the button's record still says "up".
TEST_F(ControlTest, ACaptionPressedRightAfterAClickDragsWhileHeld)
{
    MouseTo(150, 340);
    Step(2);
    for (const bool down : {true, false, true}) {
        SetButton(0, down);
        Step();
    }
    for (const int x : {170, 190}) {
        MouseTo(x, 340);
        Step();
        EXPECT_EQ(form_->GetPosition(), (Math::Vector2D{static_cast<float>(x) - 50, 100})) << x;
    }
}

// Each case leaves the modal form M, taking input, behind another form
// that is active: F, pressed while M was hidden or disabled, or a form
// added over M.
TEST_F(ControlTest, AModalFormTakingInputAgainComesToTheFrontActive)
{
    // M and the added form overlap F from x 300 to 356.
    const SmartPointer<Form> modal(new Form());
    modal->SetPosition({300, 100});
    hud_->AddForm(modal.Get());
    modal->SetModal(true);
    const SmartPointer<Form> added(new Form());
    added->SetPosition({300, 100});
    struct Forms
    {
        Form& modal;
        Form& added;
    };
    const struct
    {
        const char* name;
        void (*putBehind)(Forms&);
    } cases[] = {
        {"shown again",
         [](Forms& forms) {
             forms.modal.SetVisible(false);
             ClickAt(150, 150);
             forms.modal.SetVisible(true);
         }},
        {"enabled again",
         [](Forms& forms) {
             forms.modal.SetEnabled(false);
             ClickAt(150, 150);
             forms.modal.SetEnabled(true);
         }},
        {"another form added", [](Forms& forms) { GUI::HUD::GetInstance()->AddForm(&forms.added); }},
    };
    Forms forms{*modal, *added};
    for (const auto& c : cases) {
        c.putBehind(forms);
        ASSERT_NE(hud_->GetActiveForm(), modal.Get()) << c.name;
        MouseTo(320, 150);
        Step(2);
        EXPECT_EQ(hud_->GetActiveForm(), modal.Get()) << c.name;
        EXPECT_EQ(hud_->GetForm(hud_->GetFormCount() - 1), modal.Get()) << c.name;
        EXPECT_EQ(hud_->GetHoveredControl(), modal.Get()) << c.name;
        ClickAt(150, 150);
        EXPECT_TRUE(modal->IsFlashing()) << c.name;
        Step(20);
    }
}

// Each case leaves the modal dialog D, with OK and Cancel, behind a form E
// that took the focus to its button; D comes back to the front with the
// focus on OK.
TEST_F(ControlTest, AModalDialogComesBackWithItsFocus)
{
    struct Forms
    {
        SmartPointer<Form> d = new Form();
        SmartPointer<GUI::Control> ok = new GUI::Button();
        SmartPointer<GUI::Control> cancel = new GUI::Button();
        SmartPointer<Form> e = new Form();
        SmartPointer<GUI::Control> other = new GUI::Button();
    };
    const struct
    {
        const char* name;
        void (*putBehind)(Forms&);
    } cases[] = {
        {"a form added over it", [](Forms& forms) { GUI::HUD::GetInstance()->AddForm(forms.e.Get()); }},
        {"shown again",
         [](Forms& forms) {
             forms.d->SetVisible(false);
             GUI::HUD::GetInstance()->AddForm(forms.e.Get());
             Step(2);
             forms.d->SetVisible(true);
         }},
        {"enabled again",
         [](Forms& forms) {
             forms.d->SetEnabled(false);
             GUI::HUD::GetInstance()->AddForm(forms.e.Get());
             Step(2);
             forms.d->SetEnabled(true);
         }},
        {"made modal behind the active form",
         [](Forms& forms) {
             forms.d->SetModal(false);
             GUI::HUD::GetInstance()->AddForm(forms.e.Get());
             Step(2);
             forms.d->SetModal(true);
         }},
    };
    Step();
    for (const auto& c : cases) {
        Forms forms;
        forms.d->AddControl(forms.ok.Get());
        forms.cancel->SetTabIndex(1);
        forms.d->AddControl(forms.cancel.Get());
        forms.e->AddControl(forms.other.Get());
        hud_->AddForm(forms.d.Get());
        forms.d->SetModal(true);
        Step();
        ASSERT_TRUE(forms.ok->IsFocused()) << c.name;
        c.putBehind(forms);
        Step(2);
        ASSERT_EQ(hud_->GetActiveForm(), forms.d.Get()) << c.name;
        ExpectOnlyHolderFocusedAndClicked({forms.ok.Get(), forms.cancel.Get(), forms.other.Get()}, forms.ok.Get(),
                                          c.name);
        forms.d->SetModal(false);
        forms.d->Destroy();
        forms.e->Destroy();
        Step(2);
    }
}

TEST_F(ControlTest, AFormShowingOnlyItsControlsQueuesOnlyTheirItems)
{
    const SmartPointer<GUI::Button> button(new GUI::Button());
    form_->AddControl(button.Get());
    for (const bool only : {false, true}) {
        form_->SetShowOnlyControls(only);
        Step();
        Queue().ClearScreenObjects();
        Step();
        // Each control's items lie at its depth and up to 0.1 above it.
        const auto itemsOf = [](const GUI::Control& control) {
            return std::count_if(Queued().begin(), Queued().end(), [&control](const auto& item) {
                return item->GetDepth() >= control.GetDepth() && item->GetDepth() < control.GetDepth() + 0.5f;
            });
        };
        EXPECT_EQ(itemsOf(*form_) > 0, !only) << only;
        EXPECT_EQ(itemsOf(*form_->GetCloseButton()) > 0, !only) << only;
        EXPECT_GT(itemsOf(*button), 0) << only;
    }
}

TEST_F(ControlTest, TheCloseButtonDestroysTheForm)
{
    Recorder formRecorder;
    formRecorder.ListenTo(*form_);
    // The close button's centre.
    MouseTo(344, 344);
    Step(2);
    ASSERT_EQ(hud_->GetHoveredControl(), form_->GetCloseButton());
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step();
    // Destroyed at the end of that update, gone from the forms at the next.
    EXPECT_EQ(hud_->GetFormCount(), 1);
    EXPECT_EQ(std::count(hud_->GetControls().begin(), hud_->GetControls().end(), form_.Get()), 0);
    formRecorder.Take();
    Step();
    EXPECT_EQ(hud_->GetFormCount(), 0);
    EXPECT_TRUE(formRecorder.Take().empty());
}

TEST_F(ControlTest, AModalFormLetsNoOtherFormReactAndFlashes)
{
    const SmartPointer<Form> modal(new Form());
    modal->SetPosition({450, 100});
    hud_->AddForm(modal.Get());
    modal->SetModal(true);
    EXPECT_EQ(hud_->GetModalForm(), modal.Get());
    EXPECT_EQ(hud_->GetActiveForm(), modal.Get());

    const SmartPointer<Form> second(new Form());
    hud_->AddForm(second.Get());
    second->SetModal(true);
    EXPECT_FALSE(modal->IsModal());
    second->SetModal(false);
    EXPECT_EQ(hud_->GetModalForm(), nullptr);
    modal->SetModal(true);
    second->Destroy();
    Step();

    MouseTo(150, 150);
    Step(2);
    recorder_.Take();
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step();
    EXPECT_TRUE(recorder_.Take().empty());
    EXPECT_TRUE(modal->IsFlashing());
    // A press during the flash does not restart it: 0.8 s after the first
    // it is over.
    Step(6);
    SetButton(0, true);
    Step();
    SetButton(0, false);
    Step(10);
    EXPECT_FALSE(modal->IsFlashing());
}

TEST_F(ControlTest, TheModalFlashAlternatesEveryTenthOfASecond)
{
    const SmartPointer<Form> modal(new Form());
    modal->SetPosition({450, 100});
    hud_->AddForm(modal.Get());
    modal->SetModal(true);
    MouseTo(150, 150);
    Step(2);
    const auto caption = [&modal] { return modal->GetCaptionImage()->GetColor().g; };
    const float normal = modal->GetModulationColor().g;
    const float inactive = modal->GetInactiveModulationColor().g;
    ASSERT_NE(normal, inactive);
    EXPECT_EQ(caption(), normal);

    // Frame k after the press on C (k = 1 is the press's own update) shows
    // the inactive colour for k / 2 even: 1, 4 and 5, 8 and 9, ... A second
    // press at frame 6 changes nothing; frame 16, 0.8 s on, ends the flash.
    for (int k = 1; k <= 17; ++k) {
        SetButton(0, k == 1 || k == 6);
        Step();
        const bool flashing = k < 16;
        EXPECT_EQ(modal->IsFlashing(), flashing) << k;
        EXPECT_EQ(caption(), flashing && (k / 2) % 2 == 0 ? inactive : normal) << k;
    }
}

class FormPixels : public ControlTest
{
};

TEST_F(FormPixels, TheActiveFormShowsItsColoursAndTheInactiveOneItsOwn)
{
    Step(2);
    hud_->Draw();
    // The caption bar's middle, and the client area.
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(228, 340), (KelTest::Rgb{2, 106, 254}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(300, 300), (KelTest::Rgb{128, 128, 128}));

    const SmartPointer<Form> other(new Form());
    other->SetPosition({450, 100});
    hud_->AddForm(other.Get());
    Step(2);
    hud_->Draw();
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(228, 340), (KelTest::Rgb{129, 169, 232}));
}

TEST_F(FormPixels, ButtonsShowTheirStates)
{
    std::vector<SmartPointer<GUI::Button>> buttons;
    child_->SetTabStop(false);
    child_->SetVisible(false);
    for (const float x : {20.0f, 120.0f}) {
        buttons.emplace_back(new GUI::Button());
        buttons.back()->SetPosition({x, 100});
        buttons.back()->SetControlSize(75, 25);
        form_->AddControl(buttons.back().Get());
    }
    Step(2);
    hud_->Draw();
    // The centres: global (128 + 37, 208 + 12) and (228 + 37, 208 + 12).
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(165, 220), (KelTest::Rgb{200, 212, 240}));
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(265, 220), (KelTest::Rgb{212, 208, 200}));
    MouseTo(265, 220);
    Step(3);
    hud_->Draw();
    // Left of the cursor, which hangs down and right from the mouse.
    EXPECT_RGB_NEAR(KelTest::ReadPixelRGB(245, 215), (KelTest::Rgb{232, 228, 220}));
}

} // namespace
} // namespace GuiTest
