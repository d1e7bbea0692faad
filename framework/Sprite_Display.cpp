#include "collision/DynamicObject.h"
#include "collision/KelRect.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/Viewport.h"
#include "math/BoundingBox.h"
#include "math/Frustum.h"

#include <algorithm>
#include <type_traits>

namespace Kelvane {

namespace {

// The collision display sits just in front of the sprite.
constexpr float kDisplayZOffset = 0.1f;

// Made by the sprite but destroyed by other code, or on its way out: it
// cannot be shown again.
bool IsGone(const GameObject& display)
{
    return display.IsDestroyed() || display.IsDestroyRequested();
}

template <typename Display>
void DestroyDisplays(std::vector<Core::SmartPointer<Display>>& displays)
{
    for (const auto& display : displays)
        display->Destroy();
    displays.clear();
}

} // namespace

void Sprite::Tick(float dt)
{
    if (Collision2D::DynamicObject* object = GetCollisionObject()) {
        object->SetCurrentCollisionFrame(GetCurrentAnimationIndex(), GetCurrentFrameIndex(), GetFlipHorizontal(),
                                         GetFlipVertical());
        UpdateCollisionDisplay(*object);
    }
    GameObject::Tick(dt);
}

bool Sprite::IsInViewport(const Viewport* viewport) const
{
    const Camera* camera = viewport ? viewport->GetCamera() : nullptr;
    if (!camera)
        return false;
    Math::Frustum frustum;
    camera->GetFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    Math::BoundingBox box;
    renderSprite_->GetWorldBoundingBox(box);
    return frustum.Classify(box) != Math::kFrustumOutside;
}

void Sprite::SetVisibleCollisionData(bool visible)
{
    showCollisionData_ = visible;
    if (visible)
        return;
    DestroyDisplays(segmentDisplays_);
    DestroyDisplays(circleDisplays_);
    segmentDisplayCount_ = 0;
    circleDisplayCount_ = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool visible)
{
    showBoundingRectangle_ = visible;
    if (visible)
        return;
    for (auto& line : rectangleLines_) {
        if (line)
            line->Destroy();
        line = nullptr;
    }
}

void Sprite::UpdateCollisionDisplay(const Collision2D::DynamicObject& object)
{
    if (collisionActorIndex_ == -1)
        return;
    if (showCollisionData_)
        ShowCollisionData(object);
    if (showBoundingRectangle_)
        ShowBoundingRectangle(object);
}

void Sprite::ShowCollisionData(const Collision2D::DynamicObject& object)
{
    const auto segments = object.GetCurrentLineSegments();
    std::erase_if(segmentDisplays_, [](const auto& line) { return IsGone(*line); });
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i == segmentDisplays_.size())
            segmentDisplays_.emplace_back();
        Line& line = ShownDisplay(segmentDisplays_[i], collisionDataColor_);
        line.SetStart(segments[i].a);
        line.SetEnd(segments[i].b);
    }
    segmentDisplayCount_ = static_cast<std::int32_t>(segments.size());

    const auto circles = object.GetCurrentCircles();
    std::erase_if(circleDisplays_, [](const auto& circle) { return IsGone(*circle); });
    for (std::size_t i = 0; i < circles.size(); ++i) {
        if (i == circleDisplays_.size())
            circleDisplays_.emplace_back();
        Circle& circle = ShownDisplay(circleDisplays_[i], collisionDataColor_);
        circle.SetRadius(circles[i].radius);
        circle.SetPosition(circles[i].center);
    }
    circleDisplayCount_ = static_cast<std::int32_t>(circles.size());
}

void Sprite::ShowBoundingRectangle(const Collision2D::DynamicObject& object)
{
    const Collision2D::KelRect r = object.GetBoundingRectangle();
    // Top, right, bottom, left: round the rectangle clockwise.
    const Math::Vector2D edges[4][2] = {{{r.left, r.top}, {r.right, r.top}},
                                        {{r.right, r.top}, {r.right, r.bottom}},
                                        {{r.right, r.bottom}, {r.left, r.bottom}},
                                        {{r.left, r.bottom}, {r.left, r.top}}};
    for (std::size_t i = 0; i < rectangleLines_.size(); ++i) {
        Line& line = ShownDisplay(rectangleLines_[i], boundingRectangleColor_);
        line.SetStart(edges[i][0]);
        line.SetEnd(edges[i][1]);
    }
}

template <typename Display>
Display& Sprite::ShownDisplay(Core::SmartPointer<Display>& slot, const Math::Color& color)
{
    if (!slot || IsGone(*slot)) {
        if constexpr (std::is_same_v<Display, Line>)
            slot = new Line(Math::Vector2D(), Math::Vector2D());
        else
            slot = new Circle(0.0f);
        slot->SetZOrder(GetZOrder() + kDisplayZOffset);
        if (Layer* layer = GetLayer())
            layer->AddGameObject(slot.Get());
    }
    slot->SetVisible(true);
    slot->SetModulationColor(color);
    return *slot;
}

} // namespace Kelvane
