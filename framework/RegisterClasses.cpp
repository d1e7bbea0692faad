/*
 * Registers the framework's creatable classes with the class registry, after those of the GUI and
 * physics layers. Streams that make objects by class name through the class registry, as
 * NetworkFile::ReadObject does, rely on these registrations having run.
 */
#include "framework/RegisterClasses.h"

#include "framework/Camera.h"
#include "framework/Circle.h"
#include "framework/GameObject.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Line.h"
#include "framework/Playlist.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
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
    Text::Register();
    Sound::Register();
    JukeBox::Register();
    Playlist::Register();
}

} // namespace Kelvane
