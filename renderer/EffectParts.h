#pragma once

#include "renderer/Effect.h"

namespace Renderer {

// Technique 0 of an effect and pass 0 of that technique, each null when
// missing.
struct EffectParts
{
    Technique* technique = nullptr;
    Pass* pass = nullptr;
};

EffectParts PartsOf(const Effect* effect);

} // namespace Renderer
