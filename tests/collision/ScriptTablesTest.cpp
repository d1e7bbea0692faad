/*
 * Tests the collision library's script bindings in a Lua state. Record tables are built through
 * constructors defined in Lua, each binding table's row counts are audited, and bound methods are
 * called on frames, objects, shapes, engine and layers. The fixture first runs a prelude that
 * defines the point, vector and record constructors plus the array helpers, as the script host
 * does. SetGlobal pushes a bound C++ object under a name. BuildGlobal calls a C++ record builder,
 * checks that it left exactly one table on the stack, and stores it as t. Each test then runs Lua
 * asserts and checks the C++ side afterwards.
 */
#include "collision/CollisionEngine.h"
#include "collision/CollisionObjectId.h"
#include "collision/CollisionRecords.h"
#include "collision/DynamicCollisionCircle.h"
#include "collision/DynamicCollisionHotSpot.h"
#include "collision/DynamicCollisionLineSegment.h"
#include "core/ScriptBinding.h"
#include "tests/collision/CollisionTestSupport.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace Collision2D;

// The constructors as the script host's prelude defines them.
constexpr const char* kPrelude = R"lua(
function CreatePoint() return {className = "Point2D"} end
function CreateVector() return {className = "Vector2D"} end
for _, name in ipairs({"BRECT_C", "CIR_C", "LNS_C", "DGEO_C", "TMAP_C", "TMAP_DATA", "TMAP_DATA_BASE"}) do
    _G["Create" .. name] = function() return {className = name} end
end
function CreateArrayTable(t, a, b, c, d)
    t[1], t[2], t[3], t[4] = a, b, c, d
    return t
end
function CreateArrayTableVar(t, ...)
    local values = {...}
    for i = 1, select("#", ...) do t[i] = values[i] end
    return t
end
function P(x, y) local p = CreatePoint(); p.X = x; p.Y = y; return p end
)lua";

class ScriptTables : public KelTest::CollisionTest
{
protected:
    void SetUp() override
    {
        CollisionTest::SetUp();
        // Run returns the error text, which is empty when the chunk succeeds.
        ASSERT_EQ(lua.Run(kPrelude), "");
    }

    // Runs a chunk and expects it to run.
    void Script(const char* code) { EXPECT_EQ(lua.Run(code), "") << code; }

    template <typename T>
    void SetGlobal(const char* name, T& object)
    {
        // PushToScript leaves the bound value on top of the stack, and lua_setglobal pops it into
        // the named global.
        object.PushToScript(lua.Get());
        lua_setglobal(lua.Get(), name);
    }

    // Builds a record table into the global "t"; the builder must leave
    // exactly the table it returns.
    template <typename Builder, typename Record>
    void BuildGlobal(Builder build, const Record& record)
    {
        // The builder returns the stack index of its table. That index must be the old top plus
        // one, and the stack must have grown by exactly one.
        const int top = lua_gettop(lua.Get());
        const int position = build(lua.Get(), &record);
        ASSERT_EQ(position, top + 1);
        ASSERT_EQ(lua_gettop(lua.Get()), top + 1);
        ASSERT_TRUE(lua_istable(lua.Get(), -1));
        lua_setglobal(lua.Get(), "t");
    }

    KelTest::LuaTestState lua;
};

// rawget bypasses metatables, so each key must be stored in the table itself.
constexpr const char* kContactKeys = R"lua(
for _, key in ipairs({"id", "contactPosition", "contactOrientation", "penetrationDistance", "contactPoint",
                      "normal", "numberOfIntersectedPoints", "userId", "myLineSegmentUserId",
                      "myCircleUserId"}) do
    assert(rawget(t, key) ~= nil, key)
end
)lua";

