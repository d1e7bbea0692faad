#include "game/MountedTextClass.h"

#include "game/GameUtilities.h"
#include "game/MainCameraClass.h"

MountedTextClass::MountedTextClass(const std::string& text, const std::string& fontName)
    : Text(text, fontName)
{
}

MountedTextClass::MountedTextClass(const MountedTextClass& other)
    : Text(other)
{
}

void MountedTextClass::OnStart()
{
    mount_.Capture(*this);
    if (MainCameraClass* camera = FindObjectByName<MainCameraClass>("camera0"))
        camera->AddMountedText(this);
}
