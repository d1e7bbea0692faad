/*
 * Checks that building a renderer writes its diagnostic files into the executable directory only
 * while Renderer::WriteDiagnosticFiles is set. SetUp points the executable directory at a
 * temporary folder and TearDown restores it. BuildRenderer creates and destroys a renderer over a
 * fixed list of display modes. The tests then read the folder's files, or find it empty.
 */
#include "platform/FileSystem.h"
#include "platform/Window.h"
#include "renderer/AdapterHolder.h"
#include "renderer/Diagnostics.h"
#include "renderer/OGLRenderer.h"
#include "tests/renderer/FakeDisplayModeSource.h"
#include "tests/support/GLHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Builds an adapter holder, a window and a renderer with the executable
// directory pointed at a temporary folder, where the files land.
class DiagnosticFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KelTest::ReleaseGL();
        savedDirectory_ = PAL::GetExecutableDirectory();
        // With the executable directory in the temporary folder, every file written beside the
        // executable lands there, so the switched-off test can demand an empty folder.
        PAL::SetExecutableDirectory(folder_.Path().c_str());
    }

    void TearDown() override
    {
        // The switch is global, so it is cleared here; otherwise later tests would also write
        // files.
        Renderer::WriteDiagnosticFiles = false;
        PAL::SetExecutableDirectory(savedDirectory_.c_str());
    }

    void BuildRenderer() const
    {
        // The list is out of order and repeats 800x600x32 at 60 Hz, so the expected
        // DisplayModes.txt shows both the sorting and the merging of duplicates.
        const RendererTest::DisplayModeSourceScope display(
            {{800, 600, 32, 60}, {640, 480, 32, 75}, {640, 480, 16, 60}, {640, 480, 32, 60}, {800, 600, 32, 60}});
        const Renderer::AdapterHolder adapterHolder;
        PAL::Window window(32, 32);
        Renderer::RendererSettings settings(32, 32);
        settings.window = &window;
        // The renderer is released when this scope ends, and the tests read the files only
        // afterwards.
        const Core::SmartPointer<Renderer::IRenderer> renderer = Renderer::CreateRenderer(settings);
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(folder_.Path() + "/" + name, std::ios::binary);
        // Reads the whole file as raw bytes; a missing file gives an empty string, which is why
        // OpenGLErrors.txt is also checked with Exists.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_.Path() + "/" + name); }

    KelTest::TemporaryFolder folder_;
    std::string savedDirectory_;
};

TEST_F(DiagnosticFiles, WrittenBesideTheExecutableWhenSwitchedOn)
{
    Renderer::WriteDiagnosticFiles = true;
    BuildRenderer();

    // Traced from the list: 16 bits has only 640x480 at 60. For 32 bits, 640x480 collects 60 and
    // 75 from two separate entries. 800x600 shows 60 once although it is listed twice.
    EXPECT_EQ(Read("DisplayModes.txt"), "Color Bits    Resolution    Refresh Rates\n"
                                        "==========    ==========    =============\n"
                                        "16\n"
                                        "              640 X  480    60 \n"
                                        "32\n"
                                        "              640 X  480    60 75 \n"
                                        "              800 X  600    60 \n");

    const std::string information = Read("OpenGL Information.txt");
    // rfind from position 0 finds a match only at the very start, so this asserts the file begins
    // with the Vendor heading.
    EXPECT_EQ(information.rfind("Vendor\n------\n", 0), 0u);
    std::size_t previous = 0;
    for (const char* heading : {"Renderer\n--------\n", "OpenGL Version\n--------------\n",
                                "GL Extensions\n-------------\n", "GLU Version\n-----------\n",
                                "GLU Extensions\n--------------\n", "WGL Extensions\n--------------\n"}) {
        const std::size_t at = information.find(heading);
        ASSERT_NE(at, std::string::npos) << heading;
        // previous starts at 0, so each heading must lie after Vendor and after the heading before
        // it.
        EXPECT_GT(at, previous) << heading;
        EXPECT_EQ(information[at - 1], '\n') << "a blank line before " << heading;
        EXPECT_EQ(information[at - 2], '\n') << "a blank line before " << heading;
        previous = at;
    }
    const std::size_t extensions = information.find("GL Extensions\n");
    // The search starts at the GL Extensions heading, and the surrounding newlines require the
    // extension to stand on a line of its own.
    EXPECT_NE(information.find("\nGL_ARB_multitexture\n", extensions), std::string::npos);

    EXPECT_TRUE(Exists("OpenGLErrors.txt"));
    // The error file is created even when it holds nothing.
    EXPECT_EQ(Read("OpenGLErrors.txt"), "");
}

TEST_F(DiagnosticFiles, NoneWrittenWhenSwitchedOff)
{
    BuildRenderer();
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Path()));
}

} // namespace
