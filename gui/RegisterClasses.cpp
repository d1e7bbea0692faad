#include "gui/RegisterClasses.h"

#include "engine/RegisterClasses.h"
#include "gui/Cursor.h"
#include "gui/CursorManager.h"

namespace GUI {

void RegisterClasses()
{
    Engine::RegisterClasses();
    Cursor::Register();
    CursorManager::Register();
}

} // namespace GUI
