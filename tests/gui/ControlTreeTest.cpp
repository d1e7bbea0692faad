/*
 * Tests of the GUI control tree under the HUD. Each test drives the fixture's mouse, button and
 * key helpers, runs updates with Step, then reads hover, focus, the tab order, modal blocking,
 * depth, the registry of controls and save and load. The ControlTest fixture supplies hud_, the
 * form form_, its child child_ and recorder_, which logs child_'s events; FocusTest adds a Scene
 * that builds forms and buttons for one case and destroys them before the next. Input only takes
 * effect at an update, so every check on hover or focus follows a Step.
 */
#include "core/MemoryFile.h"
#include "gui/Button.h"
#include "platform/EngineKeyTable.h"
#include "tests/gui/ControlFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Core::SmartPointer;
using GUI::Control;

// A bare square control at local (x, y), 32 on a side by default; the caller's smart pointer keeps
// it alive.
SmartPointer<Control> MakeControl(float x, float y, float side = 32)
{
    return new Control({x, y}, side, side);
}

TEST_F(ControlTest, TheLaterOfTwoOverlappingFormsIsHoveredAndAPressRaisesTheRearOne)
{
    // The new form sits at (150, 150) and so overlaps form_ only from there on; (160, 160) lies in
    // both, (110, 110) in form_ alone.
    const SmartPointer<GUI::Form> front = new GUI::Form();
    front->SetPosition({150, 150});
    hud_->AddForm(front.Get());
    MouseTo(160, 160);
    Step(2);
    EXPECT_EQ(hud_->GetHoveredControl(), front.Get());
    EXPECT_EQ(hud_->GetActiveForm(), front.Get());

    MouseTo(110, 110);
    Step(2);
    ASSERT_EQ(hud_->GetHoveredControl(), form_.Get());
    SetButton(0, true);
    Step();
    EXPECT_EQ(hud_->GetActiveForm(), form_.Get());
    Step();
    // Raising puts the pressed form last in the form list, the place drawn and hit first.
    EXPECT_EQ(hud_->GetForm(hud_->GetFormCount() - 1), form_.Get());
    front->SetName("front");
    EXPECT_EQ(hud_->FindFormByName("front"), front.Get());
    // Lookup by name needs the whole name: a prefix finds nothing.
    EXPECT_EQ(hud_->FindFormByName("fron"), nullptr);
}

TEST_F(ControlTest, AHiddenHudCursorStillShowsAHoveredControlsCursor)
{
    hud_->SetCursorVisible(false);
    MouseTo(150, 150);
    Step(3);
    // With the HUD's own cursor hidden, the cursor manager still shows the cursor of the control
    // under the mouse.
    EXPECT_EQ(GUI::GetCursorManager()->GetCursor(), child_->GetCursor());
    MouseTo(700, 500);
    Step(3);
    // At (700, 500) no control is hovered, so no cursor is set.
    EXPECT_EQ(GUI::GetCursorManager()->GetCursor(), nullptr);
}

TEST_F(ControlTest, TabCyclesThroughFocusableChildren)
{
    std::array<SmartPointer<Control>, 2> more = {MakeControl(100, 20), MakeControl(140, 20)};
    for (const auto& control : more)
        form_->AddControl(control.Get());
    // The first update gives the focus to the first entry of the tab list.
    Step();
    EXPECT_TRUE(child_->IsFocused());
    EXPECT_EQ(hud_->GetFocusedControl(), child_.Get());
    // Each new child came in at tab index 0 behind the first: child_,
    // more[1], more[0].
    const std::vector<Control*>& tabs = form_->GetTabList();
    ASSERT_EQ(tabs, (std::vector<Control*>{child_.Get(), more[1].Get(), more[0].Get()}));
    // Each Tab moves one entry on from the current tab and wraps at the end: 0 to 1, 1 to 2, 2 to
    // 0, 0 to 1.
    for (const int expected : {1, 2, 0, 1}) {
        PressKey(Input::EngineKey::kTab);
        EXPECT_EQ(hud_->GetFocusedControl(), tabs[static_cast<std::size_t>(expected)]) << expected;
        EXPECT_EQ(form_->GetCurrentTab(), expected);
    }
    // The current tab is now 1; Tab skips the disabled entry at 2 and wraps to child_ at 0.
    more[0]->SetEnabled(false);
    PressKey(Input::EngineKey::kTab);
    EXPECT_EQ(hud_->GetFocusedControl(), child_.Get());
    // Hiding the focused child hands the focus on.
    child_->SetVisible(false);
    EXPECT_EQ(hud_->GetFocusedControl(), more[1].Get());
}

