/*
 * Resolves an effect to the technique and pass that get drawn.
 */
#include "renderer/EffectParts.h"

namespace Renderer {

EffectParts PartsOf(const Effect* effect)
{
    EffectParts parts;
    // A null effect, or one with no techniques, leaves both fields null.
    if (!effect || effect->GetTechniqueCount() == 0)
        return parts;
    parts.technique = effect->GetTechnique(0);
    if (parts.technique->GetPassCount() > 0)
        parts.pass = parts.technique->GetPass(0);
    return parts;
}

} // namespace Renderer
