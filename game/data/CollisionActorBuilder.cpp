/*
 * Builds a collision actor from one table row. MakeCollisionActor allocates the actor, one
 * animation and one frame, and sets the frame's bounding rectangle. AddShape then turns the row's
 * one shape into line segments or a circle. Every call passes kMirrored, so each piece is added
 * with its mirrored variants. Each new object is handed to its parent, and only the actor is
 * returned.
 */
#include "game/data/CollisionActorBuilder.h"

#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "math/Vector2D.h"

#include <cstddef>

namespace {

// Every shape of the table mirrors with its sprite.
constexpr bool kMirrored = true;

Math::Vector2D ToVector(ActorPoint point)
{
    return {point.x, point.y};
}

// Clockwise, top edge first, so the box lies on the right of every segment.
void AddBox(Collision2D::CollisionFrame& frame, const ActorRectangle& box, std::int32_t topEdgeUserId)
{
    // Corner names follow the table's y-up rule, where top is the larger y: BODY's box {13, -70,
    // 71, -13} gives topLeft (-70, 13).
    const Math::Vector2D topLeft(box.left, box.top);
    const Math::Vector2D topRight(box.right, box.top);
    const Math::Vector2D bottomLeft(box.left, box.bottom);
    const Math::Vector2D bottomRight(box.right, box.bottom);
    frame.AddLineSegment(topLeft, topRight, topEdgeUserId, kMirrored);
    frame.AddLineSegment(bottomLeft, topLeft, 0, kMirrored);
    frame.AddLineSegment(topRight, bottomRight, 0, kMirrored);
    frame.AddLineSegment(bottomRight, bottomLeft, 0, kMirrored);
}

void AddChain(Collision2D::CollisionFrame& frame, std::span<const ActorPoint> points)
{
    // Starting at 1 pairs each point with the one before it, so n points give n-1 segments
    // (kCurveIn's 19 give 18), and a chain of 0 or 1 points adds nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        frame.AddLineSegment(ToVector(points[i - 1]), ToVector(points[i]), 0, kMirrored);
}

void AddShape(Collision2D::CollisionFrame& frame, const ActorShape& shape)
{
    switch (shape.kind) {
    // Rows without a shape keep only the bounding rectangle.
    case ActorShapeKind::None:
        break;
    case ActorShapeKind::Box:
        AddBox(frame, shape.box, shape.topEdgeUserId);
        break;
    case ActorShapeKind::Chain:
        AddChain(frame, shape.chain);
        break;
    case ActorShapeKind::Circle:
        frame.AddCircle(ToVector(shape.centre), shape.radius, 0, kMirrored);
        break;
    }
}

} // namespace

Collision2D::CollisionActor* MakeCollisionActor(const CollisionActorDef& def)
{
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    auto* frame = new Collision2D::CollisionFrame();
    const ActorRectangle& r = def.rectangle;
    frame->SetBoundingRectangle(Collision2D::KelRect(r.top, r.left, r.right, r.bottom), kMirrored);
    AddShape(*frame, def.shape);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    return actor;
}
