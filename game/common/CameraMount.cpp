#include "game/common/CameraMount.h"

#include "framework/GameObject.h"

void CameraMount::Capture(const Kelvane::GameObject& object)
{
    offset = object.GetPosition();
    baseScaleX = object.GetScaleX();
    baseScaleY = object.GetScaleY();
}

void CameraMount::Place(Kelvane::GameObject& object, const Math::Vector2D& cameraPosition, float zoomFactor) const
{
    // Each scale change rebuilds the object's transformation: while the zoom
    // stands still, only the position moves.
    const float scaleX = baseScaleX * zoomFactor;
    const float scaleY = baseScaleY * zoomFactor;
    if (scaleX != object.GetScaleX() || scaleY != object.GetScaleY()) {
        object.SetScaleX(scaleX);
        object.SetScaleY(scaleY);
    }
    object.SetPosition(
        Math::Vector2D(cameraPosition.x + offset.x * zoomFactor, cameraPosition.y + offset.y * zoomFactor));
}
