/*
 * Turns a light object into the flat record the renderer sends to OpenGL, choosing the kind from
 * the light's runtime type. It also keeps one shared switched-off record.
 */
#include "renderer/LightRecord.h"

#include "renderer/DirectionalLight.h"
#include "renderer/PointLight.h"
#include "renderer/SpotLight.h"

namespace Renderer {

std::optional<LightRecord> LightRecord::FromLight(const Light& light)
{
    LightRecord record;
    record.ambient = light.ambient;
    record.diffuse = light.diffuse;
    record.specular = light.specular;
    record.enabled = light.enabled;
    // The colours and the on/off switch are copied for every light; the first cast that matches
    // sets the kind and only that kind's fields.
    if (const auto* directional = dynamic_cast<const DirectionalLight*>(&light)) {
        record.kind = LightKind::Directional;
        record.direction = directional->direction;
        return record;
    }
    // A point light keeps the default direction and the 180-degree cutoff, which OpenGL treats as
    // having no spot cone.
    if (const auto* point = dynamic_cast<const PointLight*>(&light)) {
        record.kind = LightKind::Point;
        record.position = point->position;
        record.constantAttenuation = point->constantAttenuation;
        record.linearAttenuation = point->linearAttenuation;
        record.quadraticAttenuation = point->quadraticAttenuation;
        return record;
    }
    if (const auto* spot = dynamic_cast<const SpotLight*>(&light)) {
        record.kind = LightKind::Spot;
        record.position = spot->position;
        record.direction = spot->direction;
        record.spotExponent = spot->exponent;
        record.spotCutoff = spot->cutoff;
        record.constantAttenuation = spot->constantAttenuation;
        record.linearAttenuation = spot->linearAttenuation;
        record.quadraticAttenuation = spot->quadraticAttenuation;
        return record;
    }
    // Any other light type yields no record.
    return std::nullopt;
}

const LightRecord& LightRecord::Off()
{
    static const LightRecord off;
    return off;
}

} // namespace Renderer
