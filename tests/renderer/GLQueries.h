#pragma once

#include <GL/gl.h>

#include <array>
#include <vector>

// OpenGL's state read back, for tests of what the renderer sent.
namespace RendererTest {

inline bool IsEnabled(GLenum capability)
{
    return glIsEnabled(capability) == GL_TRUE;
}

inline GLint GetInt(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

inline std::vector<GLint> GetInts(GLenum name, int count)
{
    std::vector<GLint> values(static_cast<std::size_t>(count), 0);
    glGetIntegerv(name, values.data());
    return values;
}

inline GLfloat GetFloat(GLenum name)
{
    GLfloat value = 0.0f;
    glGetFloatv(name, &value);
    return value;
}

inline std::array<GLfloat, 4> GetFloat4(GLenum name)
{
    std::array<GLfloat, 4> values{};
    glGetFloatv(name, values.data());
    return values;
}

inline std::array<GLboolean, 4> GetBool4(GLenum name)
{
    std::array<GLboolean, 4> values{};
    glGetBooleanv(name, values.data());
    return values;
}

// A parameter of the texture bound to target on the active unit.
inline GLint GetTexParameter(GLenum target, GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(target, name, &value);
    return value;
}

inline GLint GetTexEnvMode()
{
    GLint value = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    return value;
}

} // namespace RendererTest
