#pragma once

#include "collision/FlipVariants.h"
#include "core/Base.h"
#include "math/Vector2D.h"

namespace Core {
class File;
}

namespace Collision2D {

// A point of a collision frame (tile-map probes), in object space, held once
// per flip variant.
class DynamicCollisionHotSpot : public Core::Base
{
public:
    // Pushes the object with its script table.
    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Four points.
    static constexpr int kStreamSize = 32;

    const Math::Vector2D* GetHotSpot(Flip flip) const { return variants.Get(flip); }
    Math::Vector2D* GetHotSpot(Flip flip) { return variants.Get(flip); }
    void SetHotSpot(Flip flip, const Math::Vector2D& value) { variants.Set(flip, value); }

    void Write(Core::File& file) const;
    // Fresh points for every variant; nothing changes when the file fails.
    bool Read(Core::File& file);

    FlipVariants<Math::Vector2D> variants;
};

} // namespace Collision2D
