/*
 * Implements the effect's copy constructor, index-checked access to its texture slots and an empty
 * Prepare hook.
 */
#include "renderer/Effect.h"

#include <cassert>
#include <cstddef>

namespace Renderer {

// creationNumber_ is not in the initialiser list, so the copy default-constructs its own instead
// of taking the original's.
Effect::Effect(const Effect& other)
    : Core::Object(other)
    , Transparent(other.Transparent)
    , techniques_(other.techniques_.CloneEntries())
    , textures_(other.textures_)
{
}

void Effect::SetTexture(int index, ITexture* texture)
{
    assert(index >= 0 && index < kTextureSlots);
    textures_[static_cast<std::size_t>(index)] = texture;
}

ITexture* Effect::GetTexture(int index) const
{
    assert(index >= 0 && index < kTextureSlots);
    return textures_[static_cast<std::size_t>(index)].Get();
}

void Effect::Prepare()
{
}

} // namespace Renderer
