#pragma once

#include "collision/EngineSettings.h"
#include "collision/StaticCollisionShape.h"
#include "math/Circle2D.h"

namespace Collision2D {

class StaticCollisionCircle
    : public StaticCollisionShape<Math::Circle2D, kKindStaticCircle, staticCircleSerialCounter>
{
public:
    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
};

} // namespace Collision2D
