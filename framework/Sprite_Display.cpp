/*
 * Keeps the collision display of a sprite. Each tick the collision object takes the frame being
 * shown; then, when an actor index is set, line and circle objects of the sprite's layer are
 * reused, replaced or added to match the current segments, circles and bounding rectangle. The
 * sprite keeps counted references to these objects while the layer holds them, so any of them may
 * be destroyed elsewhere and is then made anew. Turning a display off destroys its objects. The
 * viewport test sits here too.
 */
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

template <typename Display>
Display& Sprite::ShownDisplay(Core::SmartPointer<Display>& slot, const Math::Color& color)
{
    // A slot left empty by SetVisibleBoundingRectangle, or one holding a destroyed object, gets a
    // fresh object. Its z order, just above the sprite's own, is read only at creation.
    if (!slot || IsGone(*slot)) {
        if constexpr (std::is_same_v<Display, Line>)
            slot = new Line(Math::Vector2D(), Math::Vector2D());
        else
            slot = new Circle(0.0f);
        slot->SetZOrder(GetZOrder() + kDisplayZOffset);
        // Without a layer the object is still made and returned, but it is added to no layer.
        if (Layer* layer = GetLayer())
            layer->AddGameObject(slot.Get());
    }
    slot->SetVisible(true);
    slot->SetModulationColor(color);
    return *slot;
}

template <typename Display, typename Shape, typename Place>
std::int32_t Sprite::ShowShapes(std::vector<Core::SmartPointer<Display>>& displays, std::span<const Shape> shapes,
                                Place place)
{
    // Gone displays are dropped first so that index i never names a dead object. For example, with
    // 3 displays, one of them destroyed, and 4 shapes, 2 remain; slots 2 and 3 are appended empty
    // and then filled by ShownDisplay.
    std::erase_if(displays, [](const auto& display) { return IsGone(*display); });
    // Displays beyond the shapes keep their last placement.
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (i == displays.size())
            displays.emplace_back();
        place(ShownDisplay(displays[i], collisionDataColor_), shapes[i]);
    }
    return static_cast<std::int32_t>(shapes.size());
}

void Sprite::Tick(float dt)
{
    if (Collision2D::DynamicObject* object = GetCollisionObject()) {
        // The frame is set before the display update, so the shapes shown belong to the picture
        // drawn this tick.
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
    // A box only partly inside the frustum still counts as in view.
    return frustum.Classify(box) != Math::kFrustumOutside;
}

void Sprite::SetVisibleCollisionData(bool visible)
{
    showCollisionData_ = visible;
    if (visible)
        return;
    DestroyDisplays(segmentDisplays_);
    DestroyDisplays(circleDisplays_);
    // The counts go to 0 so the getters agree with the emptied lists.
    segmentDisplayCount_ = 0;
    circleDisplayCount_ = 0;
}

void Sprite::SetVisibleBoundingRectangle(bool visible)
{
    showBoundingRectangle_ = visible;
    if (visible)
        return;
    // Slots are cleared so that the next visible update makes new lines.
    for (auto& line : rectangleLines_) {
        if (line)
            line->Destroy();
        line = nullptr;
    }
}

void Sprite::UpdateCollisionDisplay(const Collision2D::DynamicObject& object)
{
    // Without an actor nothing is updated, but displays already made are neither hidden nor
    // destroyed.
    if (collisionActorIndex_ == kNoCollisionActor)
        return;
    if (showCollisionData_)
        ShowCollisionData(object);
    if (showBoundingRectangle_)
        ShowBoundingRectangle(object);
}

void Sprite::ShowCollisionData(const Collision2D::DynamicObject& object)
{
    segmentDisplayCount_ = ShowShapes(segmentDisplays_, object.GetCurrentLineSegments(),
                                      [](Line& line, const Math::LineSegment2D& segment) {
                                          line.SetStart(segment.a);
                                          line.SetEnd(segment.b);
                                      });
    circleDisplayCount_ =
        ShowShapes(circleDisplays_, object.GetCurrentCircles(), [](Circle& display, const Math::Circle2D& circle) {
            display.SetRadius(circle.radius);
            display.SetPosition(circle.center);
        });
}

void Sprite::ShowBoundingRectangle(const Collision2D::DynamicObject& object)
{
    // The world rectangle at the object's pose, like the shapes above; the
    // frame's own rectangle lies around the layer's origin.
    const Collision2D::KelRect r = object.GetCurrentBoundingRectangle();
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

} // namespace Kelvane
