#include "game/race/ZoomClass.h"

#include "game/race/RaceObjects.h"
#include "game/common/GameUtilities.h"

void ZoomClass::SetMoveTarget(bool move, float x, float y)
{
    move_ = move;
    moveTarget_ = Math::Vector2D(x, y);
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
