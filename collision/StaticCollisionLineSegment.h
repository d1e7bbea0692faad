#pragma once

#include "collision/EngineSettings.h"
#include "collision/StaticCollisionShape.h"
#include "math/LineSegment2D.h"

namespace Collision2D {

class StaticCollisionLineSegment
    : public StaticCollisionShape<Math::LineSegment2D, kKindStaticLineSegment, staticLineSegmentSerialCounter>
{
public:
    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();
};

} // namespace Collision2D
