#include "collision/CollisionFrame.h"

#include "collision/CollisionScriptRows.h"
#include "core/ScriptBinding.h"
#include "math/ScriptRows.h"

namespace Collision2D {

namespace {

using Core::Script::Function;
using Core::Script::MethodRow;
using Math::ScriptRows::ToPoint;

// (point, flip): a hot spot; (point A, point B, user id, flip): a segment;
// (centre, radius, user id, flip): a circle; any other count adds nothing.
int AddCollisionData(lua_State* state, CollisionFrame& self)
{
    const int count = lua_gettop(state);
    if (count == 2) {
        self.AddHotSpot(ToPoint(state, 1), lua_toboolean(state, 2) != 0);
    } else if (count == 4 && lua_istable(state, 2)) {
        self.AddLineSegment(ToPoint(state, 1), ToPoint(state, 2), Int32Argument(state, 3),
                            lua_toboolean(state, 4) != 0);
    } else if (count == 4) {
        self.AddCircle(ToPoint(state, 1), static_cast<float>(luaL_checknumber(state, 2)), Int32Argument(state, 3),
                       lua_toboolean(state, 4) != 0);
    }
    return 0;
}

// (rectangle): with flip variants; (rectangle, flip): as the flag says.
int SetBoundingRectangle(lua_State* state, CollisionFrame& self)
{
    const int count = lua_gettop(state);
    const KelRect* rectangle = Core::Script::ToObject<KelRect>(state, 1);
    if (!rectangle || count > 2)
        return 0;
    self.SetBoundingRectangle(*rectangle, count == 1 || lua_toboolean(state, 2) != 0);
    return 0;
}

constexpr std::array kMethods{
    MethodRow{"AddCollisionData", Function<CollisionFrame, &AddCollisionData>},
    MethodRow{"SetBoundingRectangle", Function<CollisionFrame, &SetBoundingRectangle>},
};

constexpr Core::Script::BindingTable kTable{"CollisionFrame", kMethods};

} // namespace

const Core::Script::BindingTable& CollisionFrame::GetScriptTable()
{
    return kTable;
}

void CollisionFrame::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
