#pragma once

#include "framework/SavedGameVersion.h"
#include "math/Vector2D.h"

namespace Core {
class File;
}

namespace Kelvane {
class GameObject;
}

class MountedSpriteClass;
class MountedTextClass;

// Where the main camera keeps a camera-mounted sprite or text: its offset
// from the camera's centre and its scales, both at zoom factor 1.
struct CameraMount
{
    Math::Vector2D offset;
    // The camera places the object only while set; nothing in the game clears it.
    bool mounted = true;
    float baseScaleX = 1.0f;
    float baseScaleY = 1.0f;

    // At the object's start: the level content gives a mounted object its
    // offset as its position, and its scales as they are at zoom factor 1.
    void Capture(const Kelvane::GameObject& object);
    // In front of the camera at cameraPosition, offset and scales times the
    // zoom factor, so the object keeps its place and size on the screen.
    void Place(Kelvane::GameObject& object, const Math::Vector2D& cameraPosition, float zoomFactor) const;

    // Offset, flag and scales; values that are not finite fail the file.
    void Write(Core::File& file) const;
    void Read(Core::File& file);
};

// An engine object (sprite or text) that the main camera carries: what the
// mounted sprites and texts share.
template <class EngineBase>
class CameraMounted : public EngineBase
{
public:
    using EngineBase::EngineBase;
    CameraMounted() = default;
    // The engine object's copy; the mount starts afresh.
    CameraMounted(const CameraMounted& other)
        : EngineBase(other)
    {
    }

    // The engine object, then the mount. A saved game of the previous
    // version has none: the object stays where it was loaded.
    void Write(Core::File& file) override
    {
        EngineBase::Write(file);
        mount_.Write(file);
    }
    void Read(Core::File& file) override
    {
        EngineBase::Read(file);
        if (Kelvane::HoldsPreviousSavedGame(file))
            mount_.mounted = false;
        else
            mount_.Read(file);
    }

    // The camera moves the object.
    void Update(float) override {}

    // The panels slide their objects through the offset.
    void SetMountOffset(const Math::Vector2D& offset) { mount_.offset = offset; }
    const Math::Vector2D& GetMountOffset() const { return mount_.offset; }
    float GetBaseScaleX() const { return mount_.baseScaleX; }
    float GetBaseScaleY() const { return mount_.baseScaleY; }
    // Mounted on the camera, not on another game object.
    bool IsMounted() const { return mount_.mounted; }
    const CameraMount& GetCameraMount() const { return mount_; }

protected:
    CameraMount mount_;
};

// The camera that carries the mounted sprites and texts: each registers with
// it as it starts, and it places them every frame.
class IMountCarrier
{
public:
    virtual void AddMountedSprite(MountedSpriteClass* sprite) = 0;
    virtual void AddMountedText(MountedTextClass* text) = 0;

protected:
    ~IMountCarrier() = default;
};
