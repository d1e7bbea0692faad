#include "framework/RegisterClasses.h"

#include "engine/RegisterClasses.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "physics/RegisterClasses.h"

namespace Kelvane {

void RegisterClasses()
{
    Engine::RegisterClasses();
    Physics2D::RegisterClasses();
    GameObject::Register();
    Layer::Register();
}

} // namespace Kelvane
