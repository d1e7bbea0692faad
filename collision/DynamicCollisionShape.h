#pragma once

#include "collision/FlipVariants.h"
#include "core/Base.h"
#include "core/File.h"

#include <cstdint>

namespace Collision2D {

// A circle or segment of a collision frame, in object space, held once per
// flip variant, with the author's user id that comes back in the results.
template <typename Geometry>
class DynamicCollisionShape : public Core::Base
{
public:
    const Geometry* Get(Flip flip) const { return variants.Get(flip); }
    Geometry* Get(Flip flip) { return variants.Get(flip); }
    void Set(Flip flip, const Geometry& value) { variants.Set(flip, value); }
    std::uint32_t GetUserId() const { return userId; }
    void SetUserId(std::uint32_t id) { userId = id; }

    // The four variants, then the user id.
    void Write(Core::File& file) const
    {
        variants.Write(file);
        file.WriteUInt32(userId);
    }

    // Fresh geometry for every variant; nothing changes when the file fails.
    bool Read(Core::File& file)
    {
        FlipVariants<Geometry> read;
        std::uint32_t id = 0;
        read.Read(file);
        file.ReadUInt32(id);
        if (file.HasFailed())
            return false;
        variants = read;
        userId = id;
        return true;
    }

    FlipVariants<Geometry> variants;
    std::uint32_t userId = 0;
};

} // namespace Collision2D
