#pragma once

#include "renderer/AlphaBlendingState.h"
#include "renderer/Effect.h"
#include "renderer/StateEnumerations.h"

namespace Renderer {

// An effect whose blending factors come from the particle item being drawn:
// the render queue writes the item's factors here, and Prepare passes them to
// the blending state that the effect's pass holds.
class ParticleEffect : public Effect
{
public:
    ParticleEffect() = default;
    // Keeps the factors but not the link to a blending state.
    ParticleEffect(const ParticleEffect& other);

    // Copies the factors into the linked blending state; without a link
    // (a clone) nothing changes.
    void Prepare() override;

    ParticleEffect* Clone() const override { return new ParticleEffect(*this); }

    // The blending state in the effect's pass.
    Core::SmartPointer<AlphaBlendingState> Blending;
    BlendFactor SourceFactor = BlendFactor::SrcAlpha;
    BlendFactor DestinationFactor = BlendFactor::OneMinusSrcAlpha;
};

} // namespace Renderer
