#pragma once

#include "math/Vector3D.h"
#include "renderer/Light.h"

namespace Renderer {

// Light shining from a point in every direction.
class PointLight : public Light
{
    KEL_CLASS(PointLight, "Renderer::PointLight")

    Math::Vector3D position;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

} // namespace Renderer
