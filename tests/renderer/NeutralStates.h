#pragma once

#include "renderer/CurrentStates.h"
#include "renderer/IRenderer.h"

#include <GL/gl.h>

// Puts OpenGL and the renderer's current states back where a fresh context
// has them, so that one test's states never reach the next: every kind with
// its construction values, except that the depth test and culling are off,
// and no texture on unit 0.
namespace RendererTest {

inline void SendNeutralStates(Renderer::IRenderer& renderer)
{
    Renderer::CurrentStates states;
    states.depthBuffer.Enabled = false;
    states.culling.Enabled = false;
    renderer.SetTexture(0, nullptr);
    renderer.SetMaterial(states.material);
    renderer.SetNormalizeNormalsState(states.normalizeNormals);
    renderer.SetLightingState(states.lighting);
    renderer.SetTextureUnit0State(states.textureUnit0);
    renderer.SetLineState(states.line);
    renderer.SetPointState(states.point);
    renderer.SetDitheringState(states.dithering);
    renderer.SetTriangleOffsetState(states.triangleOffset);
    renderer.SetStencilBufferState(states.stencilBuffer);
    renderer.SetDepthBufferState(states.depthBuffer);
    renderer.SetShadingState(states.shading);
    renderer.SetFillingState(states.filling);
    renderer.SetFogState(states.fog);
    renderer.SetCullingState(states.culling);
    renderer.SetAlphaTestingState(states.alphaTesting);
    renderer.SetAlphaBlendingState(states.alphaBlending);
    renderer.SetScissorState(states.scissor);
    renderer.SetColorMaskState(states.colorMask);
    // Without a texture the unit's setter sends nothing.
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    for (GLenum generation : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q})
        glDisable(generation);
}

} // namespace RendererTest
