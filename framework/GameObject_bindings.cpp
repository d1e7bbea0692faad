/*
 * Binds GameObject methods to Lua. Each bound function takes the Lua state and the object the call
 * was made on, reads its arguments by stack position, calls the object and returns how many values
 * it pushed. A missing or wrongly typed argument usually makes a binding return nothing at all,
 * while the collision-record queries push nil when no results exist. Helpers in the unnamed
 * namespace handle the shared work: parsing numbers, point tables and integer filter lists, and
 * pushing results through Results. kTable ties everything to the class name GameObject, and
 * GetScriptTable and PushToScript hand that table to the engine.
 */
#include "framework/GameObject.h"

#include "collision/CollisionRecords.h"
#include "collision/DynamicObject.h"
#include "collision/TileMap.h"
#include "framework/CollisionResultsHandle.h"
#include "framework/GameObjectScriptRows.h"
#include "framework/KelPlayer.h"
#include "framework/Layer.h"
#include "framework/ScriptProtocol.h"
#include "math/ScriptRows.h"
#include "physics/Force.h"

#include <initializer_list>
#include <optional>

namespace Kelvane {

namespace GameObjectScriptRows {

namespace {

using Core::Script::CheckedInt;
using Core::Script::PushOwnClass;
using Math::ScriptRows::Results;

// GetMount, GetScriptTable and PushToScript all push or return objects with this one table.
constexpr Core::Script::BindingTable kTable{"GameObject", kMethods};

// Gives nullopt for anything lua_isnumber rejects; a numeric string such as "2.5" passes, because
// Lua converts it. The double is narrowed through ToFloat.
std::optional<float> Number(lua_State* state, int position)
{
    if (!lua_isnumber(state, position))
        return std::nullopt;
    return Core::Script::ToFloat(lua_tonumber(state, position));
}

// A table only: anything else leaves the value to the caller.
std::optional<Math::Vector2D> TablePoint(lua_State* state, int position)
{
    if (!lua_istable(state, position))
        return std::nullopt;
    const Core::Script::Point point = Core::Script::ScriptToPoint(state, position);
    return Math::Vector2D(point.x, point.y);
}

// A Point2D, or two numbers.
std::optional<Math::Vector2D> PointOrNumbers(lua_State* state)
{
    // A table at argument 1 wins. Otherwise arguments 1 and 2 must both be numbers: (3, 4) gives
    // (3, 4), while (3) or (3, "x") gives nullopt and the setter does nothing.
    if (const std::optional<Math::Vector2D> point = TablePoint(state, 1))
        return point;
    const std::optional<float> x = Number(state, 1);
    const std::optional<float> y = Number(state, 2);
    if (!x || !y)
        return std::nullopt;
    return Math::Vector2D(*x, *y);
}

// Returns the count Results reports, which callers hand straight back to Lua as their result
// count.
int PushNumber(lua_State* state, float value)
{
    return Results(state).Number(value).Count();
}

int PushBoolean(lua_State* state, bool value)
{
    return Results(state).Boolean(value).Count();
}

// Pushes nothing and returns 0 when the stack cannot grow by one slot.
int PushNil(lua_State* state)
{
    if (!lua_checkstack(state, 1))
        return 0;
    lua_pushnil(state);
    return 1;
}

// A record table made by its builder; nil for a record outside the results.
template <typename Record>
int PushRecord(lua_State* state, int (*create)(lua_State*, const Record*), const Record* record)
{
    // The builder's return decides the outcome: below zero means no record, so nil is pushed; zero
    // means nothing was pushed; a positive value means one table is on the stack.
    const int position = create(state, record);
    if (position < 0)
        return PushNil(state);
    return position == 0 ? 0 : 1;
}

// Runs query on the results with the index argument; nil without results.
template <typename Query>
int RecordQuery(lua_State* state, GameObject& self, Query query)
{
    // A non-integer index returns nothing, before the results are fetched.
    const std::optional<int> index = CheckedInt(state, 1);
    if (!index)
        return 0;
    const CollisionResultsHandle results = self.GetCollisionResults();
    // When there is no results object at all, the binding gives nil instead of looking up a
    // record.
    if (!results.GetResults())
        return PushNil(state);
    return query(results, *index);
}

// The member pointer picks r, g or b, and the other channels keep their values. A non-number
// leaves the color alone, and nothing is returned either way.
int ColorComponent(lua_State* state, GameObject& self, float Math::Color::*component)
{
    const std::optional<float> value = Number(state, 1);
    if (value) {
        Math::Color color = self.GetModulationColor();
        color.*component = *value;
        self.SetModulationColor(color);
    }
    return 0;
}

template <bool (CollisionResultsHandle::*Test)(std::uint32_t) const>
int UserIdTest(lua_State* state, GameObject& self)
{
    // A non-integer argument returns nothing. The cast wraps modulo 2^32, so -2 becomes
    // 4294967294.
    const std::optional<int> userId = CheckedInt(state, 1);
    if (!userId)
        return 0;
    // User ids are unsigned 32-bit: -1 names the last one.
    return PushBoolean(state, (self.GetCollisionResults().*Test)(static_cast<std::uint32_t>(*userId)));
}

template <bool (CollisionResultsHandle::*One)(std::int32_t) const,
          bool (CollisionResultsHandle::*Two)(std::int32_t, std::uint32_t) const>
int OwnShapeTest(lua_State* state, GameObject& self)
{
    const std::optional<int> ownId = CheckedInt(state, 1);
    if (!ownId)
        return 0;
    const CollisionResultsHandle results = self.GetCollisionResults();
    // The argument count picks the test: one argument calls the one-id overload, and a second
    // argument calls the two-id overload with that id cast to unsigned as in UserIdTest.
    if (lua_gettop(state) < 2)
        return PushBoolean(state, (results.*One)(*ownId));
    const std::optional<int> otherId = CheckedInt(state, 2);
    if (!otherId)
        return 0;
    return PushBoolean(state, (results.*Two)(*ownId, static_cast<std::uint32_t>(*otherId)));
}

// The filter fields in their argument order, then the tile-map result index
// and the first position; every one an integer.
int TileMapEntries(lua_State* state, GameObject& self, TileMapEntryList list,
                   std::initializer_list<std::int32_t TileMapEntryFilter::*> fields)
{
    TileMapEntryFilter filter;
    int position = 1;
    // Fields are filled from argument 1 in list order. With four fields, arguments 1 to 4 fill
    // them, argument 5 is the result index and argument 6 the first position.
    for (std::int32_t TileMapEntryFilter::*field : fields) {
        const std::optional<int> value = CheckedInt(state, position++);
        if (!value)
            return 0;
        filter.*field = *value;
    }
    const std::optional<int> resultIndex = CheckedInt(state, position);
    const std::optional<int> firstPosition = CheckedInt(state, position + 1);
    // Any bad integer, or a stack that cannot grow by three slots, returns nothing before the
    // query runs.
    if (!resultIndex || !firstPosition || !lua_checkstack(state, 3))
        return 0;
    const std::vector<int> entries = self.GetCollisionResults().GetTileMapEntries(list, filter, *resultIndex, *firstPosition);
    // The table is sized for the entries and filled from key 1, so Lua sees a sequence; no entries
    // gives an empty table.
    lua_createtable(state, static_cast<int>(entries.size()), 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        lua_pushinteger(state, entries[i]);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

} // namespace

int AddManagedObject(lua_State* state, GameObject& self)
{
    return ScriptProtocol::AddManagedObject(state, self);
}

int GetMount(lua_State* state, GameObject& self)
{
    // A non-integer index returns nothing, and so does a failed push.
    const std::optional<int> index = CheckedInt(state, 1);
    if (!index)
        return 0;
    // Children are seen as plain game objects, whatever their class.
    return Core::PushObject(state, self.GetMount(*index), kTable) ? 1 : 0;
}

// Accepts a point table or two numbers; any other argument is ignored without error.
int SetPosition(lua_State* state, GameObject& self)
{
    if (const std::optional<Math::Vector2D> position = PointOrNumbers(state))
        self.SetPosition(*position);
    return 0;
}

int SetOldPosition(lua_State* state, GameObject& self)
{
    if (const std::optional<Math::Vector2D> position = PointOrNumbers(state))
        self.SetOldPosition(*position);
    return 0;
}

// Only a table is accepted here, unlike SetPosition, which also takes two numbers.
int SetDirection(lua_State* state, GameObject& self)
{
    if (const std::optional<Math::Vector2D> direction = TablePoint(state, 1))
        self.SetDirection(*direction);
    return 0;
}

int GetDirectionX(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetDirection().x);
}

int GetDirectionY(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetDirection().y);
}

// Both numbers are needed; a single number changes nothing.
int SetScale(lua_State* state, GameObject& self)
{
    const std::optional<float> x = Number(state, 1);
    const std::optional<float> y = Number(state, 2);
    if (x && y)
        self.SetScale(*x, *y);
    return 0;
}

// Both scales go back together as one vector value through Results.
int GetScale(lua_State* state, GameObject& self)
{
    return Results(state).Vector(Math::Vector2D(self.GetScaleX(), self.GetScaleY())).Count();
}

int SetCenter(lua_State* state, GameObject& self)
{
    if (const std::optional<Math::Vector2D> center = TablePoint(state, 1))
        self.SetCenter(*center);
    return 0;
}

int GetCenterX(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetCenter().x);
}

int GetCenterY(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetCenter().y);
}

