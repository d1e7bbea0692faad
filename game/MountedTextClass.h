#pragma once

#include "framework/Text.h"
#include "game/CameraMount.h"

#include <string>

// A text of the race's on-screen display or panels, kept by the main camera
// "camera0" at a fixed place in front of it and a fixed size on the screen.
class MountedTextClass : public Kelvane::Text
{
    KEL_CLASS(MountedTextClass, "MountedTextClass")

    MountedTextClass() = default;
    MountedTextClass(const std::string& text, const std::string& fontName);
    // The text's copy; the mount starts afresh.
    MountedTextClass(const MountedTextClass& other);

    // Takes the mount from the position and scales, then registers with
    // "camera0" (nothing when there is none).
    void OnStart() override;
    // The camera moves the object.
    void Update(float) override {}

    // The panels slide their texts through the offset.
    void SetMountOffset(const Math::Vector2D& offset) { mount_.offset = offset; }
    const Math::Vector2D& GetMountOffset() const { return mount_.offset; }
    float GetBaseScaleX() const { return mount_.baseScaleX; }
    float GetBaseScaleY() const { return mount_.baseScaleY; }
    // Mounted on the camera, not on another game object.
    bool IsMounted() const { return mount_.mounted; }
    const CameraMount& GetCameraMount() const { return mount_; }

private:
    CameraMount mount_;
};
