#pragma once

#include "framework/Sprite.h"
#include "game/common/CameraMount.h"

// A sprite of the race's on-screen display or panels, kept by the main camera
// "camera0" at a fixed place in front of it (the position the level content
// gave it) and at a fixed size on the screen.
class MountedSpriteClass : public CameraMounted<Kelvane::Sprite>
{
    KEL_CLASS(MountedSpriteClass, "MountedSpriteClass")

    using CameraMounted::CameraMounted;

    // Takes the mount from the position and scales, then registers with
    // "camera0" (nothing when there is none).
    void OnStart() override;

    // The countdown animates the digits' size through the base scales.
    void SetBaseScaleX(float scale) { mount_.baseScaleX = scale; }
    void SetBaseScaleY(float scale) { mount_.baseScaleY = scale; }
};
