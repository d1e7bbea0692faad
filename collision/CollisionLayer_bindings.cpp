/*
 * Exposes a layer to scripts through one binding table named "CollisionLayer" with four methods.
 * Two push listings of the static segments and circles, and two return the next table positions of
 * those tables.
 */
#include "collision/CollisionLayer.h"

#include "collision/CollisionScriptRows.h"

namespace Collision2D {

namespace {

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::MethodRow;
using Self = CollisionLayer;

// Adapts a push function that takes a const layer to the method-row form, which hands over a
// mutable self.
template <int (*Push)(lua_State*, const CollisionLayer&)>
int Listing(lua_State* state, Self& self)
{
    return Push(state, self);
}

constexpr std::array kMethods{
    MethodRow{"GetLineSegments", Function<Self, &Listing<&PushStaticLineSegments>>},
    MethodRow{"GetCircles", Function<Self, &Listing<&PushStaticCircles>>},
    MethodRow{"GetLineSegmentsNumber", Call<&Self::GetLineSegmentsNumber>},
    MethodRow{"GetCirclesNumber", Call<&Self::GetCirclesNumber>},
};

constexpr Core::Script::BindingTable kTable{"CollisionLayer", kMethods};

} // namespace

const Core::Script::BindingTable& CollisionLayer::GetScriptTable()
{
    return kTable;
}

void CollisionLayer::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kTable);
}

} // namespace Collision2D
