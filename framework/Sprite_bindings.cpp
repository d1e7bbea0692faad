/*
 * Exposes a sprite to Lua as the "Sprite" table: the game object base rows followed by the
 * sprite's own. Thin wrappers read the Lua arguments and skip the call, or return nothing, when a
 * required number is missing. Absent flags turn into false, except in Play, whose flag defaults to
 * true. IsInViewport also accepts the index of a viewport of the current level.
 */
#include "framework/Sprite.h"

#include "core/ScriptBinding.h"
#include "framework/Game.h"
#include "framework/GameObjectScriptRows.h"
#include "framework/Level.h"
#include "framework/ScriptRows.h"
#include "framework/Viewport.h"

#include <optional>

namespace Kelvane {

namespace {

using Core::Script::Call;
using Core::Script::CheckedInt;
using Core::Script::Function;
using Core::Script::GetColor;
using Core::Script::MethodRow;
using Core::Script::Set;
using Core::Script::StringArgument;
using Self = Sprite;

// (flag): a missing flag counts as false.
template <void (Sprite::*F)(bool)>
int SetFlag(lua_State* state, Self& self)
{
    (self.*F)(lua_toboolean(state, 1) != 0);
    return 0;
}

int GetFrameDelay(lua_State* state, Self& self)
{
    // CheckedInt yields nothing for a value that is not an integer, as in the other wrappers here.
    const std::optional<int> animation = CheckedInt(state, 1);
    const std::optional<int> frame = CheckedInt(state, 2);
    // Both numbers are needed; if either is missing the call returns nothing rather than 0.
    if (!animation || !frame)
        return 0;
    lua_pushnumber(state, self.GetFrameDelay(*animation, *frame));
    return 1;
}

// (animation) -> a number of that animation.
template <int (Sprite::*F)(int) const>
int AnimationQuery(lua_State* state, Self& self)
{
    const std::optional<int> animation = CheckedInt(state, 1);
    if (!animation)
        return 0;
    // Pushed as an integer; an animation that does not exist gives 0.
    lua_pushinteger(state, (self.*F)(*animation));
    return 1;
}

// (index, force = false)
template <void (Sprite::*F)(int, bool)>
int SetIndex(lua_State* state, Self& self)
{
    // A missing or non-integer index skips the call altogether, while a missing force counts as
    // false.
    if (const std::optional<int> index = CheckedInt(state, 1))
        (self.*F)(*index, lua_toboolean(state, 2) != 0);
    return 0;
}

int SetCurrentAnimationName(lua_State* state, Self& self)
{
    // With no arguments nothing happens; any first argument goes through StringArgument.
    if (lua_gettop(state) >= 1)
        self.SetCurrentAnimationName(StringArgument(state, 1), lua_toboolean(state, 2) != 0);
    return 0;
}

// (flag = true)
int Play(lua_State* state, Self& self)
{
    // Play() with no argument plays; Play(false) stops at frame 0, the same as Stop.
    self.Play(lua_gettop(state) < 1 || lua_toboolean(state, 1) != 0);
    return 0;
}

int Stop(lua_State*, Self& self)
{
    // Stop takes no arguments and ignores any that are given.
    self.Play(false);
    return 0;
}

// (viewport object, or the index of a viewport of the current level);
// nothing for another argument.
int IsInViewport(lua_State* state, Self& self)
{
    const Viewport* viewport = nullptr;
    // A number picks a viewport of the current level. A negative or non-integer index, or no game
    // or current level, leaves the viewport null, so the answer is false rather than nothing.
    if (lua_type(state, 1) == LUA_TNUMBER) {
        const std::optional<int> index = CheckedInt(state, 1);
        const Level* level = Game::GetInstance() ? Game::GetInstance()->GetCurrentLevel() : nullptr;
        if (index && *index >= 0 && level)
            viewport = level->GetViewport(static_cast<unsigned>(*index));
    } else {
        // Any other argument must be a viewport object; otherwise nothing is returned.
        viewport = Core::Script::ToObject<Viewport>(state, 1);
        if (!viewport)
            return 0;
    }
    lua_pushboolean(state, self.IsInViewport(viewport));
    return 1;
}

// The flag setters and both go-to-frame calls share SetFlag, so GoToFirstFrame(true) forces the
// jump and GoToFirstFrame() does not.
constexpr std::array kOwnMethods{
    MethodRow{"SetFlipHorizontal", Function<Self, &SetFlag<&Self::SetFlipHorizontal>>},
    MethodRow{"SetFlipVertical", Function<Self, &SetFlag<&Self::SetFlipVertical>>},
    MethodRow{"GetFlipHorizontal", Call<&Self::GetFlipHorizontal>},
    MethodRow{"GetFlipVertical", Call<&Self::GetFlipVertical>},
    MethodRow{"GetCurrentFrameDelay", Call<&Self::GetCurrentFrameDelay>},
    MethodRow{"GetFrameDelay", Function<Self, &GetFrameDelay>},
    MethodRow{"GetFramesCount", Function<Self, &AnimationQuery<&Self::GetFramesCount>>},
    MethodRow{"GetFrameWidth", Function<Self, &AnimationQuery<&Self::GetFrameWidth>>},
    MethodRow{"GetFrameHeight", Function<Self, &AnimationQuery<&Self::GetFrameHeight>>},
    MethodRow{"SetCurrentFrameIndex", Function<Self, &SetIndex<&Self::SetCurrentFrameIndex>>},
    MethodRow{"GetCurrentFrameIndex", Call<&Self::GetCurrentFrameIndex>},
    MethodRow{"IsEndOfAnimation", Call<&Self::IsEndOfAnimation>},
    MethodRow{"SetLoop", Set<&Self::SetLoop>},
    MethodRow{"GetLoop", Call<&Self::GetLoop>},
    MethodRow{"GoToFirstFrame", Function<Self, &SetFlag<&Self::GoToFirstFrame>>},
    MethodRow{"GoToLastFrame", Function<Self, &SetFlag<&Self::GoToLastFrame>>},
    MethodRow{"SetAnimationSpeed", Set<&Self::SetAnimationSpeed>},
    MethodRow{"GetAnimationSpeed", Call<&Self::GetAnimationSpeed>},
    MethodRow{"Play", Function<Self, &Play>},
    MethodRow{"Stop", Function<Self, &Stop>},
    MethodRow{"IsPlaying", Call<&Self::IsPlaying>},
    MethodRow{"IsPaused", Call<&Self::IsPaused>},
    MethodRow{"Pause", Call<&Self::Pause>},
    MethodRow{"GetAnimationsCount", Call<&Self::GetAnimationsCount>},
    MethodRow{"SetCurrentAnimationIndex", Function<Self, &SetIndex<&Self::SetCurrentAnimationIndex>>},
    MethodRow{"GetCurrentAnimationIndex", Call<&Self::GetCurrentAnimationIndex>},
    MethodRow{"SetCurrentAnimationName", Function<Self, &SetCurrentAnimationName>},
    MethodRow{"GetCurrentAnimationName", Call<&Self::GetCurrentAnimationName>},
    MethodRow{"IsInViewport", Function<Self, &IsInViewport>},
    MethodRow{"SetHUDObject", Set<&Self::SetHUDObject>},
    MethodRow{"IsHUDObject", Call<&Self::IsHUDObject>},
    MethodRow{"SetCollisionActorIndex", Set<&Self::SetCollisionActorIndex>},
    MethodRow{"SetVisibleCollisionData", Set<&Self::SetVisibleCollisionData>},
    MethodRow{"GetVisibleCollisionData", Call<&Self::GetVisibleCollisionData>},
    MethodRow{"SetCollisionDataColor", ScriptRows::SetColorTable<&Self::SetCollisionDataColor>},
    MethodRow{"SetBoundingRectangleColor", ScriptRows::SetColorTable<&Self::SetBoundingRectangleColor>},
    MethodRow{"GetCollisionDataColor", GetColor<&Self::GetCollisionDataColor>},
    MethodRow{"GetBoundingRectangleColor", GetColor<&Self::GetBoundingRectangleColor>},
    MethodRow{"SetVisibleBoundingRectangle", Set<&Self::SetVisibleBoundingRectangle>},
    MethodRow{"GetVisibleBoundingRectangle", Call<&Self::GetVisibleBoundingRectangle>},
    MethodRow{"Clone", Function<GameObject, &ScriptRows::Clone>},
};

// The table is the sprite base rows, then an empty set, then the rows above, in that order.
constexpr auto kMethods =
    Core::Script::DeriveRows(GameObjectScriptRows::kSpriteBaseMethods, std::array<MethodRow, 0>{}, kOwnMethods);
// Adding or removing a row in any of these parts breaks the build until this count is changed to
// match.
static_assert(kMethods.size() == 153);

constexpr Core::Script::BindingTable kTable{"Sprite", kMethods};

} // namespace

const Core::Script::BindingTable& Sprite::GetScriptTable()
{
    return kTable;
}

void Sprite::PushToScript(lua_State* state)
{
    // Every sprite pushed to Lua shares this one table.
    Core::PushObject(state, this, kTable);
}

} // namespace Kelvane
