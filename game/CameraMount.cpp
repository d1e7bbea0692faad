/*
 * Records a mounted object's camera-relative offset and scales once, then on each placement
 * multiplies both by the zoom factor and adds the camera position.
 */
#include "game/CameraMount.h"

#include "framework/GameObject.h"

void CameraMount::Capture(const Kelvane::GameObject& object)
{
    // The object's current position becomes the offset, so Capture has to run before anything else
    // moves the object.
    offset = object.GetPosition();
    baseScaleX = object.GetScaleX();
    baseScaleY = object.GetScaleY();
}

void CameraMount::Place(Kelvane::GameObject& object, const Math::Vector2D& cameraPosition, float zoomFactor) const
{
    object.SetScaleX(baseScaleX * zoomFactor);
    object.SetScaleY(baseScaleY * zoomFactor);
    // Example: offset (100, -50), zoom 2 and camera (400, 300) give (600, 200).
    object.SetPosition(
        Math::Vector2D(cameraPosition.x + offset.x * zoomFactor, cameraPosition.y + offset.y * zoomFactor));
}
