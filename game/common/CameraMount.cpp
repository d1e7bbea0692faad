/*
 * Keeps a camera-mounted object at a fixed place on screen: Capture reads its position and scales
 * once, and Place scales both by the zoom each frame.
 */
#include "game/common/CameraMount.h"

#include "core/File.h"
#include "framework/GameObject.h"
#include "math/FloatStream.h"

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
    // Example: offset (100, 50), camera at (10, 20) and zoom 2 give the position (210, 120).
    object.SetPosition(
        Math::Vector2D(cameraPosition.x + offset.x * zoomFactor, cameraPosition.y + offset.y * zoomFactor));
}

void CameraMount::Write(Core::File& file) const
{
    const float values[] = {offset.x, offset.y, baseScaleX, baseScaleY};
    Math::WriteFloats(file, values);
    file.WriteBool(mounted);
}

void CameraMount::Read(Core::File& file)
{
    float values[4] = {};
    // On a failed read the mount keeps its previous values, and the flag is still read after them.
    if (Math::ReadFiniteFloats(file, values)) {
        offset = Math::Vector2D(values[0], values[1]);
        baseScaleX = values[2];
        baseScaleY = values[3];
    }
    file.ReadBool(mounted);
}
