/*
 * Tests the script binding tables of the HUD, controls, forms, rectangles and button types, and
 * drives them from Lua. The first two tests check each table's audit, row count and exact name
 * order, where a derived table lists its own rows followed by the control rows it does not
 * override. ScriptTest runs the prelude, publishes the HUD, form and child control as Lua globals,
 * and then runs snippets through Script and Check, which fail the test on any Lua error message.
 * The remaining tests cover argument handling, the lifetime of user data, button skin images,
 * setters called with no arguments, and rectangles handed to scripts as copies.
 */
#include "core/MemoryFile.h"
#include "core/ScriptBinding.h"
#include "gui/Button.h"
#include "gui/Form.h"
#include "gui/RadioButton.h"
#include "tests/gui/ControlFixtures.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using Core::SmartPointer;


TEST(GuiScriptTables, AreSoundAndHaveTheirRowCounts)
{
    const struct
    {
        const Core::Script::BindingTable& table;
        std::size_t rows;
    } tables[] = {
        {GUI::HUD::GetScriptTable(), 5},          {GUI::Control::GetScriptTable(), 45},
        {GUI::Form::GetScriptTable(), 63},        {GUI::NRectangle::GetScriptTable(), 19},
        {GUI::Button::GetScriptTable(), 45},      {GUI::RadioButton::GetScriptTable(), 47},
    };
    for (const auto& t : tables) {
        // AuditTable returns the problems it finds in a table, and an empty list is the pass.
        EXPECT_TRUE(Core::Script::AuditTable(t.table).empty()) << t.table.className;
        // The counts follow from the derivations below; for example, the form's 22 own rows plus
        // 45 control rows less the 4 it overrides give 63.
        EXPECT_EQ(t.table.methods.size(), t.rows) << t.table.className;
    }
    EXPECT_STREQ(GUI::Form::GetScriptTable().methods[0].name, "Close");
    EXPECT_STREQ(GUI::Button::GetScriptTable().methods[0].name, "SetModulationColor");
    EXPECT_STREQ(GUI::RadioButton::GetScriptTable().methods[6].name, "SetChecked");
}

// The names of a table, in row order.
std::vector<std::string> Names(const Core::Script::BindingTable& table)
{
    std::vector<std::string> names;
    for (const Core::Script::MethodRow& row : table.methods)
        names.emplace_back(row.name);
    return names;
}

TEST(GuiScriptTables, ListTheirNamesInOrder)
{
    const std::vector<std::string> control = {
        "SetPosition", "SetPositionX", "SetPositionY", "GetPosition", "GetPositionX", "GetPositionY",
        "SetWidth", "GetWidth", "SetHeight", "GetHeight", "SetControlSize", "GetControlSize", "SetSkin", "GetSkin",
        "SetText", "GetText", "SetVisible", "GetVisible", "SetFont", "GetFont", "SetModulationColor",
        "GetModulationColor", "SetTextModulationColor", "GetTextModulationColor", "SetOpacity", "GetOpacity",
        "SetEnabled", "GetEnabled", "SetName", "GetName", "SetTabStop", "GetTabStop", "SetTabIndex", "GetTabIndex",
        "Destroy", "GetRectangle", "GetClientRectangle", "GetFocused", "SetUserData", "GetUserData", "AddControl",
        "GetControl", "GetParent", "GetControlsCount", "UpdatePosition"};
    // A derived table: its own names, then the control's without those
    // named, in the control's order.
    const auto derived = [&control](std::vector<std::string> own, const std::set<std::string>& without) {
        // own already holds the type's rows; control rows named in without are skipped whether or
        // not own lists them.
        for (const std::string& name : control) {
            if (!without.contains(name))
                own.push_back(name);
        }
        return own;
    };
    // The form drops UpdatePosition without a row of its own, so scripts find no such method on a
    // form.
    const struct
    {
        const Core::Script::BindingTable& table;
        std::vector<std::string> names;
    } tables[] = {
        {GUI::HUD::GetScriptTable(), {"ShowCursor", "IsCursorVisible", "AddForm", "GetForm", "IsLoading"}},
        {GUI::Control::GetScriptTable(), control},
        {GUI::Form::GetScriptTable(),
         derived({"Close", "SetPosition", "SetOpacity", "SetVisible", "SetModal", "GetModal", "SetShowOnlyControls",
                  "GetShowOnlyControls", "SetPicture", "GetPicture", "SetInactiveModulationColor",
                  "GetInactiveModulationColor", "SetCloseButtonVisible", "GetCloseButtonVisible", "SetCaptionHeight",
                  "GetCaptionHeight", "SetBottomBorderHeight", "GetBottomBorderHeight", "SetLeftBorderWidth",
                  "GetLeftBorderWidth", "SetRightBorderWidth", "GetRightBorderWidth"},
                 {"SetPosition", "SetOpacity", "SetVisible", "UpdatePosition"})},
        {GUI::NRectangle::GetScriptTable(),
         {"LuaZeroize", "SetPosition", "GetPosition", "SetSize", "GetSize", "SetLeft", "GetLeft", "SetBottom",
          "GetBottom", "SetWidth", "GetWidth", "SetHeight", "GetHeight", "GetRight", "GetTop", "IsInside", "IsValid",
          "Translate", "Intersect"}},
        // The button's five, then the control's with "UpdatePosition" first.
        {GUI::Button::GetScriptTable(),
         derived({"SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled", "UpdatePosition"},
                 {"SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled", "UpdatePosition"})},
        {GUI::RadioButton::GetScriptTable(),
         derived({"UpdatePosition", "SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled",
                  "SetChecked", "GetChecked"},
                 {"UpdatePosition", "SetModulationColor", "SetPosition", "SetOpacity", "SetVisible", "SetEnabled"})},
    };
    for (const auto& t : tables)
        EXPECT_EQ(Names(t.table), t.names) << t.table.className;
}

