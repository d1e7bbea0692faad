#pragma once

#include "framework/Text.h"
#include "game/common/CameraMount.h"

// A text of the race's on-screen display or panels, kept by the main camera
// "camera0" at a fixed place in front of it and a fixed size on the screen.
class MountedTextClass : public CameraMounted<Kelvane::Text>
{
    KEL_CLASS(MountedTextClass, "MountedTextClass")

    using CameraMounted::CameraMounted;

    // Takes the mount from the position and scales, then registers with
    // "camera0" (nothing when there is none).
    void OnStart() override;
};
