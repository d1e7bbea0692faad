#include "game/RegisterAllClasses.h"

#include "gui/RegisterClasses.h"
#include "physics/RegisterClasses.h"

void RegisterAllClasses()
{
    // The highest layers' functions call those of the layers below them.
    GUI::RegisterClasses();
    Physics2D::RegisterClasses();
}
