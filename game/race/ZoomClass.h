#pragma once

#include "framework/Sprite.h"
#include "game/race/MainCameraClass.h"
#include "game/race/RaceObjects.h"
#include "math/Vector2D.h"

// A trigger that, while the car body's rectangle overlaps it, eases the main
// camera to its zoom distance and sends it to a fixed point or back to the car.
class ZoomClass : public Kelvane::Sprite, public LinksAfterLoad
{
    KEL_CLASS(ZoomClass, "ZoomClass")

    using Sprite::Sprite;
    ZoomClass() = default;
    // The sprite's copy; the settings start afresh.
    ZoomClass(const ZoomClass& other)
        : Sprite(other)
    {
    }

    // The sprite, then the settings.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;
    // Finds the camera.
    void OnStart() override;
    void Update(float dt) override;
    void FindLinksAfterLoad() override { OnStart(); }

    // Values that are not finite are refused.
    void SetZoomDistance(float distance);
    void SetMoveTarget(bool move, float x, float y);
    float GetZoomDistance() const { return zoomDistance_; }
    bool IsMoving() const { return move_; }
    const Math::Vector2D& GetMoveTarget() const { return moveTarget_; }

private:
    bool move_ = false;
    Math::Vector2D moveTarget_;
    float zoomDistance_ = MainCameraClass::kBaseDistance;
    MainCameraClass* camera_ = nullptr;
};