// A non-table argument returns before any conversion; otherwise the table's alpha is taken along
// with r, g and b.
int SetModulationColor(lua_State* state, GameObject& self)
{
    if (!lua_istable(state, 1))
        return 0;
    const Core::Script::Color color = Core::Script::ScriptToColor(state, 1);
    self.SetModulationColor(Math::Color(color.r, color.g, color.b, color.a));
    return 0;
}

// Only r, g and b have single-channel setters and getters in this file.
int SetModulationR(lua_State* state, GameObject& self)
{
    return ColorComponent(state, self, &Math::Color::r);
}

int SetModulationG(lua_State* state, GameObject& self)
{
    return ColorComponent(state, self, &Math::Color::g);
}

int SetModulationB(lua_State* state, GameObject& self)
{
    return ColorComponent(state, self, &Math::Color::b);
}

int GetModulationR(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetModulationColor().r);
}

int GetModulationG(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetModulationColor().g);
}

int GetModulationB(lua_State* state, GameObject& self)
{
    return PushNumber(state, self.GetModulationColor().b);
}

int AddCollision(lua_State* state, GameObject& self)
{
    // A dynamic object is tried first, then a tile map; argument 2 must be the integer layer
    // index.
    Collision2D::MainCollisionObject* object = Core::Script::ToObject<Collision2D::DynamicObject>(state, 1);
    if (!object)
        object = Core::Script::ToObject<Collision2D::TileMap>(state, 1);
    const std::optional<int> layerIndex = CheckedInt(state, 2);
    if (!object || !layerIndex)
        return 0;
    return PushBoolean(state, self.AddCollision(object, *layerIndex));
}

