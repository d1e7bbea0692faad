#pragma once

#include "core/Object.h"

#include <cstdint>

namespace Kelvane {

// The identity of a networked object on every peer: the pair (owner, number).
// Made by the networked game layer when it networks an object.
class NetObjectID : public Core::Object
{
public:
    NetObjectID(std::int32_t objectNumber, std::int32_t owner, bool assigned)
        : objectNumber(objectNumber)
        , owner(owner)
        , assigned(assigned)
    {
    }

    std::int32_t objectNumber = 0;
    // The id of the owning player.
    std::int32_t owner = 0;
    // Made by the server's own numbering, not received.
    bool assigned = false;
};

} // namespace Kelvane
