/*
 * Adds static collision shapes to the layer's collision layer, reads them from a file, sets the
 * layer's partition grid, and shows the statics as Circle and Line game objects. Shapes are built
 * in a unique_ptr and released from it only when the engine returns a non-zero id. circleDisplays_
 * and lineDisplays_ track the display objects. After destroyed displays are dropped, their sizes
 * tell SetVisibleCollisionData which engine statics are already shown.
 */
#include "framework/Layer.h"

#include "collision/CollisionEngine.h"
#include "core/NativePath.h"
#include "core/RegularFile.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/Line.h"
#include "framework/StaticCollisionFile.h"
#include "math/FiniteValues.h"

#include <sstream>
#include <memory>

namespace Kelvane {

namespace {

// Adds a static shape of the given geometry to the collision layer. Geometry
// that is not finite is refused: the collision engine's stream could not
// read it back.
template <typename Shape, typename Geometry>
std::uint32_t AddStatic(std::uint8_t collisionLayer, const Geometry& geometry, std::uint8_t z, std::uint32_t userId)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    // No engine or non-finite geometry gives id 0 without building a shape.
    if (!collision || !Math::IsFinite(geometry))
        return 0;
    auto shape = std::make_unique<Shape>();
    shape->SetGeometry(std::make_unique<Geometry>(geometry));
    shape->SetZCollision(z);
    shape->SetUserId(userId);
    const std::int32_t id = collision->AddObject(shape.get(), collisionLayer, {});
    // On id 0 the unique_ptr still owns the shape and deletes it on return; on any other id it is
    // released and no longer deleted here.
    if (id != 0)
        shape.release();
    return static_cast<std::uint32_t>(id);
}

// Drops the display objects that other code destroyed.
template <typename T>
void ForgetDestroyed(std::vector<Core::SmartPointer<T>>& displays)
{
    std::erase_if(displays, [](const Core::SmartPointer<T>& display) { return display->IsDestroyed(); });
}

} // namespace

std::uint32_t Layer::AddStaticLineSegment(const Math::Vector2D& a, const Math::Vector2D& b, std::uint8_t z,
                                          std::uint32_t userId)
{
    return AddStatic<Collision2D::StaticCollisionLineSegment>(collisionLayer_, Math::LineSegment2D(a, b), z, userId);
}

std::uint32_t Layer::AddStaticCircle(const Math::Vector2D& centre, float radius, std::uint8_t z, std::uint32_t userId)
{
    return AddStatic<Collision2D::StaticCollisionCircle>(collisionLayer_, Math::Circle2D(centre, radius), z, userId);
}

bool Layer::ReadInformation_StaticCollision(const std::string& path, Core::FileError* error)
{
    std::string bytes;
    // The read is capped at kMaximumStaticCollisionFileSize. On failure error is filled when
    // given, and nothing is added.
    if (!Core::ReadRegularFile(Core::NativePath(path), bytes, kMaximumStaticCollisionFileSize, error))
        return false;
    std::istringstream in(bytes);
    // The ids returned by the add calls are dropped, so a refused shape is skipped and the method
    // still returns true.
    ReadStaticCollision(in, {[this](const Math::Vector2D& a, const Math::Vector2D& b, std::uint8_t z,
                                    std::uint32_t userId) { AddStaticLineSegment(a, b, z, userId); },
                             [this](const Math::Vector2D& centre, float radius, std::uint8_t z, std::uint32_t userId) {
                                 AddStaticCircle(centre, radius, z, userId);
                             }});
    return true;
}

void Layer::SetCollisionProperties(const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                                   std::int32_t cellSize)
{
    // The layer's stream refuses an origin that is not finite.
    if (!Math::IsFinite(origin))
        return;
    // Without an engine only the stored values change.
    if (Collision2D::CollisionEngine* collision = CurrentCollisionEngine())
        collision->SetLayerPartition(collisionLayer_, origin, width, height, cellSize);
    partitionOrigin_ = origin;
    partitionWidth_ = width;
    partitionHeight_ = height;
    partitionCellSize_ = cellSize;
}

void Layer::SetVisibleCollisionData(bool visible)
{
    collisionDataVisible_ = visible;
    if (!visible) {
        for (const auto& circle : circleDisplays_)
            circle->Destroy();
        for (const auto& line : lineDisplays_)
            line->Destroy();
        circleDisplays_.clear();
        lineDisplays_.clear();
        return;
    }
    Collision2D::CollisionEngine* engine = CurrentCollisionEngine();
    const Collision2D::CollisionLayer* collision = engine ? engine->GetLayer(collisionLayer_) : nullptr;
    if (!collision)
        return;
    // Only surviving displays are counted, and that count sets where each loop starts.
    ForgetDestroyed(circleDisplays_);
    ForgetDestroyed(lineDisplays_);
    // Tables count from 1; the statics already shown come first.
    for (auto i = static_cast<std::int32_t>(circleDisplays_.size()) + 1; i < collision->GetCirclesNumber(); ++i) {
        const Collision2D::StaticCollisionCircle* shape = collision->GetStaticCircle(i);
        if (!shape || !shape->GetGeometry())
            continue;
        Core::SmartPointer<Circle> circle = new Circle(shape->GetGeometry()->radius);
        circle->SetPosition(shape->GetGeometry()->center);
        circle->SetVisible(true);
        circle->SetModulationColor(collisionDataColor_);
        // AddGameObject only queues, so the displays join the layer at its next Update.
        AddGameObject(circle.Get());
        circleDisplays_.push_back(circle);
    }
    for (auto i = static_cast<std::int32_t>(lineDisplays_.size()) + 1; i < collision->GetLineSegmentsNumber(); ++i) {
        const Collision2D::StaticCollisionLineSegment* shape = collision->GetStaticLineSegment(i);
        if (!shape || !shape->GetGeometry())
            continue;
        Core::SmartPointer<Line> line = new Line(shape->GetGeometry()->a, shape->GetGeometry()->b);
        line->SetVisible(true);
        line->SetModulationColor(collisionDataColor_);
        AddGameObject(line.Get());
        lineDisplays_.push_back(line);
    }
}

void Layer::SetCollisionDataColor(const Math::Color& color)
{
    collisionDataColor_ = color;
    // Destroyed displays are dropped first, so only live objects get the new color.
    ForgetDestroyed(circleDisplays_);
    ForgetDestroyed(lineDisplays_);
    for (const auto& circle : circleDisplays_)
        circle->SetModulationColor(color);
    for (const auto& line : lineDisplays_)
        line->SetModulationColor(color);
}

} // namespace Kelvane