class ScriptTest : public ControlTest
{
protected:
    // The prelude runs first; a failing ASSERT here stops the test before any global is set.
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_EQ(lua_.Run(kScriptPrelude), "");
        Global("hud", *hud_);
        Global("form", *form_);
        Global("c", *child_);
    }

    // Pushes the object's script value and binds it to name; lua_setglobal pops the pushed value.
    void Global(const char* name, Core::Base& object)
    {
        object.PushToScript(lua_.Get());
        lua_setglobal(lua_.Get(), name);
    }
    void Script(const char* code) { EXPECT_EQ(lua_.Run(code), "") << code; }
    // Wrapping the condition in assert turns a false result into a non-empty error message.
    void Check(const char* condition)
    {
        const std::string code = std::string("assert(") + condition + ")";
        EXPECT_EQ(lua_.Run(code.c_str()), "") << condition;
    }

    KelTest::LuaTestState lua_;
};

TEST_F(ScriptTest, ControlRowsReadAndWriteTheControl)
{
    Script("c:SetPosition(P(30, 40))");
    EXPECT_EQ(child_->GetPosition(), (Math::Vector2D{30, 40}));
    // Two numbers also set the position; SetPositionX then changes only x, leaving (7, 6).
    Script("c:SetPosition(5, 6); c:SetPositionX(7)");
    EXPECT_EQ(child_->GetPosition(), (Math::Vector2D{7, 6}));
    Check("c:GetPosition().X == 7 and c:GetPositionY() == 6");
    Script("c:SetWidth(50); c:SetHeight(20)");
    Check("c:GetWidth() == 50 and c:GetControlSize().Height == 20");
    Script("local s = CreateSize(); s.Width = 11; s.Height = 12; c:SetControlSize(s)");
    Check("c:GetWidth() == 11");
    // An argument that is not a size table resets the control to 0 by 0 instead of being ignored.
    Script("c:SetControlSize(5)");
    Check("c:GetWidth() == 0 and c:GetHeight() == 0");
    Script("c:SetText('hello'); c:SetName('kid'); c:SetTabIndex(-5)");
    Check("c:GetText() == 'hello' and c:GetName() == 'kid'");
    // Setters called without arguments keep the text, name, visibility and position.
    Script("c:SetText(); c:SetName(); c:SetOpacity(); c:SetVisible(); c:SetPosition()");
    Check("c:GetText() == 'hello' and c:GetVisible()");
    // Opacity multiplies down from the parent: 0.5 × 0.5 = 0.25.
    Script("form:SetOpacity(0.5); c:SetOpacity(0.5)");
    Check("c:GetOpacity() == 0.25");
    Script("local color = CreateColor(); color.R = 1; color.G = 0.5; c:SetModulationColor(color)");
    Check("c:GetModulationColor().G == 0.5");
    // GetControl accepts a numeric string as an index or a control name, and numbers out of range
    // return nil.
    Check("form:GetControl('1'):GetName() == 'kid'");
    Check("form:GetControl('kid'):GetName() == 'kid'");
    Check("form:GetControl(2) == nil and form:GetControl(-1) == nil");
    Script("form:SetName('F')");
    Check("c:GetParent():GetControlsCount() == 2 and c:GetParent():GetName() == 'F'");
    // A form with no parent returns no value at all, not nil.
    Check("select('#', form:GetParent()) == 0");
}

