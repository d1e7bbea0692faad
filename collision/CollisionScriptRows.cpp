/*
 * Pushes script arrays that list a moving object's frame shapes, its shapes at the current pose,
 * and a layer's static shapes. Every listing goes through PushArray, which makes one table and
 * stores each element that pushed a value under the next consecutive key. Each function returns 1
 * with the table pushed, or 0 with nothing pushed.
 */
#include "collision/CollisionScriptRows.h"

#include "collision/CollisionFrame.h"
#include "collision/CollisionLayer.h"
#include "collision/DynamicObject.h"
#include "core/ScriptBinding.h"

namespace Collision2D {

namespace {

// Room for the array, one element and what pushing it needs.
constexpr int kStackRoom = 8;

// A new array of count elements, element i pushed by pushElement (which
// pushes one value or nothing).
template <typename PushElement>
int PushArray(lua_State* state, std::size_t count, PushElement pushElement)
{
    // Only constant room is needed, because each element is stored as soon as it is pushed.
    if (!lua_checkstack(state, kStackRoom))
        return 0;
    lua_createtable(state, static_cast<int>(count), 0);
    int key = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int top = lua_gettop(state);
        pushElement(i);
        // Keys stay consecutive. For example, 5 positions of which 2 push nothing give keys 1 to
        // 3.
        if (lua_gettop(state) > top)
            lua_rawseti(state, -2, ++key);
    }
    return 1;
}

template <typename Shape>
int PushShapeObjects(lua_State* state, const std::vector<std::unique_ptr<Shape>>& shapes)
{
    return PushArray(state, shapes.size(), [&](std::size_t i) { shapes[i]->PushToScript(state); });
}

template <typename Shape>
int PushStatics(lua_State* state, const LayerTable<Shape>& table)
{
    // Positions run from 0 up to GetNext() - 1. A position where Get returns null pushes nothing
    // and is skipped.
    return PushArray(state, static_cast<std::size_t>(table.GetNext()), [&](std::size_t position) {
        if (Shape* shape = table.Get(static_cast<std::int32_t>(position)))
            shape->PushToScript(state);
    });
}

} // namespace

int PushFrameLineSegments(lua_State* state, const DynamicObject& object)
{
    // Without a current frame, 0 is returned and nothing is pushed.
    return object.currentFrame ? PushShapeObjects(state, object.currentFrame->lineSegments) : 0;
}

int PushFrameCircles(lua_State* state, const DynamicObject& object)
{
    return object.currentFrame ? PushShapeObjects(state, object.currentFrame->circles) : 0;
}

int PushFrameHotSpots(lua_State* state, const DynamicObject& object)
{
    return object.currentFrame ? PushShapeObjects(state, object.currentFrame->hotSpots) : 0;
}

int PushCurrentLineSegments(lua_State* state, const DynamicObject& object)
{
    // current is kept in a local so it lives for the whole listing that the lambda reads.
    const auto current = object.GetCurrentLineSegments();
    return PushArray(state, current.size(), [&](std::size_t i) { current[i].PushToScript(state); });
}

int PushCurrentCircles(lua_State* state, const DynamicObject& object)
{
    const auto current = object.GetCurrentCircles();
    return PushArray(state, current.size(), [&](std::size_t i) { current[i].PushToScript(state); });
}

int PushCurrentHotSpots(lua_State* state, const DynamicObject& object)
{
    const auto current = object.GetCurrentHotSpots();
    return PushArray(state, current.size(), [&](std::size_t i) {
        Core::Script::PushScriptPoint(state, current[i].x, current[i].y);
    });
}

int PushStaticLineSegments(lua_State* state, const CollisionLayer& layer)
{
    return PushStatics(state, layer.GetStaticLineSegments());
}

int PushStaticCircles(lua_State* state, const CollisionLayer& layer)
{
    return PushStatics(state, layer.GetStaticCircles());
}

std::int32_t Int32Argument(lua_State* state, int position)
{
    // Converting to uint32 keeps the low 32 bits, so 4294967296 gives 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(luaL_checkinteger(state, position)));
}

} // namespace Collision2D
