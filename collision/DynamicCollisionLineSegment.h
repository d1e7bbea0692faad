#pragma once

#include "collision/DynamicCollisionShape.h"
#include "math/LineSegment2D.h"

namespace Collision2D {

class DynamicCollisionLineSegment : public DynamicCollisionShape<Math::LineSegment2D>
{
public:
    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Four segments of 16 bytes and the user id.
    static constexpr int kStreamSize = 68;
};

} // namespace Collision2D
