/*
 * Holds the process's viewport pass source and answers whether the viewport being drawn is the
 * frame's last.
 */
#include "renderer/ViewportPassSource.h"

namespace Renderer {

namespace {

const ViewportPassSource* source = nullptr;

} // namespace

void SetViewportPassSource(const ViewportPassSource* newSource)
{
    source = newSource;
}

const ViewportPassSource* GetViewportPassSource()
{
    return source;
}

bool IsLastViewportPass()
{
    return !source || source->GetViewportCount() == source->GetCurrentViewportIndex() + 1;
}

} // namespace Renderer