TEST_F(ScriptTest, UserDataIsHeldWhileSet)
{
    // The live object count taken here must match at the end, so the control releases its user
    // data once it is cleared.
    const int live = Core::Object::GetLiveObjectCount();
    {
        SmartPointer<GUI::Control> held(new GUI::Control());
        held->SetName("held");
        Global("held", *held);
        Script("c:SetUserData(held)");
    }
    Check("c:GetUserData():GetName() == 'held'");
    // A non-object argument leaves the held user data in place.
    Script("c:SetUserData(42)");
    Check("c:GetUserData():GetName() == 'held'");
    child_->SetUserData(nullptr);
    Check("select('#', c:GetUserData()) == 0");
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), live);
}

TEST_F(ScriptTest, DerivedTablesAnswerTheControlsNames)
{
    const SmartPointer<GUI::Button> button(new GUI::Button());
    const SmartPointer<GUI::RadioButton> radio(new GUI::RadioButton());
    Global("button", *button);
    Global("radio", *radio);
    // Every control row must be reachable through the button's table.
    for (const Core::Script::MethodRow& row : GUI::Control::GetScriptTable().methods) {
        const std::string check = std::string("button.") + row.name + " ~= nil";
        Check(check.c_str());
    }
    Check("form.UpdatePosition == nil and form.Close ~= nil");
    Script("button:SetPosition(10, 20); button:SetVisible(false)");
    EXPECT_FALSE(button->GetSkinImage()->IsVisible());
    // A single number is no position for a radio button, which keeps (0, 0); its skin name starts
    // empty.
    Script("radio:SetPosition(5); radio:SetChecked(true)");
    EXPECT_EQ(radio->GetPosition(), (Math::Vector2D{0, 0}));
    Check("radio:GetChecked() and radio:GetSkin() == ''");
    Script("form:AddControl(button); form:SetCaptionHeight(10)");
    EXPECT_EQ(button->GetParent(), form_.Get());
    Check("form:GetCaptionHeight() == 10 and form:GetModal() == false");
}

TEST_F(ScriptTest, OwnRowsOfButtonsReachTheirSkinImages)
{
    const SmartPointer<GUI::Button> button(new GUI::Button());
    const SmartPointer<GUI::RadioButton> radio(new GUI::RadioButton());
    const struct
    {
        const char* name;
        GUI::SkinnedControl& control;
        // The frame a disabled one shows, and where (30, 40) places it: a
        // radio button has no (x, y) form and takes (0, 0).
        std::int32_t disabledFrame;
        Math::Vector2D placed;
    } cases[] = {{"button", *button, 4, {138, 148}}, {"radio", *radio, 2, {108, 108}}};
    // Both skin positions sit 108 units from the control's position on each axis: (10, 20) gives
    // (118, 128), (30, 40) gives (138, 148), and the radio button's (0, 0) gives (108, 108).
    for (const auto& c : cases) {
        form_->AddControl(&c.control);
        Global(c.name, c.control);
        const std::string self = c.name;
        Script((self + ":SetModulationColor({R = 1, G = 0.25, B = 1, A = 1})").c_str());
        Script((self + ":SetOpacity(0.5); " + self + ":SetEnabled(false)").c_str());
        Script((self + ":SetPosition(P(10, 20))").c_str());
        const GUI::GuiImage& skin = *c.control.GetSkinImage();
        EXPECT_EQ(skin.GetPosition(), (Math::Vector2D{118, 128})) << c.name;
        Script((self + ":SetPosition(30, 40)").c_str());
        EXPECT_EQ(skin.GetPosition(), c.placed) << c.name;
        EXPECT_EQ(skin.GetColor().g, 0.25f) << c.name;
        EXPECT_EQ(skin.GetOpacity(), 0.5f) << c.name;
        Script((self + ":SetVisible(false)").c_str());
        EXPECT_FALSE(skin.IsVisible()) << c.name;
        Script((self + ":SetVisible(true)").c_str());
        // The step runs the update that selects the disabled frame checked next.
        Step();
        EXPECT_EQ(skin.GetFrame(), c.disabledFrame) << c.name;
    }
}