int AddPhysicalProperties(lua_State* state, GameObject& self)
{
    const auto* massProperties = Core::Script::ToObject<Physics2D::MassProperties>(state, 1);
    // Mass properties and an integer solver kind are both required; if either is missing, nothing
    // is returned.
    const std::optional<int> solverKind = CheckedInt(state, 2);
    if (!massProperties || !solverKind)
        return 0;
    return PushBoolean(state, self.AddPhysicalProperties(*massProperties, *solverKind));
}

int RemovePhysicalProperties(lua_State* state, GameObject& self)
{
    return PushBoolean(state, self.RemovePhysicalProperties());
}

int SetMassProperties(lua_State* state, GameObject& self)
{
    if (const auto* massProperties = Core::Script::ToObject<Physics2D::MassProperties>(state, 1))
        self.SetMassProperties(*massProperties);
    return 0;
}

int GetMassProperties(lua_State* state, GameObject& self)
{
    return Results(state).Value(self.GetMassProperties()).Count();
}

int GetCenterOfMass(lua_State* state, GameObject& self)
{
    Math::Vector2D center;
    // If the getter fails, nothing is pushed and the script receives no value.
    return self.GetCenterOfMass(center) ? Results(state).Point(center).Count() : 0;
}

int SetVelocity(lua_State* state, GameObject& self)
{
    const std::optional<Math::Vector2D> velocity = TablePoint(state, 1);
    // A non-table argument returns nothing; otherwise the setter's success comes back as a
    // boolean.
    return velocity ? PushBoolean(state, self.SetVelocity(*velocity)) : 0;
}