TEST_F(ControlTest, TabWithOneFocusableChildKeepsItsFocus)
{
    // With child_ the only entry, Tab wraps from 0 back to 0.
    Step();
    PressKey(Input::EngineKey::kTab);
    EXPECT_TRUE(child_->IsFocused());
    EXPECT_EQ(form_->GetCurrentTab(), 0);
    child_->SetVisible(false);
    // Hiding the only entry leaves nothing to move to, and the current tab stays at 0.
    EXPECT_EQ(form_->GetCurrentTab(), 0);
}

TEST_F(ControlTest, TabWithoutFocusableChildrenChangesNothing)
{
    // With no control able to take the focus, Tab leaves the current tab at -1 and the focus where
    // it was.
    child_->SetEnabled(false);
    Step();
    const Control* focused = hud_->GetFocusedControl();
    PressKey(Input::EngineKey::kTab);
    EXPECT_EQ(form_->GetCurrentTab(), -1);
    EXPECT_EQ(hud_->GetFocusedControl(), focused);
    EXPECT_FALSE(child_->IsFocused());
}

TEST_F(ControlTest, TabSkipsDisabledAndHiddenChildren)
{
    // The same tab order is tried with the middle entry disabled and with it hidden.
    for (const bool hide : {false, true}) {
        const SmartPointer<GUI::Form> form = new GUI::Form();
        std::array<SmartPointer<Control>, 3> entries = {MakeControl(0, 0), MakeControl(40, 0), MakeControl(80, 0)};
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Explicit indices 0, 1 and 2 set the tab order to the order of creation.
            entries[i]->SetTabIndex(static_cast<std::int32_t>(i));
            form->AddControl(entries[i].Get());
        }
        if (hide)
            entries[1]->SetVisible(false);
        else
            entries[1]->SetEnabled(false);
        hud_->AddForm(form.Get());
        Step();
        ASSERT_EQ(hud_->GetFocusedControl(), entries[0].Get()) << hide;
        // Tab from entry 0 skips entry 1 to reach 2, then wraps to 0.
        for (const std::size_t expected : {2u, 0u}) {
            PressKey(Input::EngineKey::kTab);
            EXPECT_EQ(hud_->GetFocusedControl(), entries[expected].Get()) << hide;
        }
        // The form is destroyed and an update runs, so the next round starts with only the
        // fixture's form.
        form->Destroy();
        Step();
    }
}

TEST_F(ControlTest, TabIndicesLeftByDepartedEntriesAreNotRead)
{
    std::array<SmartPointer<Control>, 2> more = {MakeControl(100, 20), MakeControl(140, 20)};
    for (const auto& control : more)
        form_->AddControl(control.Get());
    Step();
    // Two Tabs move the current tab from 0 to 2.
    PressKey(Input::EngineKey::kTab);
    PressKey(Input::EngineKey::kTab);
    ASSERT_EQ(form_->GetCurrentTab(), 2);
    for (auto& control : more) {
        control->Destroy();
        // Dropping the test's reference lets the destroyed control be freed.
        control = nullptr;
    }
    Step(2);
    ASSERT_EQ(form_->GetTabList().size(), 1u);
    // The stored current tab of 2 is past the one-entry list; Tab wraps to 0 and does not index
    // past the end.
    PressKey(Input::EngineKey::kTab);
    EXPECT_EQ(form_->GetCurrentTab(), 0);
    EXPECT_EQ(hud_->GetFocusedControl(), child_.Get());
}