TEST_F(ScriptTest, SettersWithoutArgumentsChangeNothing)
{
    const SmartPointer<GUI::Button> button(new GUI::Button());
    const SmartPointer<GUI::RadioButton> radio(new GUI::RadioButton());
    form_->AddControl(button.Get());
    form_->AddControl(radio.Get());
    Global("button", *button);
    Global("radio", *radio);
    Step();
    // Snapshots the HUD's full saved stream; equal bytes before and after mean no bare setter
    // changed stored state.
    const auto saved = [this] {
        Core::MemoryFile file;
        hud_->Save(file);
        const Core::ByteBuffer& bytes = file.GetBuffer();
        return std::vector<std::uint8_t>(bytes.GetData(), bytes.GetData() + bytes.GetSize());
    };
    const std::vector<std::uint8_t> before = saved();
    const struct
    {
        const char* name;
        const Core::Script::BindingTable& table;
    } objects[] = {{"hud", GUI::HUD::GetScriptTable()},         {"form", GUI::Form::GetScriptTable()},
                   {"c", GUI::Control::GetScriptTable()},       {"button", GUI::Button::GetScriptTable()},
                   {"radio", GUI::RadioButton::GetScriptTable()}, {"r", GUI::NRectangle::GetScriptTable()}};
    // Besides the rows named Set, these rows also store their argument, so they are called bare
    // too.
    const std::set<std::string> storing = {"AddControl", "AddForm", "ShowCursor", "Translate"};
    int calls = 0;
    Script("r = c:GetRectangle()");
    for (const auto& object : objects) {
        for (const Core::Script::MethodRow& row : object.table.methods) {
            const std::string name = row.name;
            if (name.starts_with("Set") || storing.contains(name)) {
                Script((std::string(object.name) + ":" + name + "()").c_str());
                ++calls;
            }
        }
    }
    // More than 90 calls shows that the loop reached the tables' rows rather than passing with
    // none.
    EXPECT_GT(calls, 90);
    EXPECT_EQ(saved(), before);
    // The rectangle r, a copy taken before the loop, keeps the child's 128, 128, 64 by 64 after
    // its own setters ran bare.
    Check("r:GetLeft() == 128 and r:GetBottom() == 128 and r:GetWidth() == 64 and r:GetHeight() == 64");
}

TEST_F(ScriptTest, HudRowsFindFormsAndShowTheCursor)
{
    const SmartPointer<GUI::Form> named(new GUI::Form());
    named->SetName("second");
    Global("named", *named);
    // AddForm without an argument adds nothing, so the fixture's form and named make 2.
    Script("hud:AddForm(named); hud:AddForm()");
    EXPECT_EQ(hud_->GetFormCount(), 2);
    Script("form:SetName('F')");
    // GetForm takes an index, a numeric string or a name, and an index out of range or an unknown
    // name gives nil.
    Check("hud:GetForm(0):GetName() == 'F' and hud:GetForm('1'):GetName() == 'second'");
    Check("hud:GetForm('second'):GetName() == 'second'");
    Check("hud:GetForm(2) == nil and hud:GetForm(-1) == nil and hud:GetForm('none') == nil");
    Script("hud:ShowCursor(false)");
    Check("hud:IsCursorVisible() == false and hud:IsLoading() == false");
}

TEST_F(ScriptTest, RectanglesAreScriptOwnedValues)
{
    // After the step the child sits at (128, 128) with a 64 by 64 size.
    Step();
    Check("c:GetRectangle():GetLeft() == 128 and c:GetClientRectangle():GetWidth() == 64");
    Script("r = c:GetRectangle(); r:SetLeft(0); r:SetBottom(0); r:SetWidth(10); r:SetHeight(10)");
    // other starts at 9.5, so its overlap with r is 0.5 wide and invalid.
    Script("other = c:GetRectangle(); other:SetPosition(P(9.5, 0)); other:SetWidth(10); other:SetHeight(10)");
    Check("r:Intersect(r, other):GetWidth() == 0.5 and not r:Intersect(r, other):IsValid()");
    Check("r:IsInside(10, 10) and not r:IsInside(10.01, 5)");
    // IsInside with only one coordinate returns nothing.
    Check("select('#', r:IsInside(1)) == 0");
    // Translating (0, 0) by (1, 2) and then passing the bad size 5 gives 0 by 0, so the top equals
    // the bottom, 2.
    Script("r:Translate(1, 2); r:SetSize(5)");
    Check("r:GetLeft() == 1 and r:GetTop() == 2 and r:GetSize().Width == 0");
    Script("r:LuaZeroize()");
    Check("r:GetRight() == 0");
    // A new value each time, which the collector takes once let go.
    Script("weak = setmetatable({}, {__mode = 'v'}); weak[1] = r:Intersect(r, other); weak[1]:SetLeft(50)");
    Check("r:GetLeft() == 0 and other:GetLeft() == 9.5 and weak[1] ~= r:Intersect(r, other)");
    // Two collections let the weak table lose the intersection copy once nothing else refers to
    // it.
    Script("collectgarbage(); collectgarbage()");
    Check("weak[1] == nil");
    Script("r = nil; other = nil; collectgarbage()");
    // The child is untouched by its copies.
    EXPECT_FALSE(child_->GetOuterRectangle() != GUI::NRectangle(128, 128, 64, 64));
}

} // namespace
} // namespace GuiTest
