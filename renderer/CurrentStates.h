#pragma once

#include "renderer/AlphaBlendingState.h"
#include "renderer/AlphaTestingState.h"
#include "renderer/ColorMaskState.h"
#include "renderer/CullingState.h"
#include "renderer/DepthBufferState.h"
#include "renderer/DitheringState.h"
#include "renderer/FillingState.h"
#include "renderer/FogState.h"
#include "renderer/LightingState.h"
#include "renderer/LineState.h"
#include "renderer/Material.h"
#include "renderer/NormalizeNormalsState.h"
#include "renderer/PointState.h"
#include "renderer/ScissorState.h"
#include "renderer/ShadingState.h"
#include "renderer/StencilBufferState.h"
#include "renderer/TextureUnitStates.h"
#include "renderer/TriangleOffsetState.h"

namespace Renderer {

// A renderer's current state of every kind that has a setter: what its
// getters answer. Starts with the construction values of each kind (and a
// material with a light grey diffuse colour), which are not sent to OpenGL
// until the matching setter runs.
struct CurrentStates
{
    Material material{0.2f, 0.2f, 0.2f, 1.0f, 0.8f, 0.8f, 0.8f, 1.0f, 0.0f, 0.0f,
                      0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    NormalizeNormalsState normalizeNormals;
    LightingState lighting;
    TextureUnit0State textureUnit0;
    TextureUnit1State textureUnit1;
    TextureUnit2State textureUnit2;
    TextureUnit3State textureUnit3;
    TextureUnit4State textureUnit4;
    TextureUnit5State textureUnit5;
    TextureUnit6State textureUnit6;
    TextureUnit7State textureUnit7;
    LineState line;
    PointState point;
    DitheringState dithering;
    TriangleOffsetState triangleOffset;
    StencilBufferState stencilBuffer;
    DepthBufferState depthBuffer;
    ShadingState shading;
    FillingState filling;
    FogState fog;
    CullingState culling;
    AlphaTestingState alphaTesting;
    AlphaBlendingState alphaBlending;
    ScissorState scissor;
    ColorMaskState colorMask;
};

} // namespace Renderer
