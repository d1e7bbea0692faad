#pragma once

#include "core/Base.h"
#include "core/SmartPointer.h"
#include "gui/Cursor.h"
#include "gui/CursorManager.h"
#include "gui/Graphics.h"

#include <array>
#include <cstdint>
#include <memory>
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
//
// The control lists and pointers hold nothing yet: no control exists.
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

    // One GUI frame: the system pointer shows only while the mouse is
    // outside the window; the current cursor is queued; the cursor for the
    // next frame is chosen; the pressed control follows the buttons.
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

    Core::Object* GetActiveForm() const { return activeForm_; }
    Core::Object* GetSelectedControl() const { return selectedControl_; }
    Core::Object* GetFocusedControl() const { return focusedControl_; }
    Core::Object* GetPressedControl() const { return pressedControl_; }
    Core::Object* GetHoveredControl() const { return hoveredControl_; }
    Core::Object* GetFrontForm() const { return frontForm_; }
    Core::Object* GetModalForm() const { return modalForm_; }

    Graphics* GetGraphics() const { return graphics_.get(); }
    CursorManager* GetCursorManager() const { return cursorManager_.Get(); }
    Cursor* GetDefaultCursor() const { return defaultCursor_.Get(); }

    // The whole state: the four lists, the default cursor, the seven
    // control references, the two flags, the depth counter, the drawing
    // state, the current cursor and the mouse position.
    void Save(Core::File& file);
    // Reads what Save wrote and moves the mouse to the stored position. A
    // stream that fails (HasFailed) leaves the HUD cleared, never half
    // loaded.
    void Load(Core::File& file);

private:
    static constexpr int kControlPointers = 7;

    // The seven control pointers, in their stored order.
    std::array<Core::Object**, kControlPointers> ControlPointers();
    // Shows or hides the system pointer, remembering which.
    void ShowSystemCursor(bool show);
    void ForgetControls();

    std::vector<Core::SmartPointer<Core::Object>> forms_;
    std::vector<Core::SmartPointer<Core::Object>> closingForms_;
    std::vector<Core::Object*> controls_;
    std::vector<Core::Object*> destroyQueue_;
    std::unique_ptr<Graphics> graphics_;
    Core::SmartPointer<CursorManager> cursorManager_;
    Core::SmartPointer<Cursor> defaultCursor_;
    Core::Object* activeForm_ = nullptr;
    Core::Object* selectedControl_ = nullptr;
    Core::Object* focusedControl_ = nullptr;
    Core::Object* pressedControl_ = nullptr;
    Core::Object* hoveredControl_ = nullptr;
    Core::Object* frontForm_ = nullptr;
    Core::Object* modalForm_ = nullptr;
    bool cursorVisible_ = true;
    bool systemCursorShown_ = false;
    bool loading_ = false;
    // Restarts at every update; each control's update takes the next value.
    float depthCounter_ = 0.0f;
};

} // namespace GUI
