#include "game/MountedSpriteClass.h"

#include "game/GameUtilities.h"
#include "game/MainCameraClass.h"

MountedSpriteClass::MountedSpriteClass(const Kelvane::SpriteAnimationList& animations)
    : Sprite(animations)
{
}

MountedSpriteClass::MountedSpriteClass(const MountedSpriteClass& other)
    : Sprite(other)
{
}

void MountedSpriteClass::OnStart()
{
    mount_.Capture(*this);
    if (MainCameraClass* camera = FindObjectByName<MainCameraClass>("camera0"))
        camera->AddMountedSprite(this);
}
