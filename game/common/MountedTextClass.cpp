#include "game/MountedTextClass.h"

#include "game/GameUtilities.h"

void MountedTextClass::OnStart()
{
    mount_.Capture(*this);
    if (IMountCarrier* camera = FindObjectByName<IMountCarrier>("camera0"))
        camera->AddMountedText(this);
}
