/*
 * Copying keeps only the blend factors. Prepare writes them into the linked blending state when
 * one is set.
 */
#include "renderer/ParticleEffect.h"

namespace Renderer {

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Effect(other)
    , SourceFactor(other.SourceFactor)
    , DestinationFactor(other.DestinationFactor)
{
}

void ParticleEffect::Prepare()
{
    if (!Blending)
        return;
    Blending->SourceFactor = SourceFactor;
    Blending->DestinationFactor = DestinationFactor;
}

} // namespace Renderer
