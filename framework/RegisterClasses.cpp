#include "framework/RegisterClasses.h"

#include "framework/GameObject.h"
#include "framework/JukeBox.h"
#include "framework/Layer.h"
#include "framework/Playlist.h"
#include "framework/Sound.h"
#include "framework/Text.h"
#include "gui/RegisterClasses.h"
#include "physics/RegisterClasses.h"

namespace Kelvane {

void RegisterClasses()
{
    GUI::RegisterClasses();
    Physics2D::RegisterClasses();
    GameObject::Register();
    Layer::Register();
    Text::Register();
    Sound::Register();
    JukeBox::Register();
    Playlist::Register();
}

} // namespace Kelvane
