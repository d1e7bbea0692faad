#include "game/RegisterAllClasses.h"

#include "engine/RegisterClasses.h"
#include "physics/RegisterClasses.h"

void RegisterAllClasses()
{
    // The highest layers' functions call those of the layers below them.
    Engine::RegisterClasses();
    Physics2D::RegisterClasses();
}
