#include "core/ScriptBinding.h"
#include "gui/Button.h"
#include "gui/Form.h"
#include "gui/RadioButton.h"
#include "tests/gui/ControlFixtures.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <string>

namespace GuiTest {
namespace {

using Core::SmartPointer;

constexpr const char* kPrelude = R"(
function CreatePoint() return {className = "Point2D", X = 0, Y = 0} end
function CreateColor() return {className = "Color", R = 0, G = 0, B = 0, A = 0} end
function CreateSize() return {className = "Size", Width = 0, Height = 0} end
function P(x, y) local p = CreatePoint(); p.X = x; p.Y = y; return p end
)";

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
        EXPECT_TRUE(Core::Script::AuditTable(t.table).empty()) << t.table.className;
        EXPECT_EQ(t.table.methods.size(), t.rows) << t.table.className;
    }
    EXPECT_STREQ(GUI::Form::GetScriptTable().methods[0].name, "Close");
    EXPECT_STREQ(GUI::Button::GetScriptTable().methods[0].name, "SetModulationColor");
    EXPECT_STREQ(GUI::RadioButton::GetScriptTable().methods[6].name, "SetChecked");
}

class ScriptTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_EQ(lua_.Run(kPrelude), "");
        Global("hud", *hud_);
        Global("form", *form_);
        Global("c", *child_);
    }

    void Global(const char* name, Core::Base& object)
    {
        object.PushToScript(lua_.Get());
        lua_setglobal(lua_.Get(), name);
    }
    void Script(const char* code) { EXPECT_EQ(lua_.Run(code), "") << code; }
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
    Script("c:SetPosition(5, 6); c:SetPositionX(7)");
    EXPECT_EQ(child_->GetPosition(), (Math::Vector2D{7, 6}));
    Check("c:GetPosition().X == 7 and c:GetPositionY() == 6");
    Script("c:SetWidth(50); c:SetHeight(20)");
    Check("c:GetWidth() == 50 and c:GetControlSize().Height == 20");
    Script("local s = CreateSize(); s.Width = 11; s.Height = 12; c:SetControlSize(s)");
    Check("c:GetWidth() == 11");
    Script("c:SetControlSize(5)");
    Check("c:GetWidth() == 0 and c:GetHeight() == 0");
    Script("c:SetText('hello'); c:SetName('kid'); c:SetTabIndex(-5)");
    Check("c:GetText() == 'hello' and c:GetName() == 'kid'");
    Script("c:SetText(); c:SetName(); c:SetOpacity(); c:SetVisible(); c:SetPosition()");
    Check("c:GetText() == 'hello' and c:GetVisible()");
    Script("form:SetOpacity(0.5); c:SetOpacity(0.5)");
    Check("c:GetOpacity() == 0.25");
    Script("local color = CreateColor(); color.R = 1; color.G = 0.5; c:SetModulationColor(color)");
    Check("c:GetModulationColor().G == 0.5");
    Check("form:GetControl('1'):GetName() == 'kid'");
    Check("form:GetControl('kid'):GetName() == 'kid'");
    Check("form:GetControl(2) == nil and form:GetControl(-1) == nil");
    Script("form:SetName('F')");
    Check("c:GetParent():GetControlsCount() == 2 and c:GetParent():GetName() == 'F'");
    Check("select('#', form:GetParent()) == 0");
}

TEST_F(ScriptTest, UserDataIsHeldWhileSet)
{
    const int live = Core::Object::GetLiveObjectCount();
    {
        SmartPointer<GUI::Control> held(new GUI::Control());
        held->SetName("held");
        Global("held", *held);
        Script("c:SetUserData(held)");
    }
    Check("c:GetUserData():GetName() == 'held'");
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
    for (const Core::Script::MethodRow& row : GUI::Control::GetScriptTable().methods) {
        const std::string check = std::string("button.") + row.name + " ~= nil";
        Check(check.c_str());
    }
    Check("form.UpdatePosition == nil and form.Close ~= nil");
    Script("button:SetPosition(10, 20); button:SetVisible(false)");
    EXPECT_FALSE(button->GetSkinImage()->IsVisible());
    Script("radio:SetPosition(5); radio:SetChecked(true)");
    EXPECT_EQ(radio->GetPosition(), (Math::Vector2D{0, 0}));
    Check("radio:GetChecked() and radio:GetSkin() == ''");
    Script("form:AddControl(button); form:SetCaptionHeight(10)");
    EXPECT_EQ(button->GetParent(), form_.Get());
    Check("form:GetCaptionHeight() == 10 and form:GetModal() == false");
}

TEST_F(ScriptTest, HudRowsFindFormsAndShowTheCursor)
{
    const SmartPointer<GUI::Form> named(new GUI::Form());
    named->SetName("second");
    Global("named", *named);
    Script("hud:AddForm(named); hud:AddForm()");
    EXPECT_EQ(hud_->GetFormCount(), 2);
    Script("form:SetName('F')");
    Check("hud:GetForm(0):GetName() == 'F' and hud:GetForm('1'):GetName() == 'second'");
    Check("hud:GetForm('second'):GetName() == 'second'");
    Check("hud:GetForm(2) == nil and hud:GetForm(-1) == nil and hud:GetForm('none') == nil");
    Script("hud:ShowCursor(false)");
    Check("hud:IsCursorVisible() == false and hud:IsLoading() == false");
}

TEST_F(ScriptTest, RectanglesAreScriptOwnedValues)
{
    Step();
    Check("c:GetRectangle():GetLeft() == 128 and c:GetClientRectangle():GetWidth() == 64");
    Script("r = c:GetRectangle(); r:SetLeft(0); r:SetBottom(0); r:SetWidth(10); r:SetHeight(10)");
    Script("other = c:GetRectangle(); other:SetPosition(P(9.5, 0)); other:SetWidth(10); other:SetHeight(10)");
    Check("r:Intersect(r, other):GetWidth() == 0.5 and not r:Intersect(r, other):IsValid()");
    Check("r:IsInside(10, 10) and not r:IsInside(10.01, 5)");
    Check("select('#', r:IsInside(1)) == 0");
    Script("r:Translate(1, 2); r:SetSize(5)");
    Check("r:GetLeft() == 1 and r:GetTop() == 2 and r:GetSize().Width == 0");
    Script("r:LuaZeroize()");
    Check("r:GetRight() == 0");
    Script("r = nil; other = nil; collectgarbage()");
    // The child is untouched by its copies.
    EXPECT_FALSE(child_->GetOuterRectangle() != GUI::NRectangle(128, 128, 64, 64));
}

} // namespace
} // namespace GuiTest
