#pragma once

#include "renderer/State.h"
#include "renderer/StateEnumerations.h"

namespace Renderer {

// One texture unit: how its texture is filtered, wrapped and combined, and
// whether its coordinates are generated. The unit is the kind:
// TextureUnit0State to TextureUnit7State.
class TexturingState : public State
{
public:
    // Generation and dimension describe the texture, not a default look, so
    // they stay.
    void SetDefaults() override
    {
        Mode = TextureMode::Decal;
        Filter = TextureFilter::Nearest;
        WrapS = TextureWrap::Repeat;
        WrapT = TextureWrap::Repeat;
        Enabled = false;
    }

    TextureMode Mode = TextureMode::Decal;
    TextureFilter Filter = TextureFilter::Nearest;
    TextureWrap WrapS = TextureWrap::Repeat;
    TextureWrap WrapT = TextureWrap::Repeat;
    bool Enabled = false;
    bool GenerateCoordinates = false;
    // Drives the one-dimensional target instead of the two-dimensional one.
    bool OneDimensional = false;
};

} // namespace Renderer
