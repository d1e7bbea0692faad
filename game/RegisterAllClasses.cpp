#include "game/RegisterAllClasses.h"

#include "core/ClassRegistry.h"

void RegisterAllClasses()
{
    // The highest layer's function calls those of the layers below it.
    Core::RegisterClasses();
}