TEST_F(ControlTest, EnterClicksTheFocusedControlOnlyWhenAllowed)
{
    Step();
    PressKey(Input::EngineKey::kEnter);
    EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{"Click"}));
    // With enter-clicks off, Enter on the focused control sends no click.
    child_->SetEnterClicks(false);
    PressKey(Input::EngineKey::kEnter);
    EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(ControlTest, HiddenAndDisabledControlsAreNeverHitAndHideNothing)
{
    // Added later, so above the child, and over the same square.
    const SmartPointer<Control> cover = MakeControl(20, 20, 64);
    // The cover lies at local (20, 20), 64 on a side, the same square as child_ (global 128 to
    // 192), so (150, 150) lies in both.
    form_->AddControl(cover.Get());
    MouseTo(150, 150);
    const struct
    {
        const char* name;
        bool visible;
        bool enabled;
        Control* hovered;
    } cases[] = {
        {"hidden", false, true, child_.Get()},
        {"disabled", true, false, child_.Get()},
        {"hidden and disabled", false, false, child_.Get()},
        {"shown and enabled", true, true, cover.Get()},
    };
    // Only a cover that is both shown and enabled takes the hover; otherwise the mouse passes
    // through to child_.
    for (const auto& c : cases) {
        cover->SetVisible(c.visible);
        cover->SetEnabled(c.enabled);
        Step(2);
        EXPECT_EQ(hud_->GetHoveredControl(), c.hovered) << c.name;
    }
}

TEST_F(ControlTest, EnterClicksNothingHiddenOrDisabled)
{
    const struct
    {
        const char* name;
        Control* control;
        // Pointer to the setter to switch off and on again: SetVisible or SetEnabled.
        void (Control::*set)(bool);
    } cases[] = {
        {"hidden form", form_.Get(), &Control::SetVisible},
        {"disabled form", form_.Get(), &Control::SetEnabled},
        {"hidden button", child_.Get(), &Control::SetVisible},
        {"disabled button", child_.Get(), &Control::SetEnabled},
    };
    Step();
    ASSERT_EQ(hud_->GetFocusedControl(), child_.Get());
    // Switching off the form or the button stops Enter; switching it back on lets the click
    // through again.
    for (const auto& c : cases) {
        (c.control->*c.set)(false);
        PressKey(Input::EngineKey::kEnter);
        EXPECT_TRUE(recorder_.Take().empty()) << c.name;
        (c.control->*c.set)(true);
        PressKey(Input::EngineKey::kEnter);
        EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{"Click"})) << c.name;
    }
}

