#pragma once

#include "core/Object.h"
#include "math/Color.h"

namespace Renderer {

// A light the renderer reads when it is set; the kinds below add where it
// stands and where it points. Colours start at OpenGL's defaults for a light
// other than the first; a new light is switched on.
class Light : public Core::Object
{
public:
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    bool enabled = true;
};

} // namespace Renderer
