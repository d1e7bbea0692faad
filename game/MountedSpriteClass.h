#pragma once

#include "framework/Sprite.h"
#include "game/CameraMount.h"

// A sprite of the race's on-screen display or panels, kept by the main camera
// "camera0" at a fixed place in front of it (the position the level content
// gave it) and at a fixed size on the screen.
class MountedSpriteClass : public Kelvane::Sprite
{
    KEL_CLASS(MountedSpriteClass, "MountedSpriteClass")

    MountedSpriteClass() = default;
    explicit MountedSpriteClass(const Kelvane::SpriteAnimationList& animations);
    // The sprite's copy; the mount starts afresh.
    MountedSpriteClass(const MountedSpriteClass& other);

    // Takes the mount from the position and scales, then registers with
    // "camera0" (nothing when there is none).
    void OnStart() override;
    // The camera moves the object.
    void Update(float) override {}

    // The panels slide their sprites through the offset.
    void SetMountOffset(const Math::Vector2D& offset) { mount_.offset = offset; }
    const Math::Vector2D& GetMountOffset() const { return mount_.offset; }
    // The countdown animates the digits' size through the base scales.
    void SetBaseScaleX(float scale) { mount_.baseScaleX = scale; }
    void SetBaseScaleY(float scale) { mount_.baseScaleY = scale; }
    float GetBaseScaleX() const { return mount_.baseScaleX; }
    float GetBaseScaleY() const { return mount_.baseScaleY; }
    // Mounted on the camera, not on another game object.
    bool IsMounted() const { return mount_.mounted; }
    const CameraMount& GetCameraMount() const { return mount_; }

private:
    CameraMount mount_;
};