int GetVelocity(lua_State* state, GameObject& self)
{
    Math::Vector2D velocity;
    return self.GetVelocity(velocity) ? Results(state).Vector(velocity).Count() : 0;
}

int SetAngularVelocity(lua_State* state, GameObject& self)
{
    const std::optional<float> value = Number(state, 1);
    return value ? PushBoolean(state, self.SetAngularVelocity(*value)) : 0;
}

int GetAngularVelocity(lua_State* state, GameObject& self)
{
    float degreesPerSecond = 0.0f;
    // The getter's return is not checked; the value starts at 0 before the call.
    self.GetAngularVelocity(degreesPerSecond);
    return PushNumber(state, degreesPerSecond);
}

int SetSpeed(lua_State* state, GameObject& self)
{
    const std::optional<float> value = Number(state, 1);
    return value ? PushBoolean(state, self.SetSpeed(*value)) : 0;
}

int GetSpeed(lua_State* state, GameObject& self)
{
    float speed = 0.0f;
    // As with angular velocity, the getter's return is not checked and the value starts at 0.
    self.GetSpeed(speed);
    return PushNumber(state, speed);
}

int SetVelocityDirection(lua_State* state, GameObject& self)
{
    const std::optional<Math::Vector2D> direction = TablePoint(state, 1);
    return direction ? PushBoolean(state, self.SetVelocityDirection(*direction)) : 0;
}

int GetVelocityDirection(lua_State* state, GameObject& self)
{
    Math::Vector2D direction;
    return self.GetVelocityDirection(direction) ? Results(state).Vector(direction).Count() : 0;
}

int AddForce(lua_State* state, GameObject& self)
{
    Physics2D::Force* force = Core::Script::ToObject<Physics2D::Force>(state, 1);
    return force ? PushBoolean(state, self.AddForce(force)) : 0;
}

int RemoveForce(lua_State* state, GameObject& self)
{
    const std::optional<int> index = CheckedInt(state, 1);
    return index ? PushBoolean(state, self.RemoveForce(*index)) : 0;
}

int RemoveAllForces(lua_State*, GameObject& self)
{
    self.RemoveAllForces();
    return 0;
}

int GetNetworkKeyboard(lua_State* state, GameObject& self)
{
    // Pushes whichever keyboard GameObject::GetNetworkKeyboard chose, so scripts see this
    // machine's keyboard when there is no remote owner.
    return PushOwnClass(state, self.GetNetworkKeyboard());
}

int GetNetworkMouse(lua_State* state, GameObject& self)
{
    return PushOwnClass(state, self.GetNetworkMouse());
}

int GetNetworkOwner(lua_State* state, GameObject& self)
{
    return PushOwnClass(state, self.GetNetworkOwner());
}