// A dialog D with the buttons OK and Cancel, in that tab order, focused on OK, and a
// form E with one control. Each case moves the focus away from OK while OK
// is disabled; then D and OK are enabled again.
TEST_F(ControlTest, OneControlHoldsTheFocusAfterDisablingAndEnablingTheFocusedOne)
{
    // A fresh dialog for each case; the default member initialisers build new forms and controls
    // each time.
    struct Dialog
    {
        SmartPointer<GUI::Form> d = new GUI::Form();
        SmartPointer<Control> ok = new GUI::Button();
        SmartPointer<Control> cancel = new GUI::Button();
        SmartPointer<GUI::Form> e = new GUI::Form();
        SmartPointer<Control> other = MakeControl(0, 0);
    };
    const struct
    {
        const char* name;
        void (*moveFocus)(Dialog&);
        // The index, among ok, cancel and other, of the control that must end up with the focus.
        std::size_t focused;
    } cases[] = {
        {"OK disabled", [](Dialog& dialog) { dialog.ok->SetEnabled(false); }, 1},
        {"tabbed from OK, disabled as the only focusable control",
         [](Dialog& dialog) {
             // With cancel disabled while OK is disabled too, no control in D can hold the focus;
             // cancel comes back and Tab moves the focus to it.
             dialog.cancel->SetEnabled(false);
             dialog.ok->SetEnabled(false);
             dialog.cancel->SetEnabled(true);
             PressKey(Input::EngineKey::kTab);
         },
         1},
        {"E activated while D is disabled",
         [](Dialog& dialog) {
             // E comes in while D is disabled, so E's only control takes the focus.
             dialog.d->SetEnabled(false);
             GUI::HUD::GetInstance()->AddForm(dialog.e.Get());
             Step();
         },
         2},
    };
    // The fixture's form loses its focus when D comes.
    Step();
    // Each case builds its own dialog, checks it, then destroys both forms and runs two updates so
    // the next case starts from the fixture alone.
    for (const auto& c : cases) {
        Dialog dialog;
        dialog.d->AddControl(dialog.ok.Get());
        dialog.d->AddControl(dialog.cancel.Get());
        dialog.e->AddControl(dialog.other.Get());
        hud_->AddForm(dialog.d.Get());
        Step();
        // Being added last, D takes the focus for its first entry, OK.
        ASSERT_TRUE(dialog.ok->IsFocused()) << c.name;
        c.moveFocus(dialog);
        // Turning D and OK back on must not pull the focus back to OK.
        dialog.d->SetEnabled(true);
        dialog.ok->SetEnabled(true);

        const std::array<Control*, 3> controls = {dialog.ok.Get(), dialog.cancel.Get(), dialog.other.Get()};
        // One recorder for each control, listening only from here on, so they log only the Enter
        // below.
        std::array<Recorder, 3> recorders;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            recorders[i].ListenTo(*controls[i]);
            EXPECT_EQ(controls[i]->IsFocused(), i == c.focused) << c.name << " " << i;
        }
        EXPECT_EQ(hud_->GetFocusedControl(), controls[c.focused]) << c.name;
        PressKey(Input::EngineKey::kEnter);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // Only the focused control logs a Click; the other two log nothing.
            const std::vector<std::string> clicks = i == c.focused ? std::vector<std::string>{"Click"}
                                                                   : std::vector<std::string>{};
            EXPECT_EQ(recorders[i].Take(), clicks) << c.name << " " << i;
        }
        // child_, in the fixture's form, gets no click either.
        EXPECT_TRUE(recorder_.Take().empty()) << c.name;
        dialog.d->Destroy();
        dialog.e->Destroy();
        Step(2);
    }
}

class FocusTest : public ControlTest
{
protected:
    // Forms and controls a case makes; the candidates are those that may
    // hold the focus.
    struct Scene
    {
        // Holds each control made for the case so it stays alive while the case runs.
        std::vector<SmartPointer<Control>> kept;
        std::vector<SmartPointer<GUI::Form>> forms;
        std::vector<Control*> candidates;

        // Makes a form and keeps it so the case can destroy it afterwards.
        GUI::Form& Form()
        {
            forms.push_back(new GUI::Form());
            return *forms.back();
        }
        // Last in the container's tab order.
        Control* Button(Control& container)
        {
            kept.push_back(new GUI::Button());
            Control* button = kept.back().Get();
            // The index is the length of the container's tab list before the add, so the button
            // goes last.
            button->SetTabIndex(static_cast<std::int32_t>(container.GetTabList().size()));
            container.AddControl(button);
            candidates.push_back(button);
            return button;
        }
        // Last in the container's tab order.
        Control& Plain(Control& container)
        {
            // Plain controls are 100 on a side at (100, 0), so they have room to hold a button.
            kept.push_back(MakeControl(100, 0, 100));
            Control& plain = *kept.back();
            plain.SetTabIndex(static_cast<std::int32_t>(container.GetTabList().size()));
            container.AddControl(&plain);
            candidates.push_back(&plain);
            return plain;
        }
    };

    // A form holding a button and a plain control that holds another, the
    // plain one first or last in the form's tab order: the focus goes to
    // the form's first entry, and from a plain control to its button.
    static Control* ButtonAndNestedButton(Scene& scene, bool plainFirst)
    {
        GUI::Form& form = scene.Form();
        if (!plainFirst)
            scene.Button(form);
        Control* nested = scene.Button(scene.Plain(form));
        if (plainFirst)
            scene.Button(form);
        GUI::HUD::GetInstance()->AddForm(&form);
        Step();
        return plainFirst ? nested : scene.candidates[0];
    }

