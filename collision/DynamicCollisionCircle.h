#pragma once

#include "collision/DynamicCollisionShape.h"
#include "math/Circle2D.h"

namespace Collision2D {

class DynamicCollisionCircle : public DynamicCollisionShape<Math::Circle2D>
{
public:
    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Four circles of 12 bytes and the user id.
    static constexpr int kStreamSize = 52;
};

} // namespace Collision2D