// (player): nil names the local player.
int ChangeNetworkOwner(lua_State* state, GameObject& self)
{
    // With no argument at all, nothing is returned and the owner stays as it is.
    if (lua_gettop(state) < 1)
        return 0;
    return PushBoolean(state, self.ChangeNetworkOwner(Core::Script::ToObject<KelPlayer>(state, 1)));
}

int GetNumberOfCollidedSprites(lua_State* state, GameObject& self)
{
    // A truthy argument 1 selects the geometry list; an absent or nil argument counts as false.
    // The count goes back to Lua as a number.
    const bool geometry = lua_toboolean(state, 1) != 0;
    return PushNumber(state, static_cast<float>(self.GetCollisionResults().GetNumberOfCollidedSprites(geometry)));
}

int GetNumberOfCollidedCircles(lua_State* state, GameObject& self)
{
    return PushNumber(state, static_cast<float>(self.GetCollisionResults().GetNumberOfCollidedCircles()));
}

int GetNumberOfCollidedLineSegments(lua_State* state, GameObject& self)
{
    return PushNumber(state, static_cast<float>(self.GetCollisionResults().GetNumberOfCollidedLineSegments()));
}

int GetNumberOfCollidedTileMaps(lua_State* state, GameObject& self)
{
    return PushNumber(state, static_cast<float>(self.GetCollisionResults().GetNumberOfCollidedTileMaps()));
}

int GetCollidedSprite(lua_State* state, GameObject& self)
{
    const std::optional<int> index = CheckedInt(state, 1);
    if (!index)
        return 0;
    // Here the flag is argument 2, after the index.
    const bool geometry = lua_toboolean(state, 2) != 0;
    return PushOwnClass(state, self.GetCollisionResults().GetCollidedSprite(*index, geometry));
}

int GetCollidedTileMap(lua_State*, GameObject&)
{
    return 0;
}

int IsCollidedWithSprite(lua_State* state, GameObject& self)
{
    // lua_tostring also accepts a number and converts it to its string form; any other type
    // returns nothing.
    const char* name = lua_tostring(state, 1);
    if (!name)
        return 0;
    const bool geometry = lua_toboolean(state, 2) != 0;
    return PushBoolean(state, self.GetCollisionResults().IsCollidedWithSprite(name, geometry));
}

int IsCollidedWithSpriteLineSegment(lua_State* state, GameObject& self)
{
    return UserIdTest<&CollisionResultsHandle::IsCollidedWithSpriteLineSegment>(state, self);
}

int IsCollidedWithSpriteCircle(lua_State* state, GameObject& self)
{
    return UserIdTest<&CollisionResultsHandle::IsCollidedWithSpriteCircle>(state, self);
}

int IsCollidedWithLineSegment(lua_State* state, GameObject& self)
{
    return UserIdTest<&CollisionResultsHandle::IsCollidedWithLineSegment>(state, self);
}

int IsCollidedWithCircle(lua_State* state, GameObject& self)
{
    return UserIdTest<&CollisionResultsHandle::IsCollidedWithCircle>(state, self);
}

int IsCollidedWithTileMap(lua_State* state, GameObject& self)
{
    const char* name = lua_tostring(state, 1);
    return name ? PushBoolean(state, self.GetCollisionResults().IsCollidedWithTileMap(name)) : 0;
}

int IsMyLineSegmentCollided(lua_State* state, GameObject& self)
{
    // Both template arguments name the same overloaded method, and each template parameter's type
    // selects one overload.
    return OwnShapeTest<&CollisionResultsHandle::IsMyLineSegmentCollided,
                        &CollisionResultsHandle::IsMyLineSegmentCollided>(state, self);
}

int IsMyCircleCollided(lua_State* state, GameObject& self)
{
    return OwnShapeTest<&CollisionResultsHandle::IsMyCircleCollided, &CollisionResultsHandle::IsMyCircleCollided>(
        state, self);
}

