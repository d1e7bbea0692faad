/*
 * Exposes a layer to Lua as the "Layer" binding table. Plain getters and setters go through the
 * Call and Set row templates. The functions here read the Lua stack themselves for calls with
 * several or optional arguments. Each returns the number of values it pushed, and pushes nothing
 * when an argument is missing or of the wrong kind. PushToScript hands the layer to a script with
 * this table, and GetScriptTable returns the same table.
 */
#include "framework/Layer.h"

#include "collision/CollisionEngine.h"
#include "core/ScriptBinding.h"
#include "framework/Game.h"
#include "framework/GameObject.h"
#include "framework/ScriptRows.h"

#include <optional>
#include <vector>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::CheckedInt;
using Core::Script::Function;
using Core::Script::GetColor;
using Core::Script::MethodRow;
using Core::Script::NumberArgument;
using Core::Script::Set;
using Self = Layer;

// (x, y), both required.
int SetScale(lua_State* state, Self& self)
{
    // With fewer than two arguments the scale is left unchanged; no default is applied to a
    // missing axis.
    if (lua_gettop(state) < 2)
        return 0;
    const float x = Core::Script::ToFloat(NumberArgument(state, 1));
    self.SetScale(x, Core::Script::ToFloat(NumberArgument(state, 2)));
    return 0;
}

int GetScale(lua_State* state, Self& self)
{
    // Returns one value, the vector, when the push reports success; otherwise the script gets
    // nothing.
    return Core::Script::PushScriptVector(state, self.GetScaleX(), self.GetScaleY()) != 0 ? 1 : 0;
}

int GetLayerCollision(lua_State* state, Self& self)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    // Without a current collision engine the script gets nothing; otherwise it gets the engine's
    // layer at this layer's collision id.
    return collision ? Core::Script::PushOwnClass(state, collision->GetLayer(self.GetCollisionId())) : 0;
}

// (object, networked = false, owner = none)
int AddGameObject(lua_State* state, Self& self)
{
    // A first argument that is not a GameObject adds nothing; the networked flag follows Lua
    // truthiness, so nil or a missing argument means false.
    if (GameObject* object = Core::Script::ToObject<GameObject>(state, 1))
        self.AddGameObject(object, lua_toboolean(state, 2) != 0, Core::Script::ToObject<KelPlayer>(state, 3));
    return 0;
}

// (path): nothing without it.
int ReadInformation_StaticCollision(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    std::size_t length = 0;
    // The length is kept so the path is built from the exact bytes given, including any embedded
    // zero byte.
    const char* path = Core::Script::StringArgument(state, 1, &length);
    self.ReadInformation_StaticCollision(std::string(path, length));
    return 0;
}

// (type name, owner = none): the new object, or nothing.
int AddNetworkGameObject(lua_State* state, Self& self)
{
    // Only a real string is accepted; a number, which lua_tostring would convert, is refused here.
    if (lua_type(state, 1) != LUA_TSTRING)
        return 0;
    GameObject* object = self.AddNetworkGameObject(lua_tostring(state, 1), Core::Script::ToObject<KelPlayer>(state, 2));
    // When the layer returns null for the type, the script gets nothing.
    return object ? Core::Script::PushOwnClass(state, object) : 0;
}

// (point, radius, z, user id = 0) adds a circle and (point, point, z, user id
// = 0) a segment; z is used by its low byte.
int AddCollisionData(lua_State* state, Self& self)
{
    if (lua_gettop(state) < 3 || !lua_istable(state, 1))
        return 0;
    // CheckedInt yields no value for an argument it rejects, and then nothing is added.
    const std::optional<int> z = CheckedInt(state, 3);
    // A missing or nil id becomes 0; a given id must pass CheckedInt.
    const std::optional<int> userId = lua_isnoneornil(state, 4) ? 0 : CheckedInt(state, 4);
    if (!z || !userId)
        return 0;
    const Core::Script::Point a = Core::Script::ScriptToPoint(state, 1);
    // Only the low byte survives: 5 stays 5, 257 becomes 1, and -1 becomes 255.
    const auto layerZ = static_cast<std::uint8_t>(*z & 0xFF);
    // A negative id wraps, so -1 is stored as 4294967295.
    const auto id = static_cast<std::uint32_t>(*userId);
    // The second argument picks the shape: a number is the circle's radius, a table is the
    // segment's other end, and anything else adds nothing.
    if (lua_type(state, 2) == LUA_TNUMBER) {
        self.AddStaticCircle({a.x, a.y}, Core::Script::ToFloat(lua_tonumber(state, 2)), layerZ, id);
    } else if (lua_istable(state, 2)) {
        const Core::Script::Point b = Core::Script::ScriptToPoint(state, 2);
        self.AddStaticLineSegment({a.x, a.y}, {b.x, b.y}, layerZ, id);
    }
    return 0;
}

