#pragma once

#include "math/Vector2D.h"

namespace Kelvane {
class GameObject;
}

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
};
