// Every script row that sets a coordinate, angle or distance, walked with NaN,
// infinities, 0, negative and huge values: what a row accepts, the streams of
// the engine and of the actor must carry back, also after a frame has run
// with it.
#include "collision/CollisionEngine.h"
#include "core/MemoryFile.h"
#include "core/ScriptBinding.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/collision/TileMapTestSupport.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Collision2D;
using Bytes = std::vector<std::uint8_t>;

constexpr const char* kSetterPrelude = R"lua(
function CreatePoint() return {className = "Point2D"} end
function CreateVector() return {className = "Vector2D"} end
function P(x, y) local p = CreatePoint(); p.X = x; p.Y = y; return p end
)lua";

// Each row with %s where the value goes. The rectangle rows change a copy of
// the current rectangle.
constexpr const char* kRows[] = {
    "engine:SetDynamicObjectCollisionThickness(movingId, %s)",
    "local r = engine:GetObjectBoundingRectangle(movingId); r.top = %s; engine:SetObjectBoundingRectangle(movingId, r)",
    "local r = engine:GetObjectBoundingRectangle(mapId); r.left = %s; engine:SetObjectBoundingRectangle(mapId, r)",
    "object:SetPosition(P(%s, 1))",
    "object:SetOldPosition(P(1, %s))",
    "object:SetOrientation(%s)",
    "object:SetOldOrientation(%s)",
    "object:SetCollisionThickness(%s)",
    "local r = object:GetBoundingRectangle(); r.right = %s; object:SetBoundingRectangle(r)",
    "map:SetPosition(P(%s, 1))",
    "local r = map:GetBoundingRectangle(); r.bottom = %s; map:SetBoundingRectangle(r)",
    "frame:AddCollisionData(P(%s, 1), P(1, 1), 3, true)",
    "frame:AddCollisionData(P(1, 1), %s, 3, true)",
    "frame:AddCollisionData(P(1, %s), false)",
    "local r = object:GetBoundingRectangle(); r.left = %s; frame:SetBoundingRectangle(r, true)",
    "spot:SetHotSpotVFlip(P(%s, 1))",
    "local c = circle.circleNoFlip; c:SetRadius(%s); circle.circleHFlip = c",
    "local s = segment.lineSegmentNoFlip; s:SetPointA(P(1, %s)); segment.lineSegmentVFlip = s",
    "local c = staticCircle:GetCircle(); c:SetRadius(%s); staticCircle:SetCircle(c)",
    "local s = staticSegment:GetLineSegment(); s:SetPointA(P(%s, 1)); staticSegment.lineSegment = s",
};

// NaN, both infinities, 0, negative, huge (finite as a double, infinite as a
// float) and huge and finite.
constexpr const char* kValues[] = {"0/0", "math.huge", "-math.huge", "0", "-1", "1e39", "-1e39", "1e30", "-1e30"};

class SetterValues : public KelTest::CollisionTest
{
protected:
    // A layer with a moving box whose frame also holds a circle and a hot
    // spot, a static circle, a static segment and a tile map; the ids of the
    // box and the map are the globals movingId and mapId.
    void Build()
    {
        tree_ = KelTest::MakeBoxActor(5, 5);
        CollisionFrame& frame = tree_->Frame(0, 0);
        frame.AddCircle({0, 0}, 2, 5, true);
        frame.AddHotSpot({1, 2}, true);
        engine_.Reset();
        engine_.AddLayer();
        CollisionLayer& layer = *engine_.GetLayer(0);
        const std::int32_t movingId = engine_.AddObject(KelTest::MakeObject(tree_->Get()).release(), 0, {10, 10});
        KelTest::AddStaticCircle(layer, {50, 50}, 5);
        KelTest::AddStaticSegment(layer, {0, 0}, {10, 10});
        const std::int32_t mapId =
            engine_.AddObject(KelTest::MakeTileMap(KelTest::TileMapLayout(2, 2, 16)).release(), 0, {});
        for (auto [name, id] : {std::pair{"movingId", movingId}, std::pair{"mapId", mapId}}) {
            lua_pushinteger(lua_.Get(), id);
            lua_setglobal(lua_.Get(), name);
        }
        engine_.Update(1.0f / 60.0f);

        DynamicObject& object = *layer.GetDynamicObject(1);
        const auto set = [this](const char* name, auto& value) {
            value.PushToScript(lua_.Get());
            lua_setglobal(lua_.Get(), name);
        };
        set("engine", engine_);
        set("object", object);
        set("map", *layer.GetTileMap(1));
        set("frame", frame);
        set("spot", *frame.hotSpots[0]);
        set("circle", *frame.circles[0]);
        set("segment", *frame.lineSegments[0]);
        set("staticCircle", *layer.GetStaticCircle(1));
        set("staticSegment", *layer.GetStaticLineSegment(1));
    }

    // The engine and the actor come back from their streams as they were
    // written.
    void ExpectRoundTrips(const std::string& code)
    {
        const Bytes engineBytes = KelTest::BytesOf([&](Core::File& f) { engine_.Write(f); });
        Core::MemoryFile engineFile(engineBytes.data(), static_cast<int>(engineBytes.size()));
        CollisionEngine read;
        ASSERT_TRUE(read.Read(engineFile)) << code;
        EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), engineBytes) << code;

        const Bytes actorBytes = KelTest::BytesOf([&](Core::File& f) { tree_->Get()->Write(f); });
        Core::MemoryFile actorFile(actorBytes.data(), static_cast<int>(actorBytes.size()));
        // Actors free their animations and frames only through DeleteCollisionActor.
        const std::unique_ptr<CollisionActor, void (*)(CollisionActor*)> actor(new CollisionActor(),
                                                                               &DeleteCollisionActor);
        ASSERT_TRUE(actor->Read(actorFile)) << code;
        EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { actor->Write(f); }), actorBytes) << code;
    }

    std::unique_ptr<KelTest::ActorTree> tree_;
    CollisionEngine engine_;
    KelTest::LuaTestState lua_;
};

TEST_F(SetterValues, WhatEveryRowAcceptsRoundTrips)
{
    ASSERT_EQ(lua_.Run(kSetterPrelude), "");
    for (const char* row : kRows) {
        for (const char* value : kValues) {
            Build();
            std::string code(row);
            code.replace(code.find("%s"), 2, value);
            ASSERT_EQ(lua_.Run(code.c_str()), "") << code;
            // Right after the row, and after a frame run with what it set.
            ExpectRoundTrips(code);
            engine_.Update(1.0f / 60.0f);
            ExpectRoundTrips(code);
        }
    }
}

} // namespace
