/*
 * Holds the process-wide input source, either one set by a caller or a lazily built SDL source,
 * and a counter of changes.
 */
#include "platform/InputSource.h"

#include "platform/SdlInputSource.h"

namespace Input {

namespace {

InputSource* current = nullptr;
std::uint32_t generation = 0;

InputSource& SdlSource()
{
    static SdlInputSource source;
    return source;
}

} // namespace

void SetInputSource(InputSource* source)
{
    current = source;
    // Bumped even when the same source is set again.
    ++generation;
}

InputSource& GetInputSource()
{
    return current ? *current : SdlSource();
}

std::uint32_t GetInputSourceGeneration()
{
    return generation;
}

} // namespace Input
