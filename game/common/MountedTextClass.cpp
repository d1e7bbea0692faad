#include "game/common/MountedTextClass.h"

#include "game/common/GameUtilities.h"

// The mount is captured before the text is handed to the camera.
void MountedTextClass::OnStart()
{
    mount_.Capture(*this);
    if (IMountCarrier* camera = FindObjectByName<IMountCarrier>("camera0"))
        camera->AddMountedText(this);
}
