#pragma once

#include "math/Vector3D.h"
#include "renderer/Light.h"

namespace Renderer {

// Light shining from a point in every direction.
class PointLight : public Light
{
    KEL_UNREGISTERED_CLASS(PointLight)

    Math::Vector3D position;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