TEST_F(ScriptTables, ContactRecordTable)
{
    CIR_C record;
    record.id = -5;
    // C++ index 3 appears as Lua index 4, and normal[1] as normal[2], since Lua arrays start at 1.
    record.contactPoint[3] = {7, 8};
    record.normal[1] = {0, -1};
    // The value is above the signed 32-bit range, so the assert checks that it reaches Lua as the
    // full unsigned number.
    record.userId = 4000000000u;
    BuildGlobal(&CreateCIR_C, record);
    Script(kContactKeys);
    Script(R"lua(
        assert(t.className == "CIR_C" and t.id == -5 and t.numberOfIntersectedPoints == 0)
        assert(t.userId == 4000000000)
        for i = 1, 4 do
            assert(t.myCircleUserId[i] == 192038273 and t.myLineSegmentUserId[i] == 192038273)
        end
        assert(t.contactPoint[4].className == "Point2D" and t.contactPoint[4].X == 7 and t.contactPoint[4].Y == 8)
        assert(t.normal[2].className == "Vector2D" and t.normal[2].Y == -1)
        assert(t.contactPosition.className == "Point2D")
    )lua");
    const int top = lua_gettop(lua.Get());
    // With no record the builder returns -1 and leaves the stack as it was.
    EXPECT_EQ(CreateLNS_C(lua.Get(), nullptr), -1);
    EXPECT_EQ(lua_gettop(lua.Get()), top);
}

TEST_F(ScriptTables, FailingConstructorsLeaveATableWithEveryKey)
{
    // Each setup breaks the record constructor or the helpers: the constructor is missing, raises
    // an error, returns a non-table or refuses writes, or the array and point helpers are removed.
    // The builder must still leave a table with every key.
    for (const char* setup : {"CreateCIR_C = nil", "CreateCIR_C = function() error('no') end",
                              "CreateCIR_C = function() return 5 end",
                              "CreateCIR_C = function() return setmetatable({}, {__newindex = error}) end",
                              "CreateArrayTable = nil; CreatePoint = nil"}) {
        SCOPED_TRACE(setup);
        // Rerunning the prelude restores what the previous iteration broke.
        Script(kPrelude);
        Script(setup);
        BuildGlobal(&CreateCIR_C, CIR_C());
        Script(kContactKeys);
    }
}

