/*
 * Takes the sprite's mount from its start position and scales, then hands the sprite to "camera0"
 * to be placed.
 */
#include "game/MountedSpriteClass.h"

#include "game/GameUtilities.h"
#include "game/MainCameraClass.h"

void MountedSpriteClass::OnStart()
{
    mount_.Capture(*this);
    if (MainCameraClass* camera = FindObjectByName<MainCameraClass>("camera0"))
        camera->AddMountedSprite(this);
}