    // A form with four buttons, added and updated, the focus tabbed on to
    // the second; then the change, then Tab.
    static void TabToSecondThen(Scene& scene, void (*change)(Scene&))
    {
        GUI::Form& form = scene.Form();
        for (int i = 0; i < 4; ++i)
            scene.Button(form);
        GUI::HUD::GetInstance()->AddForm(&form);
        Step();
        PressKey(Input::EngineKey::kTab);
        change(scene);
        PressKey(Input::EngineKey::kTab);
    }
};

// Each case leaves one button that should hold the focus.
TEST_F(FocusTest, OneControlHoldsTheFocusAndEnterClicksIt)
{
    const struct
    {
        const char* name;
        Control* (*arrange)(Scene&);
    } cases[] = {
        {"an entry ahead of the focused one destroyed",
         [](Scene& scene) {
             TabToSecondThen(scene, [](Scene& s) {
                 // Destroying the first entry and dropping it from the candidates makes
                 // candidates[1] the third of the original four.
                 s.candidates[0]->Destroy();
                 s.candidates.erase(s.candidates.begin());
                 Step(2);
             });
             // The third of the four.
             return scene.candidates[1];
         }},
        {"an entry ahead of the focused one off the tab order",
         [](Scene& scene) {
             // With the first entry out of the tab order, Tab from the second goes on to the
             // third, candidates[2].
             TabToSecondThen(scene, [](Scene& s) { s.candidates[0]->SetTabStop(false); });
             return scene.candidates[2];
         }},
        // The next Tab starts afresh at the first entry.
        {"the focused entry off the tab order",
         [](Scene& scene) {
             TabToSecondThen(scene, [](Scene& s) { s.candidates[1]->SetTabStop(false); });
             return scene.candidates[0];
         }},
        {"a form's button, then a plain control holding a button",
         [](Scene& scene) { return ButtonAndNestedButton(scene, false); }},
        {"a plain control holding a button, then a form's button",
         [](Scene& scene) { return ButtonAndNestedButton(scene, true); }},
        {"two forms added in one frame",
         [](Scene& scene) {
             GUI::Form& rear = scene.Form();
             GUI::Form& front = scene.Form();
             scene.Button(rear);
             // The front form, added after the rear one, takes the focus for its button.
             Control* holder = scene.Button(front);
             GUI::HUD::GetInstance()->AddForm(&rear);
             GUI::HUD::GetInstance()->AddForm(&front);
             Step();
             return holder;
         }},
    };
    // An update first so the fixture's form has settled before any case adds forms.
    Step();
    for (const auto& c : cases) {
        Scene scene;
        Control* holder = c.arrange(scene);
        // Helper from the fixture, given the candidates, the expected holder and the case name.
        ExpectOnlyHolderFocusedAndClicked(scene.candidates, holder, c.name);
        for (const auto& form : scene.forms)
            form->Destroy();
        // Two updates after the forms are destroyed so that they are gone before the next case.
        Step(2);
    }
}

TEST_F(ControlTest, AHiddenOrDisabledModalFormBlocksNothing)
{
    const SmartPointer<GUI::Form> modal = new GUI::Form();
    // At (450, 100) the modal form lies clear of child_, so a click at (150, 150) hits child_
    // alone.
    modal->SetPosition({450, 100});
    hud_->AddForm(modal.Get());
    modal->SetModal(true);
    // The modal form is first hidden, then disabled; each time it must block nothing and must not
    // flash.
    for (void (Control::*set)(bool) : {&Control::SetVisible, &Control::SetEnabled}) {
        (modal.Get()->*set)(false);
        EXPECT_TRUE(child_->PassesModalTest());
        ClickAt(150, 150);
        EXPECT_EQ(recorder_.Take(), (std::vector<std::string>{"MouseEnter", "MouseDown(0)", "Click", "MouseClick",
                                                              "MouseUp(0)"}));
        EXPECT_FALSE(modal->IsFlashing());
        // Away, and long enough for the next click not to be a double one.
        MouseTo(700, 500);
        // Twelve updates apart keeps the next press from counting as a double click.
        Step(12);
        recorder_.Take();
        (modal.Get()->*set)(true);
        // Visible and enabled again, the modal form blocks child_ once more.
        EXPECT_FALSE(child_->PassesModalTest());
    }
}

