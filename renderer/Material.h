#pragma once

#include "math/Color.h"
#include "renderer/StateKindBase.h"

namespace Renderer {

// The surface's reaction to light, front and back alike.
class Material final
    : public RendererStateKind<Material, StateKind::Material, &IRenderer::SetMaterial, &IRenderer::GetMaterial>
{
public:
    // The colours' floats in field order (red, green, blue, alpha each), then
    // the shininess.
    Material(float ambientR, float ambientG, float ambientB, float ambientA, float diffuseR, float diffuseG,
             float diffuseB, float diffuseA, float specularR, float specularG, float specularB, float specularA,
             float emissionR, float emissionG, float emissionB, float emissionA, float shininess)
        : Ambient(ambientR, ambientG, ambientB, ambientA)
        , Diffuse(diffuseR, diffuseG, diffuseB, diffuseA)
        , Specular(specularR, specularG, specularB, specularA)
        , Emission(emissionR, emissionG, emissionB, emissionA)
        , Shininess(shininess)
    {
    }

    // Black apart from a dim ambient; the renderer's own first material has a
    // brighter diffuse colour.
    void SetDefaults() override
    {
        Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        Diffuse = {0.0f, 0.0f, 0.0f, 1.0f};
        Specular = {0.0f, 0.0f, 0.0f, 1.0f};
        Emission = {0.0f, 0.0f, 0.0f, 1.0f};
        Shininess = 0.0f;
    }

    Math::Color Ambient;
    Math::Color Diffuse;
    Math::Color Specular;
    Math::Color Emission;
    float Shininess;
};

} // namespace Renderer
