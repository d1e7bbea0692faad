#include "platform/InputSource.h"

#include "platform/SdlInputSource.h"

namespace Input {

namespace {

InputSource* current = nullptr;

InputSource& SdlSource()
{
    static SdlInputSource source;
    return source;
}

} // namespace

void SetInputSource(InputSource* source)
{
    current = source;
}

InputSource& GetInputSource()
{
    return current ? *current : SdlSource();
}

} // namespace Input
