#include "framework/RegisterClasses.h"

#include "framework/Camera.h"
#include "framework/Circle.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"
#include "framework/Line.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "gui/RegisterClasses.h"
#include "physics/RegisterClasses.h"

namespace Kelvane {

void RegisterClasses()
{
    GUI::RegisterClasses();
    Physics2D::RegisterClasses();
    GameObject::Register();
    Layer::Register();
    Sprite::Register();
    Camera::Register();
    Viewport::Register();
    Line::Register();
    Circle::Register();
}

} // namespace Kelvane
