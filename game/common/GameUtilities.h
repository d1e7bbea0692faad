#pragma once

#include "framework/GameObject.h"

#include <functional>
#include <string>

// The helpers every game class shares: the typed lookup of level objects by
// name, the one easing curve, interpolation, the hover test of buttons and
// the time text of the HUD and panels.

// The first object of the current level, layer by layer in index order and
// within a layer in the order the objects of that name were added, for which
// matches holds; null without a level.
Kelvane::GameObject* FindFirstObjectNamed(const std::string& name,
                                          const std::function<bool(Kelvane::GameObject*)>& matches);

// The first object of that name (whole, case-sensitive) whose dynamic type is
// T or derives from it; objects queued to join their layer count. Not owned.
template <typename T>
T* FindObjectByName(const std::string& name)
{
    return dynamic_cast<T*>(
        FindFirstObjectNamed(name, [](Kelvane::GameObject* object) { return dynamic_cast<T*>(object) != nullptr; }));
}

// The screens skip objects their content lacks: each does nothing on null.
template <typename Object>
void SetOpacityOf(Object* object, float opacity)
{
    if (object)
        object->SetOpacity(opacity);
}
inline void SetPositionXOf(Kelvane::GameObject* object, float x)
{
    if (object)
        object->SetPositionX(x);
}

// from at t = 0, to at t = duration, steepest at the start; t is not
// clamped. Each step is rounded to a float, as the game's curves are.
float EaseOutCubic(float t, float duration, float from, float to);
// Not clamped either.
float Lerp(float t, float duration, float from, float to);
// Strictly inside the box of that centre and size: a point on an edge is out.
// The menus' 800 x 600 view is centred on the world origin: an object at
// (x, y) lies at (x + kViewHalfWidth, y + kViewHalfHeight) in window pixels.
inline constexpr float kViewHalfWidth = 400.0f;
inline constexpr float kViewHalfHeight = 300.0f;
bool IsPointInBox(float x, float y, float centreX, float centreY, float width, float height);
// "mm:ss:cc" (minutes not limited to two digits, the last millisecond digit
// dropped); "--:--:--" for a negative time, which means none.
std::string FormatTiming(int milliseconds);
