/*
 * Keeps a game object's circle-outline render object in step with its radius. Build makes a fresh
 * render circle and swaps it into the object through ReplaceRenderObject, while SetRadius rebuilds
 * the existing one in place. Read replaces the render object only after a finite radius is read.
 * Each frame the outline takes the object's line look before the base sync.
 */
#include "framework/Circle.h"

#include "core/File.h"
#include "framework/RenderObject.h"

#include <cmath>

namespace Kelvane {

namespace {

// Degrees between the outline's points.
constexpr int kOutlineStep = 5;

} // namespace

Circle::Circle(float radius)
{
    // A non-finite radius becomes 0 here instead of being rejected.
    Build(std::isfinite(radius) ? radius : 0.0f);
}

Circle::Circle(const Circle& other)
    : GameObject(other)
    , radius_(other.radius_)
{
    if (other.circle_) {
        circle_ = new Engine::Circle(*other.circle_);
        ReplaceRenderObject(*this, nullptr, circle_.Get());
    }
}

void Circle::Build(float radius)
{
    radius_ = radius;
    Core::SmartPointer<Engine::Circle> circle = new Engine::Circle(radius, kOutlineStep);
    // The swap happens while circle_ still holds the old circle, so the old one stays alive until
    // it has been detached.
    ReplaceRenderObject(*this, circle_.Get(), circle.Get());
    circle_ = circle;
}

void Circle::Write(Core::File& file)
{
    GameObject::Write(file);
    file.WriteFloat(radius_);
}

void Circle::Read(Core::File& file)
{
    GameObject::Read(file);
    float radius = 0.0f;
    file.ReadFloat(radius);
    if (!std::isfinite(radius))
        file.MarkFailed();
    if (file.HasFailed())
        return;
    Build(radius);
}

void Circle::SyncRenderObject(float dt)
{
    SyncLineLook(*this, circle_.Get());
    GameObject::SyncRenderObject(dt);
}

void Circle::SetRadius(float radius)
{
    if (!std::isfinite(radius))
        return;
    radius_ = radius;
    // Without a render object, as after the default constructor, only the stored radius changes
    // until a Read builds one.
    if (circle_)
        circle_->Build(radius, kOutlineStep);
}

} // namespace Kelvane
