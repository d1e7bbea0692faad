/*
 * Acts as a camera trigger: on each update while the car body overlaps it, the camera found at
 * start zooms to zoomDistance_ and either moves to moveTarget_ or returns to the car. The setters
 * refuse values that are not finite.
 */
#include "game/race/ZoomClass.h"

#include "framework/SavedGameVersion.h"
#include "game/race/RaceObjects.h"
#include "game/common/GameUtilities.h"

#include <cmath>

void ZoomClass::SetZoomDistance(float distance)
{
    if (std::isfinite(distance))
        zoomDistance_ = distance;
}

void ZoomClass::SetMoveTarget(bool move, float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    move_ = move;
    moveTarget_ = Math::Vector2D(x, y);
}

void ZoomClass::Write(Core::File& file)
{
    Sprite::Write(file);
    file.WriteBool(move_);
    WriteVector(file, moveTarget_);
    file.WriteFloat(zoomDistance_);
}

void ZoomClass::Read(Core::File& file)
{
    Sprite::Read(file);
    // A save of the previous version stops after the sprite, so the current settings are kept.
    if (Kelvane::HoldsPreviousSavedGame(file))
        return;
    file.ReadBool(move_);
    ReadFinite(file, moveTarget_);
    ReadFinite(file, zoomDistance_);
}

void ZoomClass::OnStart()
{
    camera_ = FindObjectByName<MainCameraClass>("camera0");
}

void ZoomClass::Update(float)
{
    if (!camera_ || !GetCollisionResults().IsCollidedWithSprite(kCarBody, false))
        return;
    camera_->ZoomTo(zoomDistance_);
    if (move_)
        camera_->MoveTo(moveTarget_);
    else
        camera_->ReturnToTarget();
}
