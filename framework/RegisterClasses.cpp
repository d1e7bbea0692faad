#include "framework/RegisterClasses.h"

#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "gui/RegisterClasses.h"
#include "physics/RegisterClasses.h"

namespace Kelvane {

void RegisterClasses()
{
    GUI::RegisterClasses();
    Physics2D::RegisterClasses();
    GameObject::Register();
    Layer::Register();
}

} // namespace Kelvane
