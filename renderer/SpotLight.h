#pragma once

#include "math/Vector3D.h"
#include "renderer/Light.h"

namespace Renderer {

// Light shining from a point into a cone around direction.
class SpotLight : public Light
{
    KEL_UNREGISTERED_CLASS(SpotLight)

    Math::Vector3D position;
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float exponent = 0.0f;
    // Half the cone's angle, in degrees.
    float cutoff = 45.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
