#pragma once

#include <cstdint>

namespace Engine {

// One frame of a sprite animation: a cell of the texture's grid and how long
// it shows.
struct SpriteFrame
{
    // Cell column, 0 at the left. Drawing uses its low eight bits.
    std::int32_t column = 0;
    // Cell row, 0 at the bottom of the image (texture coordinate v = 0).
    // Drawing uses its low eight bits.
    std::int32_t row = 0;
    // In the units of the update's dt.
    float delay = 0.0f;
};

} // namespace Engine
