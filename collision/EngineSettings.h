#pragma once

#include <cstdint>

namespace Collision2D {

// Sub-step bound of a moving object per frame, as a new engine starts.
inline constexpr std::int32_t kDefaultMaximumInterpolationValue = 20;
// Bounds a stored or scripted sub-step bound must keep: one sub-step is no
// interpolation, and beyond the upper bound a single value would make every
// frame practically endless.
inline constexpr std::int32_t kMinimumInterpolationValue = 2;
inline constexpr std::int32_t kMaximumInterpolationLimit = 10000;

// Engine-wide values: there is one collision engine per process and every
// layer, shape and moving object reads them.
extern std::int32_t MaximumInterpolationValue;

// Next serial numbers. Ids in collision results name statics and tile maps by
// serial, so a level built after a reset produces the same ids every time.
extern std::uint8_t layerSerialCounter;
extern std::int32_t staticCircleSerialCounter;
extern std::int32_t staticLineSegmentSerialCounter;
extern std::int32_t tileMapSerialCounter;

// Layers from 0, statics and tile maps from 1.
void ResetSerialCounters();

// True for a sub-step bound that a stream or a script may set.
constexpr bool IsValidMaximumInterpolationValue(std::int64_t value)
{
    return value >= kMinimumInterpolationValue && value <= kMaximumInterpolationLimit;
}

} // namespace Collision2D