TEST_F(ScriptTables, BufferArraysCoverEveryHeldEntry)
{
    DGEO_C pair;
    // The Lua arrays run one past the current count: lineSegments holds 1 entry at count 0, and
    // after one AdvanceCircles circles holds 2 at count 1.
    pair.AdvanceCircles();
    BuildGlobal(&CreateDGEO_C, pair);
    Script(R"lua(
        assert(#t.lineSegments == 1 and #t.circles == 2)
        assert(t.lineSegments[1].className == "LNS_C" and t.circles[2].className == "CIR_C")
        assert(t.currentCirclesNumber == 1 and t.buffer_Circles == 5 and t.deltaBuffer == 5)
    )lua");

    TMAP_C tileMap;
    TMAP_DATA entry;
    entry.id = 200;
    entry.normal = {1, 0};
    // One new entry makes newEntries 2 long at count 1, the same one-past rule.
    tileMap.AddNewEntry(entry);
    BuildGlobal(&CreateTMAP_C, tileMap);
    Script(R"lua(
        assert(#t.newEntries == 2 and #t.staticEntries == 1)
        assert(t.newEntries[1].id == 200 and t.newEntries[1].normal.className == "Vector2D")
        assert(t.newEntries[1].position.className == "Point2D" and t.staticEntries[1].className == "TMAP_DATA_BASE")
        assert(t.currentNewIdsNumber == 1 and t.buffer_StaticIds == 20)
    )lua");

    BRECT_C rectangle;
    // The arguments are top, left, right, bottom, as the asserts read them back; the rectangle
    // comes out as a plain table without className.
    rectangle.rectangleIntersection = KelRect(4, 1, 2, 3);
    BuildGlobal(&CreateBRECT_C, rectangle);
    Script(R"lua(
        local r = t.rectangleIntersection
        assert(r.top == 4 and r.left == 1 and r.right == 2 and r.bottom == 3 and r.className == nil)
        assert(t.className == "BRECT_C" and t.id == 0 and t.contactOrientation == 0)
    )lua");
}

// One binding table with the method and property counts expected of it.
struct TableRows
{
    const Core::Script::BindingTable& table;
    std::size_t methods;
    std::size_t properties;
};

TEST_F(ScriptTables, EveryTableAuditsWithItsRowCount)
{
    const TableRows tables[] = {
        {KelRect::GetScriptTable(), 0, 4},
        {CollisionFrame::GetScriptTable(), 2, 0},
        {CollisionAnimation::GetScriptTable(), 1, 0},
        {CollisionActor::GetScriptTable(), 1, 0},
        {DynamicObject::GetScriptTable(), 25, 0},
        {DynamicCollisionCircle::GetScriptTable(), 2, 4},
        {DynamicCollisionLineSegment::GetScriptTable(), 2, 4},
        {DynamicCollisionHotSpot::GetScriptTable(), 8, 0},
        {StaticCollisionCircle::GetScriptTable(), 7, 1},
        {StaticCollisionLineSegment::GetScriptTable(), 7, 1},
        {CollisionEngine::GetScriptTable(), 28, 0},
        {CollisionLayer::GetScriptTable(), 4, 0},
    };
    for (const TableRows& rows : tables) {
        SCOPED_TRACE(rows.table.className);
        // An empty audit result is the pass condition.
        EXPECT_TRUE(Core::Script::AuditTable(rows.table).empty());
        EXPECT_EQ(rows.table.methods.size(), rows.methods);
        EXPECT_EQ(rows.table.properties.size(), rows.properties);
    }
}

TEST_F(ScriptTables, ActorTreeBuiltFromScript)
{
    KelTest::ActorTree tree;
    // Three animations of four frames each, so Frame(2, 3) below is the last frame.
    for (int a = 0; a < 3; ++a) {
        const int animation = tree.AddAnimation();
        for (int f = 0; f < 4; ++f)
            tree.AddFrame(animation);
    }
    CollisionFrame frame;
    CollisionAnimation animation;
    DynamicObject object;
    SetGlobal("actor", *tree.Get());
    SetGlobal("frame", frame);
    SetGlobal("animation", animation);
    SetGlobal("object", object);
    // After the four AddCollisionData calls the frame holds one hot spot, one segment and one
    // circle. Passing the actor to AddCollisionFrame adds no frame; only the frame itself is
    // added.
    Script(R"lua(
        frame:AddCollisionData(P(1, 2), 3, 4)
        frame:AddCollisionData(P(1, 2), true)
        frame:AddCollisionData(P(1, 2), P(3, 4), -1, true)
        frame:AddCollisionData(P(1, 2), 5, 6, false)
        frame:SetBoundingRectangle(object)
        object:AddCollisionData(actor, 2, 3)
        animation:AddCollisionFrame(actor)
        animation:AddCollisionFrame(frame)
    )lua");
    EXPECT_EQ(frame.GetHotSpotCount(), 1);
    ASSERT_EQ(frame.GetLineSegmentCount(), 1);
    // The segment's user id -1 reads back as 4294967295.
    EXPECT_EQ(frame.lineSegments[0]->GetUserId(), 4294967295u);
    EXPECT_EQ(frame.lineSegments[0]->Get(Flip::HFlip)->a, Math::Vector2D(-3, 4));
    ASSERT_EQ(frame.GetCircleCount(), 1);
    EXPECT_EQ(frame.circles[0]->Get(Flip::VFlip)->center, Math::Vector2D(1, 2));
    EXPECT_EQ(frame.circles[0]->Get(Flip::NoFlip)->radius, 5.0f);
    EXPECT_EQ(object.currentFrame, &tree.Frame(2, 3));
    ASSERT_EQ(animation.GetFrameCount(), 1);
    EXPECT_EQ(animation.frames[0], &frame);

    KelRect rectangle(10, 0, 4, 2);
    rectangle.PushToScript(lua.Get());
    lua_setglobal(lua.Get(), "rect");
    // The C++ rectangle keeps top 10 after the script sets 12, so the script works on a copy, and
    // the frame receives the changed copy.
    Script(R"lua(
        rect.top = 12
        assert(rect.top == 12 and rect.right == 4)
        frame:SetBoundingRectangle(rect)
        frame:SetBoundingRectangle(rect, false, 3)
    )lua");
    // The horizontal flip mirrors right 4 to left -4.
    EXPECT_EQ(frame.hFlipRectangle.left, -4.0f);
    EXPECT_EQ(frame.hFlipRectangle.top, 12.0f);
    EXPECT_EQ(rectangle.top, 10.0f);
    // Empties the list before the locals go out of scope, so the animation no longer refers to the
    // local frame.
    animation.frames.clear();
}

TEST_F(ScriptTables, DynamicObjectRows)
{
    auto tree = KelTest::MakeBoxActor(2, 1);
    tree->Frame(0, 0).AddCircle({0, 0}, 1, 7, true);
    tree->Frame(0, 0).AddHotSpot({1, 1}, true);
    DynamicObject object;
    DynamicObject bare;
    SetGlobal("object", object);
    SetGlobal("bare", bare);
    SetGlobal("actor", *tree->Get());
    Script(R"lua(
        object:SetCollisionActor(actor, 0, 0)
        object:SetZCollision(-1)
        object:SetPosition(5, P(10, 0))
        object:SetOldPosition(P(10, 0))
        object:SetOrientation(90)
        object:SetOldOrientation(90)
        object:SetUpdateOnIdle(true)
        object:SetCollisionType(true)
        object:SetCanCollid(258, true)
        object:SetCanCollid(3)
        object:SetCurrentCollisionFrame(0, 0, true)
        object:SetCollisionThickness(2.5)
        object:SetBoundingRectangleCheckingTileMap(false)
        bare:SetBoundingRectangle(object:GetBoundingRectangle())
    )lua");
    // These checks show how the script calls landed in C++: SetZCollision(-1) reads back as 254,
    // and SetCanCollid(258, true) is read back at index 2. SetCanCollid(3) with no flag leaves
    // index 3 at 0.
    EXPECT_EQ(object.zCollision, 254);
    EXPECT_EQ(object.position, Math::Vector2D(10, 0));
    EXPECT_EQ(object.orientation, 90.0f);
    EXPECT_TRUE(object.updateOnIdle);
    EXPECT_EQ(object.collisionType, 1);
    EXPECT_EQ(object.GetCanCollid(2), 1);
    EXPECT_EQ(object.GetCanCollid(3), 0);
    EXPECT_FALSE(object.horizontalFlip);
    EXPECT_EQ(object.collisionThickness, 2.5f);
    EXPECT_FALSE(object.boundingRectangleCheckingTileMap);
    object.PrepareFrame();
    // GetCurrentHotSpot with no argument returns nothing. The bare object has no actor, so
    // GetLineSegments gives nil and its current circles list is empty.
    Script(R"lua(
        assert(object:GetCanCollid(2) == true and object:GetCanCollid(3) == false)
        assert(object:GetBoundingRectangleCheckingTileMap() == false)
        assert(select("#", object:GetCurrentHotSpot()) == 0)
        local spot = object:GetCurrentHotSpot(256)
        assert(spot.className == "Point2D" and math.abs(spot.X - 9) < 1e-5 and math.abs(spot.Y - 1) < 1e-5)
        local r = object:GetCurrentBoundingRectangle()
        assert(math.abs(r.left - 9) < 1e-5 and math.abs(r.top - 2) < 1e-5)
        assert(#object:GetLineSegments() == 4 and #object:GetCircles() == 1 and #object:GetHotSpots() == 1)
        assert(object:GetCircles()[1]:GetUserId() == 7)
        local segments = object:GetCurrentLineSegments()
        assert(#segments == 4 and getmetatable(segments[1]) == "LineSegment2D")
        assert(math.abs(object:GetCurrentCircles()[1]:GetCenter().X - 10) < 1e-5)
        assert(#object:GetCurrentHotSpots() == 1)
        assert(bare:GetLineSegments() == nil and #bare:GetCurrentCircles() == 0)
    )lua");
    // Passing the object's rectangle to bare leaves bare's right edge at 0.
    EXPECT_EQ(bare.boundingRectangle.right, 0.0f);
}

TEST_F(ScriptTables, ShapeRows)
{
    CollisionFrame frame;
    frame.AddCircle({3, 4}, 2, 1, true);
    frame.AddLineSegment({1, 2}, {3, 4}, 1, true);
    frame.AddHotSpot({1, 2}, true);
    StaticCollisionCircle circle;
    StaticCollisionLineSegment segment;
    segment.SetGeometry(std::make_unique<Math::LineSegment2D>(Math::Vector2D(0, 0), Math::Vector2D(1, 0)));
    SetGlobal("circle", *frame.circles[0]);
    SetGlobal("segment", *frame.lineSegments[0]);
    SetGlobal("spot", *frame.hotSpots[0]);
    SetGlobal("staticCircle", circle);
    SetGlobal("staticSegment", segment);
    // In Lua, circle, segment and spot are the frame's shapes, and staticCircle and staticSegment
    // are the static ones. flipped is the frame circle's HVFlip geometry itself, so its
    // SetRadius(9) shows in C++.
    Script(R"lua(
        circle:SetUserId(-1)
        assert(circle:GetUserId() == 4294967295)
        local flipped = circle.circleHVFlip
        assert(flipped:GetCenter().X == -3 and flipped:GetRadius() == 2)
        flipped:SetRadius(9)
        circle.circleVFlip = flipped
        assert(segment.lineSegmentHFlip:GetPointA().X == -3)
        local h = spot:GetHotSpotHFlip()
        assert(h.className == "Point2D" and h.X == -1 and h.Y == 2)
        spot:SetHotSpotVFlip(P(5, 6))
        spot:SetHotSpotNoFlip()

        assert(staticCircle:GetCircle() == nil and staticCircle.circle == nil)
        staticCircle:SetCircle(flipped)
        staticCircle:SetZCollision(255)
        assert(staticCircle:GetZ_Collision() == 255 and staticCircle:GetId() >= 1)
        assert(staticSegment.lineSegment:GetPointB().X == 1)
        staticSegment.lineSegment = segment.lineSegmentNoFlip
        staticSegment:SetUserId(12)
        assert(staticSegment:GetUserId() == 12)
    )lua");
    EXPECT_EQ(frame.circles[0]->Get(Flip::VFlip)->radius, 9.0f);
    // The HVFlip radius is 9 because flipped is that geometry, and assigning it to circleVFlip
    // gives the VFlip slot the same radius.
    EXPECT_EQ(frame.circles[0]->Get(Flip::HVFlip)->radius, 9.0f);
    EXPECT_EQ(*frame.hotSpots[0]->GetHotSpot(Flip::VFlip), Math::Vector2D(5, 6));
    // SetHotSpotNoFlip with no point leaves the hot spot at (1, 2).
    EXPECT_EQ(*frame.hotSpots[0]->GetHotSpot(Flip::NoFlip), Math::Vector2D(1, 2));
    ASSERT_NE(circle.GetGeometry(), nullptr);
    // SetCircle gives the static circle flipped's radius 9.
    EXPECT_EQ(circle.GetGeometry()->radius, 9.0f);
    EXPECT_EQ(circle.GetZCollision(), 255);
    // Assigning the frame segment's NoFlip geometry gives the static segment end b = (3, 4).
    EXPECT_EQ(segment.GetGeometry()->b, Math::Vector2D(3, 4));
}

// Reading a shape's geometry gives the engine's own object: what the script
// changes in it, the engine sees.
TEST_F(ScriptTables, ShapeGeometryReadIsTheEnginesOwn)
{
    CollisionFrame frame;
    frame.AddCircle({3, 4}, 2, 1, true);
    frame.AddLineSegment({1, 2}, {3, 4}, 1, true);
    StaticCollisionCircle staticCircle;
    staticCircle.SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(0, 0), 5.0f));
    StaticCollisionLineSegment staticSegment;
    staticSegment.SetGeometry(std::make_unique<Math::LineSegment2D>(Math::Vector2D(0, 0), Math::Vector2D(1, 0)));
    SetGlobal("circle", *frame.circles[0]);
    SetGlobal("segment", *frame.lineSegments[0]);
    SetGlobal("staticCircle", staticCircle);
    SetGlobal("staticSegment", staticSegment);
    const auto circleRadius = [&](Flip flip) { return frame.circles[0]->Get(flip)->radius; };
    const auto segmentAX = [&](Flip flip) { return frame.lineSegments[0]->Get(flip)->a.x; };
    // Each case pairs a script write with a C++ read of the same geometry.
    const struct {
        const char* code;
        std::function<float()> seen;
    } cases[] = {
        {"circle.circleNoFlip:SetRadius(11)", [&] { return circleRadius(Flip::NoFlip); }},
        {"circle.circleHVFlip:SetRadius(12)", [&] { return circleRadius(Flip::HVFlip); }},
        {"circle.circleHFlip:SetRadius(13)", [&] { return circleRadius(Flip::HFlip); }},
        {"circle.circleVFlip:SetRadius(14)", [&] { return circleRadius(Flip::VFlip); }},
        {"segment.lineSegmentNoFlip:SetPointA(P(15, 0))", [&] { return segmentAX(Flip::NoFlip); }},
        {"segment.lineSegmentHVFlip:SetPointA(P(16, 0))", [&] { return segmentAX(Flip::HVFlip); }},
        {"segment.lineSegmentHFlip:SetPointA(P(17, 0))", [&] { return segmentAX(Flip::HFlip); }},
        {"segment.lineSegmentVFlip:SetPointA(P(18, 0))", [&] { return segmentAX(Flip::VFlip); }},
        {"staticCircle.circle:SetRadius(19)", [&] { return staticCircle.GetGeometry()->radius; }},
        {"staticCircle:GetCircle():SetRadius(20)", [&] { return staticCircle.GetGeometry()->radius; }},
        {"staticSegment.lineSegment:SetPointA(P(21, 0))", [&] { return staticSegment.GetGeometry()->a.x; }},
        {"staticSegment:GetLineSegment():SetPointA(P(22, 0))", [&] { return staticSegment.GetGeometry()->a.x; }},
    };
    // The cases write 11, 12 and so on in order, and each read must show the value its own case
    // wrote.
    float expected = 11.0f;
    for (const auto& c : cases) {
        Script(c.code);
        EXPECT_EQ(c.seen(), expected) << c.code;
        expected += 1.0f;
    }
}

// A geometry read from a shape is the shape's, in any script state: once the
// shape is gone, using it is a script error, never a read of freed memory.
TEST_F(ScriptTables, ShapeGeometryGoesWithItsShape)
{
    auto circle = std::make_unique<StaticCollisionCircle>();
    circle->SetGeometry(std::make_unique<Math::Circle2D>(Math::Vector2D(0, 0), 5.0f));
    SetGlobal("staticCircle", *circle);
    Script("kept = staticCircle.circle; assert(kept:GetRadius() == 5)");
    // Handed to another state, it is still the shape's.
    lua_State* state = lua.Get();
    // lua_newthread pushes the new thread onto state's stack, and the userdata is copied onto
    // other's stack.
    lua_State* other = lua_newthread(state);
    lua_getglobal(state, "kept");
    ASSERT_TRUE(Core::Script::CopyUserdata(state, -1, other));
    lua_getfield(other, -1, "SetRadius");
    // The method goes below the userdata, so the call receives self and 7.
    lua_insert(other, -2);
    lua_pushnumber(other, 7);
    lua_call(other, 2, 0);
    // Pops kept and the thread from state's stack.
    lua_pop(state, 2);
    EXPECT_EQ(circle->GetGeometry()->radius, 7.0f);
    circle.reset();
    // After the shape is destroyed, calling through the kept reference is a script error whose
    // text contains "no longer exists".
    EXPECT_NE(lua.Run("kept:GetRadius()").find("no longer exists"), std::string::npos);
}

TEST_F(ScriptTables, EngineAndLayerRows)
{
    CollisionEngine engine;
    engine.AddLayer();
    auto tree = KelTest::MakeBoxActor(2, 2);
    auto object = KelTest::MakeObject(tree->Get(), 0);
    DynamicObject& stored = *object;
    const std::int32_t id = engine.AddObject(object.release(), 0, {});
    const std::int32_t circleId = KelTest::AddStaticCircle(*engine.GetLayer(0), {5, 5}, 1);
    KelTest::AddStaticSegment(*engine.GetLayer(0), {0, 0}, {9, 9});
    KelTest::AddStaticSegment(*engine.GetLayer(0), {0, 0}, {9, 0});
    // Removes the segment with id 1, the first added; the other two remain.
    engine.RemoveObject(CollisionObjectId::Pack(kStaticLineSegmentBand + 1, 0, 0));
    stored.PrepareFrame();
    SetGlobal("engine", engine);
    SetGlobal("layer", *engine.GetLayer(0));
    // The id is pushed as its unsigned 32-bit value.
    lua_pushnumber(lua.Get(), static_cast<std::uint32_t>(id));
    lua_setglobal(lua.Get(), "id");
    lua_pushnumber(lua.Get(), circleId);
    lua_setglobal(lua.Get(), "circleId");
    // Set to 20 so the rejected calls can be seen leaving it there: 1 and 10001 are refused, 10000
    // is taken, and a call with no value changes nothing.
    MaximumInterpolationValue = 20;
    // circleId names a static circle, so the dynamic-object getters give false, 0 or nil for it.
    // The Number rows report 3 segments and 2 circles while the lists hold one each, and
    // GetStaticLineSegments(256) is answered as layer 0.
    Script(R"lua(
        engine:SetMaximumInterpolationValue(1)
        engine:SetMaximumInterpolationValue(10001)
        assert(engine:GetMaximumInterpolationValue() == 20)
        engine:SetMaximumInterpolationValue(10000)
        assert(engine:GetMaximumInterpolationValue() == 10000)
        engine:SetMaximumInterpolationValue()

        -- Too few arguments: nothing back, nothing changed.
        for _, name in ipairs({"ObjectInCollision", "SetObjectZCollision", "GetObjectZCollision",
                               "SetDynamicObjectCanCollid", "GetDynamicObjectCanCollid",
                               "SetDynamicObjectCollisionType", "GetDynamicObjectUpdateOnIdle",
                               "SetDynamicObjectCollisionThickness", "GetStaticCircles",
                               "GetStaticCirclesNumber", "GetDynamicObjectCircles",
                               "SetObjectBoundingRectangle", "GetObjectBoundingRectangle",
                               "SetDynamicObjectBoundingRectangleCheckingTileMap"}) do
            assert(select("#", engine[name](engine)) == 0, name)
        end
        assert(select("#", engine:SetDynamicObjectCanCollid(id, 4)) == 0)
        assert(select("#", engine:SetObjectZCollision(id)) == 0)

        assert(engine:ObjectInCollision(id) == false)
        assert(engine:SetObjectZCollision(id, 255) == 1 and engine:GetObjectZCollision(id) == 0)
        engine:SetDynamicObjectCanCollid(id, 260, true)
        assert(engine:GetDynamicObjectCanCollid(id, 4) == true and engine:GetDynamicObjectCanCollid(circleId, 4) == false)
        engine:SetDynamicObjectCollisionType(id, true)
        assert(engine:GetDynamicObjectCollisionType(id) == true)
        engine:SetDynamicObjectUpdateOnIdle(id, true)
        engine:SetDynamicObjectUpdateOnIdle(id)
        assert(engine:GetDynamicObjectUpdateOnIdle(id) == false)
        engine:SetDynamicObjectCollisionThickness(id, 3)
        assert(engine:GetDynamicObjectCollisionThickness(id) == 3)
        assert(engine:GetDynamicObjectCollisionThickness(circleId) == 0)
        engine:SetDynamicObjectBoundingRectangleCheckingTileMap(id, false)
        assert(engine:GetDynamicObjectBoundingRectangleCheckingTileMap(id) == false)

        assert(#engine:GetStaticLineSegments(256) == 1 and #engine:GetStaticCircles(0) == 1)
        assert(engine:GetStaticLineSegmentsNumber(0) == 3 and engine:GetStaticCirclesNumber(0) == 2)
        assert(engine:GetStaticCircles(1) == nil and engine:GetStaticCirclesNumber(7) == nil)
        assert(#layer:GetLineSegments() == 1 and layer:GetLineSegments()[1]:GetId() == 2)
        assert(#layer:GetCircles() == 1 and layer:GetLineSegmentsNumber() == 3 and layer:GetCirclesNumber() == 2)

        assert(#engine:GetDynamicObjectLineSegments(id) == 4 and #engine:GetDynamicObjectHotSpots(id) == 0)
        assert(engine:GetDynamicObjectCircles(circleId) == nil)
        assert(#engine:GetCurrentDynamicObjectLineSegments(id) == 4)
        assert(#engine:GetCurrentDynamicObjectCircles(id) == 0 and #engine:GetCurrentDynamicObjectHotSpots(id) == 0)

        local r = engine:GetObjectBoundingRectangle(id)
        r.right = 40
        engine:SetObjectBoundingRectangle(id, r)
        assert(engine:GetObjectBoundingRectangle(id).right == 40)
        assert(engine:GetObjectBoundingRectangle(circleId).right == 0)
        assert(engine:GetCurrentObjectBoundingRectangle(id).right == 2)
    )lua");
    // The C++ object shows what the script set through the engine: thickness 3, the rectangle's
    // right edge 40, and CanCollid set at 4 by the value 260.
    EXPECT_EQ(MaximumInterpolationValue, 10000);
    EXPECT_EQ(stored.zCollision, 254);
    EXPECT_EQ(stored.collisionThickness, 3.0f);
    EXPECT_EQ(stored.boundingRectangle.right, 40.0f);
    EXPECT_EQ(stored.GetCanCollid(4), 1);
}

} // namespace
