/*
 * Defines the engine-wide sub-step bound and the next serial numbers. ResetSerialCounters restores
 * only the counters, leaving MaximumInterpolationValue unchanged.
 */
#include "collision/EngineSettings.h"

namespace Collision2D {

std::int32_t MaximumInterpolationValue = kDefaultMaximumInterpolationValue;

std::uint8_t layerSerialCounter = 0;
std::int32_t staticCircleSerialCounter = 1;
std::int32_t staticLineSegmentSerialCounter = 1;
std::int32_t tileMapSerialCounter = 1;

void ResetSerialCounters()
{
    layerSerialCounter = 0;
    staticCircleSerialCounter = 1;
    staticLineSegmentSerialCounter = 1;
    tileMapSerialCounter = 1;
}

} // namespace Collision2D
