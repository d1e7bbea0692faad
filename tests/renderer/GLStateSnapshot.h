/*
 * Reads back the OpenGL state behind each renderer state kind into a map from kind to a flat list
 * of numbers, so two snapshots compare with ==. Each kind's values are appended in a fixed order,
 * with booleans and enums widened to double. Texture unit 0 is read by switching the active unit
 * when the ARB entry point exists and switching back afterwards, so a snapshot leaves the active
 * unit as it found it. A current GL context is needed.
 */
#pragma once

#include "renderer/ExtensionEntryPoints.h"
#include "renderer/State.h"
#include "tests/renderer/GLQueries.h"

#include <GL/gl.h>

#include <map>
#include <vector>

// What OpenGL holds for each state kind the predefined effects use, read
// back, so that a test can tell which kinds a draw changed and whether they
// came back.
namespace RendererTest {

using GLStateSnapshot = std::map<Renderer::StateKind, std::vector<double>>;

inline void Append(std::vector<double>& values, std::initializer_list<double> more)
{
    values.insert(values.end(), more.begin(), more.end());
}

// Takes any container with begin and end, such as the std::array and std::vector the queries
// return.
template <typename Array>
void AppendAll(std::vector<double>& values, const Array& more)
{
    values.insert(values.end(), more.begin(), more.end());
}

// Unit 0 is read with its texture bound on GL_TEXTURE_2D; the active unit
// comes back.
inline GLStateSnapshot SnapshotGLStates()
{
    using Renderer::StateKind;
    GLStateSnapshot snapshot;
    // operator[] creates the kind's empty list; the reference stays valid as later kinds are
    // inserted, because std::map never moves its nodes.
    std::vector<double>& unit = snapshot[StateKind::TextureUnit0];
    const auto activeTexture = Renderer::GetExtensionEntryPoints().glActiveTextureARB;
    // Read whether or not glActiveTextureARB exists; without it no switch happens and whatever
    // unit is active is read.
    const GLint active = GetInt(GL_ACTIVE_TEXTURE);
    if (activeTexture)
        activeTexture(GL_TEXTURE0);
    // Nine values in this order: 2D and 1D enables, min and mag filters, S and T wraps, env mode,
    // then S and T generation.
    Append(unit, {double(IsEnabled(GL_TEXTURE_2D)), double(IsEnabled(GL_TEXTURE_1D)),
                  double(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER)),
                  double(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER)),
                  double(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S)),
                  double(GetTexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T)), double(GetTexEnvMode()),
                  double(IsEnabled(GL_TEXTURE_GEN_S)), double(IsEnabled(GL_TEXTURE_GEN_T))});
    if (activeTexture)
        activeTexture(static_cast<GLenum>(active));

    // Lighting gets six values: the enable, the local viewer flag, then the four ambient
    // components.
    Append(snapshot[StateKind::Lighting], {double(IsEnabled(GL_LIGHTING)), GetFloat(GL_LIGHT_MODEL_LOCAL_VIEWER)});
    AppendAll(snapshot[StateKind::Lighting], GetFloat4(GL_LIGHT_MODEL_AMBIENT));
    // The depth write mask is a single boolean, so it is read with glGetBooleanv rather than the
    // integer helpers.
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    Append(snapshot[StateKind::DepthBuffer],
           {double(IsEnabled(GL_DEPTH_TEST)), double(depthMask), double(GetInt(GL_DEPTH_FUNC))});
    Append(snapshot[StateKind::Culling], {double(IsEnabled(GL_CULL_FACE)), double(GetInt(GL_CULL_FACE_MODE))});
    Append(snapshot[StateKind::AlphaTesting],
           {double(IsEnabled(GL_ALPHA_TEST)), double(GetInt(GL_ALPHA_TEST_FUNC)), GetFloat(GL_ALPHA_TEST_REF)});
    Append(snapshot[StateKind::AlphaBlending],
           {double(IsEnabled(GL_BLEND)), double(GetInt(GL_BLEND_SRC)), double(GetInt(GL_BLEND_DST))});
    AppendAll(snapshot[StateKind::CurrentColor], GetFloat4(GL_CURRENT_COLOR));
    Append(snapshot[StateKind::Fog], {double(IsEnabled(GL_FOG)), double(GetInt(GL_FOG_MODE))});
    Append(snapshot[StateKind::Line], {GetFloat(GL_LINE_WIDTH)});
    Append(snapshot[StateKind::Shading], {double(GetInt(GL_SHADE_MODEL))});
    Append(snapshot[StateKind::Scissor], {double(IsEnabled(GL_SCISSOR_TEST))});
    // Scissor ends with the box's x, y, width and height after its enable.
    AppendAll(snapshot[StateKind::Scissor], GetInts(GL_SCISSOR_BOX, 4));
    return snapshot;
}

} // namespace RendererTest