// (origin, width, height) on cells of 100.
int SetCollisionProperties(lua_State* state, Self& self)
{
    // Scripts always get this cell size; the C++ SetCollisionProperties takes it as a parameter.
    constexpr std::int32_t kCellSize = 100;
    if (lua_gettop(state) < 3 || !lua_istable(state, 1))
        return 0;
    const std::optional<int> width = CheckedInt(state, 2);
    const std::optional<int> height = CheckedInt(state, 3);
    if (!width || !height)
        return 0;
    const Core::Script::Point origin = Core::Script::ScriptToPoint(state, 1);
    self.SetCollisionProperties({origin.x, origin.y}, *width, *height, kCellSize);
    return 0;
}

// Starts empty, so it holds only this layer's objects.
std::vector<GameObject*> ObjectsOf(const Self& self)
{
    std::vector<GameObject*> objects;
    self.GetGameObjects(objects);
    return objects;
}

int GetGameObjects(lua_State* state, Self& self)
{
    return ScriptRows::PushObjectList(state, ObjectsOf(self));
}

int GetGameObjectsCount(lua_State* state, Self& self)
{
    // The whole list is gathered only to take its size.
    lua_pushinteger(state, static_cast<lua_Integer>(ObjectsOf(self).size()));
    return 1;
}

// Each row pairs the name a script calls with the handler that serves it: Call and Set rows wrap a
// member directly, and Function rows go through the local handlers above.
constexpr std::array kMethods{
    MethodRow{"SetName", Set<&Self::SetName>},
    MethodRow{"GetName", Call<&Self::GetName>},
    MethodRow{"SetZOrder", Set<&Self::SetZOrder>},
    MethodRow{"GetZOrder", Call<&Self::GetZOrder>},
    MethodRow{"SetScale", Function<Self, &SetScale>},
    MethodRow{"GetScale", Function<Self, &GetScale>},
    MethodRow{"SetRotation", Set<&Self::SetRotation>},
    MethodRow{"GetRotation", Call<&Self::GetRotation>},
    MethodRow{"GetIndex", Call<&Self::GetIndex>},
    MethodRow{"GetLayerCollision", Function<Self, &GetLayerCollision>},
    MethodRow{"AddGameObject", Function<Self, &AddGameObject>},
    MethodRow{"AddNetworkGameObject", Function<Self, &AddNetworkGameObject>},
    MethodRow{"RemoveGameObject", Set<&Self::RemoveGameObject>},
    MethodRow{"AddCollisionData", Function<Self, &AddCollisionData>},
    MethodRow{"ReadInformation_StaticCollision", Function<Self, &ReadInformation_StaticCollision>},
    MethodRow{"SetCollisionProperties", Function<Self, &SetCollisionProperties>},
    MethodRow{"GetCollisionId", Call<&Self::GetCollisionId>},
    MethodRow{"GetGameObjects", Function<Self, &GetGameObjects>},
    MethodRow{"GetGameObjectsCount", Function<Self, &GetGameObjectsCount>},
    MethodRow{"SetVisibleCollisionData", Set<&Self::SetVisibleCollisionData>},
    MethodRow{"GetVisibleCollisionData", Call<&Self::GetVisibleCollisionData>},
    MethodRow{"SetCollisionDataColor", ScriptRows::SetColorTable<&Self::SetCollisionDataColor>},
    MethodRow{"GetCollisionDataColor", GetColor<&Self::GetCollisionDataColor>},
    // The partition's display is the collision data's.
    MethodRow{"SetVisibleLayerPartition", Set<&Self::SetVisibleCollisionData>},
    MethodRow{"GetVisibleLayerPartition", Call<&Self::GetVisibleCollisionData>},
    MethodRow{"SetLayerPartitionColor", ScriptRows::SetColorTable<&Self::SetLayerPartitionColor>},
    MethodRow{"GetLayerPartitionColor", GetColor<&Self::GetCollisionDataColor>},
};

// Registered under the name "Layer"; PushToScript and GetScriptTable both use this one table.
constexpr Core::Script::BindingTable kTable{"Layer", kMethods};

} // namespace

const Core::Script::BindingTable& Layer::GetScriptTable()
{
    return kTable;
}

void Layer::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
