#include "game/RegisterAllClasses.h"

#include "physics/RegisterClasses.h"

void RegisterAllClasses()
{
    // The highest layer's function calls those of the layers below it.
    Physics2D::RegisterClasses();
}