int GetTileMapNewEntriesUsingBoundingRectangle(lua_State* state, GameObject& self)
{
    // Four filter fields fill arguments 1 to 4, so the result index is argument 5 and the first
    // position argument 6.
    return TileMapEntries(state, self, TileMapEntryList::kNew,
                          {&TileMapEntryFilter::id, &TileMapEntryFilter::cellX, &TileMapEntryFilter::cellY,
                           &TileMapEntryFilter::collisionSide});
}

int GetTileMapStaticEntriesUsingBoundingRectangle(lua_State* state, GameObject& self)
{
    return TileMapEntries(state, self, TileMapEntryList::kStatic,
                          {&TileMapEntryFilter::id, &TileMapEntryFilter::cellX, &TileMapEntryFilter::cellY,
                           &TileMapEntryFilter::collisionSide});
}

int GetTileMapNewEntriesUsingHotSpot(lua_State* state, GameObject& self)
{
    // Five filter fields, so the result index is argument 6 and the first position argument 7.
    return TileMapEntries(state, self, TileMapEntryList::kNew,
                          {&TileMapEntryFilter::id, &TileMapEntryFilter::hotSpotIndex, &TileMapEntryFilter::cellX,
                           &TileMapEntryFilter::cellY, &TileMapEntryFilter::collisionSide});
}

int GetTileMapStaticEntriesUsingHotSpot(lua_State* state, GameObject& self)
{
    // The same fields without collisionSide, so the result index is argument 5 and the first
    // position argument 6.
    return TileMapEntries(state, self, TileMapEntryList::kStatic,
                          {&TileMapEntryFilter::id, &TileMapEntryFilter::hotSpotIndex, &TileMapEntryFilter::cellX,
                           &TileMapEntryFilter::cellY});
}

int GetCollidedCircleData(lua_State* state, GameObject& self)
{
    // The builder turns the circle result into a table; an index with no record gives nil through
    // PushRecord.
    return RecordQuery(state, self, [state](const CollisionResultsHandle& results, int index) {
        return PushRecord(state, &Collision2D::CreateCIR_C, results.GetCollidedCircleResult(index));
    });
}

int GetCollidedLineSegmentData(lua_State* state, GameObject& self)
{
    return RecordQuery(state, self, [state](const CollisionResultsHandle& results, int index) {
        return PushRecord(state, &Collision2D::CreateLNS_C, results.GetCollidedLineSegmentResult(index));
    });
}

int GetCollidedTileMapData(lua_State* state, GameObject& self)
{
    return RecordQuery(state, self, [state](const CollisionResultsHandle& results, int index) {
        return PushRecord(state, &Collision2D::CreateTMAP_C, results.GetCollidedTileMapResult(index));
    });
}

int GetCollidedSpriteData(lua_State* state, GameObject& self)
{
    const bool geometry = lua_toboolean(state, 2) != 0;
    // Argument 2 chooses the geometry record over the bounding-rectangle record; argument 1 is
    // still the index.
    return RecordQuery(state, self, [state, geometry](const CollisionResultsHandle& results, int index) {
        if (geometry)
            return PushRecord(state, &Collision2D::CreateDGEO_C, results.GetCollidedSpriteGeometryResult(index));
        return PushRecord(state, &Collision2D::CreateBRECT_C, results.GetCollidedSpriteRectangleResult(index));
    });
}

int RunScript(lua_State*, GameObject& self)
{
    // Runs the constructor, since skipConstructor is passed as false.
    self.RunScript(false);
    return 0;
}

} // namespace GameObjectScriptRows

const Core::Script::BindingTable& GameObject::GetScriptTable()
{
    return GameObjectScriptRows::kTable;
}

// Uses the same table as GetMount, so every pushed game object shares one set of methods.
void GameObject::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, GameObjectScriptRows::kTable);
}

} // namespace Kelvane
