#pragma once

#include "math/Color.h"
#include "math/Vector3D.h"

#include <cstdint>
#include <optional>

namespace Renderer {

class Light;

enum class LightKind : std::int32_t
{
    Point = 0,
    Spot = 1,
    Directional = 2,
};

// One OpenGL light as the renderer sends it, whatever kind of light it came
// from. A new record holds OpenGL's defaults, switched off.
struct LightRecord
{
    // The record of a directional, point or spot light; nothing for a light
    // of any other kind.
    static std::optional<LightRecord> FromLight(const Light& light);
    // The record that switches a light off, built on first use.
    static const LightRecord& Off();

    LightKind kind = LightKind::Directional;
    Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Vector3D position;
    Math::Vector3D direction{0.0f, 0.0f, -1.0f};
    float spotExponent = 0.0f;
    float spotCutoff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;
};

} // namespace Renderer
