#pragma once

#include "gui/Control.h"
#include "gui/Form.h"
#include "platform/EngineKeyTable.h"
#include "renderer/TextureRegistry.h"
#include "tests/gui/GuiEnvironment.h"

#include <deque>
#include <string>
#include <vector>

namespace GuiTest {

// Script constructors of the value classes the bindings take and give, and
// P(x, y) for a point.
inline constexpr const char* kScriptPrelude = R"lua(
function CreatePoint() return {className = "Point2D", X = 0, Y = 0} end
function CreateColor() return {className = "Color", R = 0, G = 0, B = 0, A = 0} end
function CreateSize() return {className = "Size", Width = 0, Height = 0} end
function P(x, y) local p = CreatePoint(); p.X = x; p.Y = y; return p end
)lua";

// Logs every event of the controls it listens to: the event's name, and
// for mouse events the button.
class Recorder
{
public:
    void ListenTo(GUI::Control& control)
    {
        control.OnClick.Add(this, &Recorder::Click);
        control.OnDoubleClick.Add(this, &Recorder::DoubleClick);
        control.OnCustomEvent.Add(this, &Recorder::CustomEvent);
        control.OnMouseClick.Add(this, &Recorder::MouseClick);
        control.OnMouseDoubleClick.Add(this, &Recorder::MouseDoubleClick);
        control.OnMouseEnter.Add(this, &Recorder::MouseEnter);
        control.OnMouseHover.Add(this, &Recorder::MouseHover);
        control.OnMouseLeave.Add(this, &Recorder::MouseLeave);
        control.OnMouseMove.Add(this, &Recorder::MouseMove);
        control.OnMouseUp.Add(this, &Recorder::MouseUp);
        control.OnMouseDown.Add(this, &Recorder::MouseDown);
        control.OnCustomMouseEvent.Add(this, &Recorder::CustomMouseEvent);
        control.OnResized.Add(this, &Recorder::Resized);
    }

    // What was logged since the last call, without the hover events
    // unless asked for.
    std::vector<std::string> Take(bool withHover = false)
    {
        std::vector<std::string> taken;
        for (const std::string& entry : log_) {
            if (withHover || entry != "MouseHover")
                taken.push_back(entry);
        }
        log_.clear();
        return taken;
    }

private:
    void Log(const std::string& entry) { log_.push_back(entry); }
    void Mouse(const std::string& name, const GUI::MouseEvent* event)
    {
        Log(name + "(" + std::to_string(event->button) + ")");
    }

    void Click(GUI::Control*) { Log("Click"); }
    void DoubleClick(GUI::Control*) { Log("DoubleClick"); }
    void CustomEvent(GUI::Control*) { Log("CustomEvent"); }
    void MouseClick(GUI::Control*) { Log("MouseClick"); }
    void MouseDoubleClick(GUI::Control*) { Log("MouseDoubleClick"); }
    void MouseEnter(GUI::Control*) { Log("MouseEnter"); }
    void MouseHover(GUI::Control*) { Log("MouseHover"); }
    void MouseLeave(GUI::Control*) { Log("MouseLeave"); }
    void MouseMove(GUI::Control*, GUI::MouseEvent* event) { Mouse("MouseMove", event); }
    void MouseUp(GUI::Control*, GUI::MouseEvent* event) { Mouse("MouseUp", event); }
    void MouseDown(GUI::Control*, GUI::MouseEvent* event) { Mouse("MouseDown", event); }
    void CustomMouseEvent(GUI::Control*, GUI::MouseEvent* event) { Mouse("CustomMouseEvent", event); }
    void Resized(GUI::Control*) { Log("Resized"); }

    std::vector<std::string> log_;
};

// A cursor read from a stream asks for the empty image first; holding that
// texture while a test loads many streams spares making it for each cursor.
inline Core::SmartPointer<Renderer::ITexture> HoldBlankTexture()
{
    return Renderer::TextureRegistry::GetTexture("", true);
}

// A form F at (100, 100), 256 by 256, added to the HUD, holding C: 64 by 64
// at (20, 20) of F's client area, so at (128, 128) on the screen.
class ControlTest : public HudTest
{
protected:
    static constexpr float kDt = 0.05f;

    void SetUp() override
    {
        HudTest::SetUp();
        form_ = new GUI::Form();
        form_->SetPosition({100, 100});
        child_ = new GUI::Control({20, 20}, 64, 64);
        form_->AddControl(child_.Get());
        hud_->AddForm(form_.Get());
        recorder_.ListenTo(*child_);
    }

    static void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            Frame(kDt);
    }

    // Onto (x, y), hovered from the next update on, then the left button
    // down in one frame and up in the next.
    static void ClickAt(int x, int y)
    {
        MouseTo(x, y);
        Step(2);
        SetButton(0, true);
        Step();
        SetButton(0, false);
        Step();
    }

    // Down in one frame, up in the next.
    static void PressKey(int engineKey)
    {
        Source().SetEngineKey(engineKey, true);
        Step();
        Source().SetEngineKey(engineKey, false);
        Step();
    }

    // Of the controls, only holder is focused, as the HUD's focused control,
    // and Enter clicks it and no other (the fixture's child neither).
    void ExpectOnlyHolderFocusedAndClicked(const std::vector<GUI::Control*>& controls, GUI::Control* holder,
                                           const std::string& name)
    {
        // The controls keep their listeners: the recorders live as long as
        // the fixture.
        std::vector<Recorder*> recorders;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            recorders.push_back(&listeners_.emplace_back());
            recorders.back()->ListenTo(*controls[i]);
            EXPECT_EQ(controls[i]->IsFocused(), controls[i] == holder) << name << " " << i;
        }
        EXPECT_EQ(hud_->GetFocusedControl(), holder) << name;
        recorder_.Take();
        PressKey(Input::EngineKey::kEnter);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const std::vector<std::string> clicks =
                controls[i] == holder ? std::vector<std::string>{"Click"} : std::vector<std::string>{};
            EXPECT_EQ(recorders[i]->Take(), clicks) << name << " " << i;
        }
        EXPECT_TRUE(recorder_.Take().empty()) << name;
    }

    Core::SmartPointer<GUI::Form> form_;
    Core::SmartPointer<GUI::Control> child_;
    Recorder recorder_;
    std::deque<Recorder> listeners_;
};

} // namespace GuiTest
