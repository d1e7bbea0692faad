#pragma once

#include "core/Base.h"
#include "core/SmartPointer.h"
#include "gui/Control.h"
#include "gui/Cursor.h"
#include "gui/CursorManager.h"
#include "gui/Form.h"
#include "gui/Graphics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Core {
class File;
}

namespace GUI {

// The root of the GUI toolkit, once per game: the top-level forms, the
// registry of live controls, the remembered controls, the cursor manager
// with the default cursor, and the drawing state. The game updates it every
// frame after the mouse and keyboard, draws it last, clears it when a level
// is torn down, and writes it into saved games. Not reference counted: the
// game deletes it. Main thread only.
class HUD : public Core::Base
{
public:
    // Publishes itself, its drawing state and its cursor manager, and hides
    // the system pointer.
    HUD();
    // Leaves no published pointer to itself or its parts behind.
    ~HUD() override;
    HUD(const HUD&) = delete;
    HUD& operator=(const HUD&) = delete;

    // The HUD, or null while none exists.
    static HUD* GetInstance();
    // As "HUD", borrowed: the game owns the HUD.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // One GUI frame: the system pointer shows only while the mouse is
    // outside the window; closed forms leave; the forms update (raising
    // their events and queueing their items) and their rectangles follow;
    // the current cursor is queued; the hovered control is found and the
    // cursor for the next frame chosen; the pressed control follows the
    // buttons; queued destructions run.
    void Update(float dt);
    // The current render queue draws its screen-object list.
    void Draw();
    // Forgets every form and control, hides the system pointer and empties
    // the render queue's screen-object list.
    void Clear();

    // Shown while set (1 after construction).
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool IsCursorVisible() const { return cursorVisible_; }
    // Set while Load runs.
    bool IsLoading() const { return loading_; }

    // The next depth of the frame's control order.
    float NextDepth() { return depthCounter_ += 1.0f; }
    float GetDepthCounter() const { return depthCounter_; }

    // Appended to the forms and the registry, told it was added, then
    // activated. Nothing for none, a form with a parent or a listed form.
    void AddForm(Form* form);
    // The form leaves the registry and the remembered pointers now and the
    // forms at the next update.
    void CloseForm(Control* form);
    // Destroyed at the end of the next update (held until then).
    void QueueDestroy(Control* control);
    // Once in the registry.
    void RegisterControl(Control* control);
    void UnregisterControl(Control* control);
    // Clears every remembered pointer to the control.
    void ForgetControl(Control* control);
    Form* FindFormByName(const std::string& name) const;
    // The front, active and modal form at once. A form that was not the
    // active one takes the focus from it and gives it back to its own
    // current, or first focusable, control.
    void SetModalForm(Control* form);
    // The modal form flashes when it is the active form and does not yet.
    void FlashModalForm();
    // The topmost enabled, visible control under the mouse, or none.
    Control* HitTest() const;
    // The enabled, visible top-level control of the greatest depth.
    Control* GetTopmostTopLevelControl() const;

    int GetFormCount() const { return static_cast<int>(forms_.size()); }
    // index below GetFormCount; 0 is the bottom form.
    Form* GetForm(int index) const { return forms_.at(static_cast<std::size_t>(index)).Get(); }
    const std::vector<Control*>& GetControls() const { return controls_; }

    Control* GetActiveForm() const { return activeForm_; }
    void SetActiveForm(Control* form) { activeForm_ = form; }
    Control* GetSelectedControl() const { return selectedControl_; }
    void SetSelectedControl(Control* control) { selectedControl_ = control; }
    Control* GetFocusedControl() const { return focusedControl_; }
    void SetFocusedControl(Control* control) { focusedControl_ = control; }
    Control* GetPressedControl() const { return pressedControl_; }
    Control* GetHoveredControl() const { return hoveredControl_; }
    Control* GetFrontForm() const { return frontForm_; }
    void SetFrontForm(Control* form) { frontForm_ = form; }
    Control* GetModalForm() const { return modalForm_; }

    Graphics* GetGraphics() const { return graphics_.get(); }
    CursorManager* GetCursorManager() const { return cursorManager_.Get(); }
    Cursor* GetDefaultCursor() const { return defaultCursor_.Get(); }

    // The whole state: the four lists, the default cursor, the seven
    // control references, the two flags, the depth counter, the drawing
    // state, the current cursor and the mouse position.
    void Save(Core::File& file);
    // Reads what Save wrote and moves the mouse to the stored position. The
    // stored controls must form a forest under the forms, every other
    // reference naming one of its controls, and every number but the mouse
    // position finite. Anything else fails the stream
    // (HasFailed) and leaves the HUD cleared, never half loaded.
    void Load(Core::File& file);

private:
    static constexpr int kControlPointers = 7;

    // The seven control pointers, in their stored order.
    std::array<Control**, kControlPointers> ControlPointers();
    // Shows or hides the system pointer, remembering which.
    void ShowSystemCursor(bool show);

    std::vector<Core::SmartPointer<Form>> forms_;
    std::vector<Core::SmartPointer<Control>> closingForms_;
    std::vector<Control*> controls_;
    std::vector<Core::SmartPointer<Control>> destroyQueue_;
    std::unique_ptr<Graphics> graphics_;
    Core::SmartPointer<CursorManager> cursorManager_;
    Core::SmartPointer<Cursor> defaultCursor_;
    Control* activeForm_ = nullptr;
    Control* selectedControl_ = nullptr;
    Control* focusedControl_ = nullptr;
    Control* pressedControl_ = nullptr;
    Control* hoveredControl_ = nullptr;
    Control* frontForm_ = nullptr;
    Control* modalForm_ = nullptr;
    bool cursorVisible_ = true;
    bool systemCursorShown_ = false;
    bool loading_ = false;
    // Restarts at every update; each control's update takes the next value.
    float depthCounter_ = 0.0f;
};

} // namespace GUI
