/*
 * Registers the engine layer's classes first, then each creatable class of the GUI layer in turn.
 */
#include "gui/RegisterClasses.h"

#include "engine/RegisterClasses.h"
#include "gui/Cursor.h"
#include "gui/Button.h"
#include "gui/Control.h"
#include "gui/CursorManager.h"
#include "gui/Form.h"
#include "gui/GuiImage.h"
#include "gui/RadioButton.h"

namespace GUI {

void RegisterClasses()
{
    Engine::RegisterClasses();
    Cursor::Register();
    CursorManager::Register();
    GuiImage::Register();
    Control::Register();
    Button::Register();
    Form::Register();
    RadioButton::Register();
}

} // namespace GUI
