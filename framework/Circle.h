#pragma once

#include "core/SmartPointer.h"
#include "engine/Circle.h"
#include "framework/GameObject.h"

namespace Kelvane {

// A circle outline around the object's position, drawn in the object's
// modulation colour and opacity.
class Circle : public GameObject
{
    KEL_CLASS(Circle, "Kelvane::Circle")

    // No render object: what the class registry makes for a stream to fill.
    Circle() = default;
    explicit Circle(float radius);
    // The render object cloned; no script hook runs.
    Circle(const Circle& other);

    void Write(Core::File& file) override;
    // Builds the render object from what it reads.
    void Read(Core::File& file) override;
    void SyncRenderObject(float dt) override;

    // Rebuilds the outline at once; a radius that is not finite is ignored.
    void SetRadius(float radius);
    float GetRadius() const { return radius_; }
    Engine::Circle* GetRenderCircle() const { return circle_.Get(); }

private:
    void Build(float radius);

    Core::SmartPointer<Engine::Circle> circle_;
    float radius_ = 0.0f;
};

} // namespace Kelvane
