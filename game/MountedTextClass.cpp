/*
 * Takes the text's mount from its start position and scales, then hands the text to "camera0" to
 * be placed.
 */
#include "game/MountedTextClass.h"

#include "game/GameUtilities.h"
#include "game/MainCameraClass.h"

void MountedTextClass::OnStart()
{
    mount_.Capture(*this);
    if (MainCameraClass* camera = FindObjectByName<MainCameraClass>("camera0"))
        camera->AddMountedText(this);
}