TEST_F(ControlTest, APressedControlWithoutTabStopMovesTheFocusToItsIndex)
{
    const SmartPointer<Control> second = MakeControl(100, 20);
    form_->AddControl(second.Get());
    const SmartPointer<Control> loose = MakeControl(180, 20);
    // loose is not a tab stop and gets the tab index 1 after it is added.
    loose->SetTabStop(false);
    form_->AddControl(loose.Get());
    loose->SetTabIndex(1);
    Step();
    ASSERT_EQ(hud_->GetFocusedControl(), child_.Get());
    // The client area starts at global 108 (child_'s local 20 lies at 128), so loose at local 180
    // covers x 288 to 320 and y 128 to 160; the point lies on loose.
    MouseTo(295, 135);
    Step(2);
    SetButton(0, true);
    Step();
    // Pressing loose sends the focus to second, not to loose, which is no tab stop.
    EXPECT_EQ(hud_->GetFocusedControl(), second.Get());
}

TEST_F(ControlTest, SortTabOrderIsStableAndRenumbers)
{
    const SmartPointer<Control> parent = MakeControl(0, 0, 200);
    std::array<SmartPointer<Control>, 3> entries = {MakeControl(0, 0), MakeControl(0, 0), MakeControl(0, 0)};
    for (const auto& entry : entries)
        parent->AddControl(entry.Get());
    // Equal indices 5 and 5 test that sorting is stable; the 2 goes first.
    const std::array<int, 3> indices = {5, 5, 2};
    for (std::size_t i = 0; i < entries.size(); ++i)
        entries[i]->SetTabIndex(indices[i]);
    parent->SortTabOrder();
    // Sorted by index, 2 then 5 then 5, with the two equal ones in their old order.
    EXPECT_EQ(parent->GetTabList(), (std::vector<Control*>{entries[2].Get(), entries[0].Get(), entries[1].Get()}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(parent->GetTabList()[static_cast<std::size_t>(i)]->GetTabIndex(), i);
}

TEST_F(ControlTest, OpacityIsClampedAndChained)
{
    const struct
    {
        float set;
        float stored;
    } clamps[] = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : clamps) {
        child_->SetOpacity(c.set);
        EXPECT_EQ(child_->GetOpacity(), c.stored) << c.set;
    }
    child_->SetOpacity(0.5f);
    form_->SetOpacity(0.5f);
    // Effective opacity multiplies along the parents: 0.5 by the form's 0.5 gives 0.25.
    EXPECT_EQ(child_->GetEffectiveOpacity(), 0.25f);
    form_->SetOpacity(1.0f);
    EXPECT_EQ(child_->GetEffectiveOpacity(), 0.5f);
}

TEST_F(ControlTest, AChildOutsideItsParentIsNeverHovered)
{
    // Local (300, 300) puts the control at global 408 to 440, past the edge of form_'s client
    // area.
    const SmartPointer<Control> outside = MakeControl(300, 300);
    form_->AddControl(outside.Get());
    Step();
    // Fully clipped by its parent, both visible rectangles are empty.
    EXPECT_FALSE(outside->GetVisibleOuterRectangle() != GUI::NRectangle());
    EXPECT_FALSE(outside->GetVisibleClientRectangle() != GUI::NRectangle());
    // (410, 410) lies in the child's own square but outside the parent, and it must not be
    // hovered.
    MouseTo(410, 410);
    Step(2);
    EXPECT_NE(hud_->GetHoveredControl(), outside.Get());
    EXPECT_FALSE(child_->GetOuterRectangle() != GUI::NRectangle(128, 128, 64, 64));
}

TEST_F(ControlTest, AddControlRefusesCyclesAndMovesAChild)
{
    const SmartPointer<Control> grandchild = MakeControl(0, 0);
    child_->AddControl(grandchild.Get());
    // Adding form_ under grandchild, its own descendant, would make a cycle and is refused.
    grandchild->AddControl(form_.Get());
    // Adding child_ to itself is refused.
    child_->AddControl(child_.Get());
    EXPECT_EQ(form_->GetParent(), nullptr);
    EXPECT_EQ(grandchild->GetChildCount(), 0);

    // Adding to a new parent takes the control out of its old one.
    form_->AddControl(grandchild.Get());
    EXPECT_EQ(child_->GetChildCount(), 0);
    EXPECT_EQ(grandchild->GetParent(), form_.Get());
    // The close button, C and the moved grandchild.
    EXPECT_EQ(form_->GetChildCount(), 3);
    // The move keeps the control registered exactly once.
    EXPECT_EQ(std::count(hud_->GetControls().begin(), hud_->GetControls().end(), grandchild.Get()), 1);
    // One depth each.
    Step();
    EXPECT_EQ(hud_->GetDepthCounter(), 4.0f);
}

TEST_F(ControlTest, DestroyingTakesTheSubtreeOutOnce)
{
    const SmartPointer<Control> grandchild = MakeControl(0, 0);
    child_->AddControl(grandchild.Get());
    const int live = Core::Object::GetLiveObjectCount();
    // A second Destroy on the same control must not take it out a second time.
    child_->Destroy();
    child_->Destroy();
    Step();
    // One update takes child_ and its grandchild out of the registry.
    EXPECT_EQ(std::count(hud_->GetControls().begin(), hud_->GetControls().end(), grandchild.Get()), 0);
    EXPECT_EQ(std::count(hud_->GetControls().begin(), hud_->GetControls().end(), child_.Get()), 0);
    Step();
    // The close button stays.
    EXPECT_EQ(form_->GetChildCount(), 1);
    // The test's own pointers still hold both controls, so the count read before the destroy is
    // back.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);
}

TEST_F(ControlTest, AFormAndItsChildDestroyedTogetherInEitherOrder)
{
    // Counted without the drawing items queued by the updates.
    Step();
    Queue().ClearScreenObjects();
    const int live = Core::Object::GetLiveObjectCount();
    // Child destroyed before its form, then after it; either order must end with both gone.
    for (const bool childFirst : {true, false}) {
        const SmartPointer<GUI::Form> form = new GUI::Form();
        form->SetPosition({400, 100});
        const SmartPointer<Control> child = new GUI::Button();
        form->AddControl(child.Get());
        hud_->AddForm(form.Get());
        Step();
        if (childFirst)
            child->Destroy();
        form->Destroy();
        if (!childFirst)
            child->Destroy();
        Step(2);
        EXPECT_EQ(std::count(hud_->GetControls().begin(), hud_->GetControls().end(), form.Get()), 0);
        // Only the fixture's form is left.
        EXPECT_EQ(hud_->GetFormCount(), 1) << childFirst;
    }
    Queue().ClearScreenObjects();
    // The drawing items queued by these updates are cleared again before counting.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);
}

TEST_F(ControlTest, ASaveAfterAChildLeftNamesNoDepartedControl)
{
    // Saved while queued, while waiting in the removed children, and after.
    for (const int steps : {0, 1, 2}) {
        // The fixture's form, reloaded by the previous round.
        GUI::Form* form = hud_->GetForm(0);
        const SmartPointer<Control> temporary = MakeControl(0, 0);
        form->AddControl(temporary.Get());
        temporary->Destroy();
        Step(steps);
        if (steps == 2) {
            EXPECT_EQ(form->GetLastAddedChild(), nullptr);
        }
        Core::MemoryFile file;
        // Saves the HUD to memory, clears it and loads it back from the saved bytes.
        hud_->Save(file);
        const Core::ByteBuffer& bytes = file.GetBuffer();
        hud_->Clear();
        Core::MemoryFile in(bytes.GetData(), bytes.GetSize());
        hud_->Load(in);
        ASSERT_FALSE(in.HasFailed()) << steps;
        // The loaded HUD finishes the destruction.
        Step(2);
        ASSERT_EQ(hud_->GetFormCount(), 1) << steps;
        // The close button and child_, and no trace of the temporary control.
        EXPECT_EQ(hud_->GetForm(0)->GetChildCount(), 2) << steps;
        // The registry holds the form, its close button and child_.
        EXPECT_EQ(hud_->GetControls().size(), 3u) << steps;
    }
}

TEST_F(ControlTest, NoPointerNamesAChildThatLeft)
{
    // The press makes C F's remembered child.
    ClickAt(150, 150);
    ASSERT_EQ(form_->GetRememberedChild(), child_.Get());
    ASSERT_EQ(form_->GetLastAddedChild(), child_.Get());
    const SmartPointer<GUI::Form> other = new GUI::Form();
    hud_->AddForm(other.Get());
    // Moving child_ to another form must clear form_'s remembered and last added child and its tab
    // list.
    other->AddControl(child_.Get());
    EXPECT_EQ(form_->GetRememberedChild(), nullptr);
    EXPECT_EQ(form_->GetLastAddedChild(), nullptr);
    EXPECT_TRUE(form_->GetTabList().empty());

    // A control freed without being destroyed leaves the registry.
    const std::size_t registered = hud_->GetControls().size();
    {
        const SmartPointer<GUI::Form> loose = new GUI::Form();
        loose->AddControl(MakeControl(0, 0).Get());
        // Two more entries in the registry while the loose form and its control are alive.
        EXPECT_EQ(hud_->GetControls().size(), registered + 2);
    }
    // Once the block ends and the loose form is freed without Destroy, its entries are gone.
    EXPECT_EQ(hud_->GetControls().size(), registered);
    MouseTo(10, 10);
    // An update with the mouse moved runs over the registry after the free.
    Step(2);
}

TEST_F(ControlTest, ANegativeTabIndexNeverReachesOutsideTheTabList)
{
    const SmartPointer<Control> second = MakeControl(100, 20);
    form_->AddControl(second.Get());
    Step();
    // A negative index on the focused child; the press below and then Tab must use it without
    // reading outside the tab list.
    child_->SetTabIndex(-5);
    MouseTo(150, 150);
    Step(2);
    SetButton(0, true);
    Step();
    SetButton(0, false);
    PressKey(Input::EngineKey::kTab);
    EXPECT_NE(hud_->GetFocusedControl(), nullptr);
}

TEST_F(ControlTest, AControlTwoLevelsInsideTheModalFormFailsTheModalTest)
{
    const SmartPointer<Control> grandchild = MakeControl(0, 0);
    child_->AddControl(grandchild.Get());
    form_->SetModal(true);
    // The modal form and its direct child pass the modal test; a control one level further down
    // fails it.
    EXPECT_TRUE(form_->PassesModalTest());
    EXPECT_TRUE(child_->PassesModalTest());
    EXPECT_FALSE(grandchild->PassesModalTest());
}

TEST_F(ControlTest, ControlsAddedByAHandlerUpdateFromTheNextFrame)
{
    struct Adder
    {
        GUI::HUD* hud;
        Control* parent;
        SmartPointer<GUI::Form> form{new GUI::Form()};
        SmartPointer<Control> control{MakeControl(0, 0)};
        // Takes the control the event passes, unused; it adds a form and a control during the
        // mouse-enter handler.
        void Add(Control*)
        {
            hud->AddForm(form.Get());
            parent->AddControl(control.Get());
        }
    } adder{hud_.get(), form_.Get()};
    child_->OnMouseEnter.Add(&adder, &Adder::Add);
    MouseTo(150, 150);
    Step(2);
    // Added during a frame, they get no depth in that same frame.
    EXPECT_EQ(adder.form->GetDepth(), 0.0f);
    EXPECT_EQ(adder.control->GetDepth(), 0.0f);
    Step();
    // The next update gives both a depth above 0.
    EXPECT_GT(adder.form->GetDepth(), 0.0f);
    EXPECT_GT(adder.control->GetDepth(), 0.0f);
}

} // namespace
} // namespace GuiTest
