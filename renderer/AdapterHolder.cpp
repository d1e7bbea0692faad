/*
 * A file-wide count of live holders decides whether a new holder creates the adapter or takes the
 * existing one.
 */
#include "renderer/AdapterHolder.h"

namespace Renderer {

namespace {

int useCount = 0;

} // namespace

AdapterHolder::AdapterHolder()
    : adapter_(useCount == 0 ? Adapter::CreateInstance() : Adapter::GetInstance())
{
    ++useCount;
}

AdapterHolder::~AdapterHolder()
{
    --useCount;
}

int AdapterHolder::GetUseCount()
{
    return useCount;
}

} // namespace Renderer
