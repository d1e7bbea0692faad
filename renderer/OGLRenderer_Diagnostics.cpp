// What the renderer learns about the driver: the window system's extension
// list and the information file of the diagnostics switch.
#include "renderer/OGLRenderer.h"

#include "renderer/Diagnostics.h"
#include "renderer/ExtensionList.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdio>

namespace Renderer {

namespace {

const char* StringOrEmpty(const GLubyte* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

void WriteSection(std::FILE* file, const char* title, const char* underline, const char* text)
{
    std::fprintf(file, "%s\n%s\n%s\n\n", title, underline, text);
}

void WriteList(std::FILE* file, const char* title, const char* underline, const std::vector<std::string>& names)
{
    std::fprintf(file, "%s\n%s\n", title, underline);
    for (const std::string& name : names)
        std::fprintf(file, "%s\n", name.c_str());
    std::fputs("\n", file);
}

} // namespace

void OGLRenderer::FillWGLExtensions()
{
    SplitExtensionString(RenderingContext::GetWindowSystemExtensions(), wglExtensions_);
}

void OGLRenderer::WriteInformationFile() const
{
    std::FILE* file = OpenDiagnosticFile("\\OpenGL Information.txt");
    if (!file)
        return;
    WriteSection(file, "Vendor", "------", StringOrEmpty(glGetString(GL_VENDOR)));
    WriteSection(file, "Renderer", "--------", StringOrEmpty(glGetString(GL_RENDERER)));
    WriteSection(file, "OpenGL Version", "--------------", StringOrEmpty(glGetString(GL_VERSION)));
    WriteList(file, "GL Extensions", "-------------", glExtensions_);
    WriteSection(file, "GLU Version", "-----------", StringOrEmpty(gluGetString(GLU_VERSION)));
    WriteList(file, "GLU Extensions", "--------------", gluExtensions_);
    // The window system's list keeps the title it had on the first platform.
    WriteList(file, "WGL Extensions", "--------------", wglExtensions_);
    std::fclose(file);
}

} // namespace Renderer
