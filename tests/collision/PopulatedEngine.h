#pragma once

#include "collision/CollisionEngine.h"
#include "collision/CollisionObjectId.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/collision/TileMapTestSupport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace KelTest {

// An engine holding something of everything a stream carries: three layers,
// a grid of its own on layer 0, moving objects with results of every kind,
// partners and settings, static circles and segments, an animated tile map
// and a never-loaded one, and a removed position of every kind. The actors
// live as long as the scene.
class PopulatedEngine
{
    // Before the engine, so they outlive its objects.
    std::unique_ptr<ActorTree> box_;
    std::unique_ptr<ActorTree> spots_;

public:
    PopulatedEngine()
        : box_(MakeBoxActor(10, 10))
        , spots_(std::make_unique<ActorTree>())
    {
        Collision2D::CollisionFrame& frame = spots_->AddFrame(spots_->AddAnimation());
        frame.SetBoundingRectangle(Collision2D::KelRect(10, -10, 10, -10), true);
        frame.AddHotSpot({0, 0}, true);
        Build();
    }

    Collision2D::CollisionEngine engine;
    // Ids of the layer-0 moving objects in the order added; the second one is
    // removed.
    std::vector<std::int32_t> moving;

private:
    std::int32_t AddMoving(Math::Vector2D from, Math::Vector2D to, std::uint8_t collisionType,
                           Collision2D::CollisionActor* actor = nullptr)
    {
        auto object = MakeObject(actor ? actor : box_->Get(), collisionType);
        Pose(*object, from, to);
        const std::int32_t id = engine.AddObject(object.release(), 0, to);
        moving.push_back(id);
        return id;
    }

    void Build()
    {
        using namespace Collision2D;
        engine.Reset();
        engine.AddLayer();
        engine.AddLayer();
        engine.AddLayer();
        // Small grids keep the stream short.
        engine.SetLayerPartition(0, {-100, -50}, 1000, 800, 400);
        engine.SetLayerPartition(1, {}, 100, 100, 200);
        engine.SetLayerPartition(2, {}, 100, 100, 200);
        CollisionLayer& layer = *engine.GetLayer(0);
        layer.layerRectangle = KelRect(800, -100, 1000, -50);
        layer.layerPoint = {12, 34};

        AddStaticCircle(layer, {322, 8}, 5, 7);
        AddStaticCircle(layer, {500, 100}, 15, 8, 3);
        AddStaticCircle(layer, {700, 700}, 5);
        AddStaticSegment(layer, {0, 0}, {400, 0}, 3);
        AddStaticSegment(layer, {200, -40}, {200, 200}, 4, 2);
        AddStaticSegment(layer, {900, 0}, {900, 700});

        // A box onto the segment at y = 0 and the first circle, and into a
        // resting box tested on idle; a second object to be removed; a pair
        // tested by their rectangles over the tile map; one crossing the map
        // by its hot spot.
        const std::int32_t a = AddMoving({300, 25}, {310, 8}, 1);
        AddMoving({150, 300}, {150, 310}, 1);
        const std::int32_t b = AddMoving({292, 8}, {292, 8}, 1);
        const std::int32_t rectangle = AddMoving({400, 400}, {405, 400}, 0);
        AddMoving({418, 400}, {418, 400}, 0);
        const std::int32_t spot = AddMoving({450, 450}, {490, 450}, 1, spots_->Get());
        engine.GetDynamicObject(b)->SetUpdateOnIdle(true);
        engine.GetDynamicObject(a)->SetCollisionThickness(2.5f);
        engine.GetDynamicObject(a)->SetCanCollid(9, 1);
        engine.GetDynamicObject(spot)->SetBoundingRectangleCheckingTileMap(false);
        engine.GetDynamicObject(spot)->SetCanCollid(4, 1);
        engine.GetDynamicObject(rectangle)->SetCanCollid(4, 1);

        TileMapContent content = TileMapLayout(8, 8, 32, 2);
        content.tiles[0].frames = {{1, 0.01f, 21}, {2, 0.01f, 22}, {3, 0.5f, 23}};
        content.tiles[1].isActivated = false;
        content.usedCells = {{0, 0, 0}, {1, 0, 1}, {2, 2, 0}, {3, 2, 1}};
        auto map = MakeTileMap(std::move(content));
        map->SetZCollision(4);
        engine.AddObject(map.release(), 0, {380, 380});
        auto removedMap = MakeTileMap(TileMapLayout(2, 2, 16));
        const std::int32_t removedMapId = engine.AddObject(removedMap.release(), 0, {0, 0});

        engine.Update(1.0f / 60.0f);

        engine.RemoveObject(moving[1]);
        engine.RemoveObject(CollisionObjectId::Pack(kStaticCircleBand + 2, 0, 0));
        engine.RemoveObject(CollisionObjectId::Pack(kStaticLineSegmentBand + 2, 0, 0));
        engine.RemoveObject(removedMapId);

        CollisionLayer& last = *engine.GetLayer(2);
        AddStaticCircle(last, {10, 10}, 3);
        AddStaticSegment(last, {0, 0}, {50, 50});
        engine.AddObject(new TileMap(), 2, {5, 5});
    }
};

} // namespace KelTest
