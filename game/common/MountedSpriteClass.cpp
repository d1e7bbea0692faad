#include "game/common/MountedSpriteClass.h"

#include "game/common/GameUtilities.h"

// The mount is captured before the sprite is handed to the camera.
void MountedSpriteClass::OnStart()
{
    mount_.Capture(*this);
    if (IMountCarrier* camera = FindObjectByName<IMountCarrier>("camera0"))
        camera->AddMountedSprite(this);
}
