#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "gui/Cursor.h"

namespace GUI {

// Holds the current cursor and draws it at the mouse position once per HUD
// update. The toolkit reaches the HUD's manager through GetCursorManager.
class CursorManager : public Core::Object
{
    KEL_CLASS(CursorManager, "GUI::CursorManager")

    // Publishes itself only while no manager is published, so a manager
    // read from a stream never takes over the HUD's cursor.
    CursorManager();
    CursorManager(const CursorManager& other);
    // Leaves no published pointer to itself behind.
    ~CursorManager() override;

    // Null draws no cursor.
    void SetCursor(Cursor* cursor) { currentCursor_ = cursor; }
    Cursor* GetCursor() const { return currentCursor_.Get(); }
    // Draws the current cursor at the mouse position.
    void Update(float dt);

    // The current cursor as an object reference.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Makes manager the toolkit-wide one (the HUD's).
    static void Publish(CursorManager* manager);

private:
    Core::SmartPointer<Cursor> currentCursor_;
};

// The toolkit-wide manager, or null.
CursorManager* GetCursorManager();

} // namespace GUI
