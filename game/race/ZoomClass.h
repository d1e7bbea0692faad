#pragma once

#include "framework/Sprite.h"
#include "game/race/MainCameraClass.h"
#include "math/Vector2D.h"

// A trigger that, while the car body's rectangle overlaps it, eases the main
// camera to its zoom distance and sends it to a fixed point or back to the car.
class ZoomClass : public Kelvane::Sprite
{
    KEL_CLASS(ZoomClass, "ZoomClass")

    using Sprite::Sprite;
    ZoomClass() = default;
    // The sprite's copy; the settings start afresh.
    ZoomClass(const ZoomClass& other)
        : Sprite(other)
    {
    }

    void OnStart() override;
    void Update(float dt) override;

    void SetZoomDistance(float distance) { zoomDistance_ = distance; }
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
