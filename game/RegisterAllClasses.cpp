#include "game/RegisterAllClasses.h"

#include "framework/RegisterClasses.h"

void RegisterAllClasses()
{
    // The highest layers' functions call those of the layers below them.
    Kelvane::RegisterClasses();
}
