#pragma once

#include "math/Vector3D.h"
#include "renderer/Light.h"

namespace Renderer {

// Light from infinitely far away, shining along direction.
class DirectionalLight : public Light
{
    KEL_UNREGISTERED_CLASS(DirectionalLight)

    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
};

} // namespace Renderer
