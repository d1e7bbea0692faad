// Surface copies drawn by Present. Off screen the frame buffer is single
// buffered, so what Present drew is still there to read after its swap.
#include "renderer/Surface.h"
#include "tests/support/GLHarness.h"
#include "tests/support/TemporaryFolder.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using KelTest::Rgb;

// 80 columns, more than the window shows, so a copy from x 0 overhangs its right edge.
constexpr int kSurfaceWidth = 80;
constexpr int kSurfaceHeight = 8;

// Column c has red 3c, row r green 30r; blue 50.
Rgb SourceColour(int column, int row)
{
    // Each pixel's colour gives its source position: column 29, row 7 is (87, 210, 50). Red tops
    // out at 237 for column 79, which fits in a byte.
    return {3 * column, 30 * row, 50};
}

// The raw file of an 80 x 8 surface of SourceColour; rows bottom-up.
std::string ColumnsFile()
{
    std::string bytes;
    // A header of four little-endian 32-bit fields; the last is 4 x 80 = 320, the bytes in one row
    // of pixels.
    for (std::uint32_t field : {0u, std::uint32_t{kSurfaceWidth}, std::uint32_t{kSurfaceHeight}, 4u * kSurfaceWidth}) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((field >> shift) & 0xFF);
    }
    // Row 0 is written first and is the bottom row.
    for (int row = 0; row < kSurfaceHeight; ++row) {
        for (int column = 0; column < kSurfaceWidth; ++column) {
            const Rgb colour = SourceColour(column, row);
            bytes += {static_cast<char>(colour.r), static_cast<char>(colour.g), static_cast<char>(colour.b),
                      static_cast<char>(255)};
        }
    }
    return bytes;
}

class Present : public KelTest::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A folder per test process: the suite's cases run in parallel.
        const KelTest::TemporaryFolder folder;
        folder.WriteFile("present-columns.raw", ColumnsFile());
        // The surface is loaded during SetUp, while the folder object still exists.
        surface_ = new Renderer::Surface(folder.Path() + "/present-columns.raw");
        // A width of 80 shows the header was read as it was written.
        ASSERT_EQ(surface_->GetWidth(), kSurfaceWidth);
    }

    // Queues one copy from the surface's bottom-left corner, then presents it.
    void Copy(int dstX, int dstY, int width, int height, bool flipX = false, bool flipY = false)
    {
        Renderer().DrawSurface(surface_.Get(), dstX, dstY, 0, 0, width, height, flipX, flipY);
        Renderer().Present();
    }

    static Rgb At(int x, int y) { return KelTest::ReadPixelRGB(x, y); }

    Core::SmartPointer<Renderer::Surface> surface_;
};

TEST_F(Present, WithoutCommandsItOnlySwaps)
{
    // Present alone must leave what DrawRect put on the frame.
    Renderer().DrawRect(-1.0f, -1.0f, 1.0f, 1.0f);
    const Rgb before = At(10, 10);
    Renderer().Present();
    EXPECT_RGB_NEAR(At(10, 10), before);
}

TEST_F(Present, CopyInsideTheViewport)
{
    // Thirty columns from (10, 20): x 39 gets column 29 and y 27 gets row 7, the last ones. Pixels
    // at x 40 and y 28 stay black.
    Copy(10, 20, 30, kSurfaceHeight);
    EXPECT_RGB_NEAR(At(10, 20), SourceColour(0, 0));
    EXPECT_RGB_NEAR(At(39, 27), SourceColour(29, 7));
    EXPECT_RGB_NEAR(At(40, 20), (Rgb{0, 0, 0}));
    EXPECT_RGB_NEAR(At(10, 28), (Rgb{0, 0, 0}));
}

TEST_F(Present, CopyWhollyOutsideDrawsNothing)
{
    // One copy starts at the right edge and the other ends at the left edge, so neither puts a
    // pixel on screen.
    Copy(KelTest::kGLWindowSide, 0, kSurfaceWidth, kSurfaceHeight);
    Copy(-kSurfaceWidth, 0, kSurfaceWidth, kSurfaceHeight);
    for (int x = 0; x < KelTest::kGLWindowSide; x += 7)
        EXPECT_RGB_NEAR(At(x, 0), (Rgb{0, 0, 0})) << x;
}

TEST_F(Present, LeftOverhangIsSkippedInTheSource)
{
    // Four columns fall left of the window, so x 0 shows column 4, and the sixteen columns that
    // remain end at x 15.
    Copy(-4, 0, 20, kSurfaceHeight);
    EXPECT_RGB_NEAR(At(0, 0), SourceColour(4, 0));
    EXPECT_RGB_NEAR(At(15, 3), SourceColour(19, 3));
    EXPECT_RGB_NEAR(At(16, 0), (Rgb{0, 0, 0}));
}

TEST_F(Present, RightOverhangFromTheLeftEdgeKeepsTheSourceInPlace)
{
    // Cutting only the right side leaves column c at x c.
    Copy(0, 0, kSurfaceWidth, kSurfaceHeight);
    EXPECT_RGB_NEAR(At(0, 0), SourceColour(0, 0));
    EXPECT_RGB_NEAR(At(63, 0), SourceColour(63, 0));
}

TEST_F(Present, OverhangOnBothSides)
{
    // x 63 shows column 67, that is 63 + 4.
    Copy(-4, 0, kSurfaceWidth, kSurfaceHeight);
    EXPECT_RGB_NEAR(At(0, 0), SourceColour(4, 0));
    EXPECT_RGB_NEAR(At(63, 0), SourceColour(67, 0));
}

TEST_F(Present, MirroredCopyStartsAtTheClippedRightEdge)
{
    Copy(0, 0, kSurfaceWidth, kSurfaceHeight, true, false);
    // The right overhang of 16 columns is skipped; then the columns run leftwards.
    EXPECT_RGB_NEAR(At(63, 0), SourceColour(16, 0));
    // Columns advance one per pixel leftwards, so x 0 shows column 16 + 63 = 79.
    EXPECT_RGB_NEAR(At(62, 0), SourceColour(17, 0));
    EXPECT_RGB_NEAR(At(0, 0), SourceColour(79, 0));
}

TEST_F(Present, FlippedCopyStartsAtTheTop)
{
    // Eight rows from y 10: source row 0 lands on top at y 17, and row 7 at y 10.
    Copy(0, 10, 10, kSurfaceHeight, false, true);
    EXPECT_RGB_NEAR(At(0, 17), SourceColour(0, 0));
    EXPECT_RGB_NEAR(At(0, 10), SourceColour(0, 7));

    // Cut at the window's top: the top overhang of 4 rows is skipped.
    Copy(20, 60, 10, kSurfaceHeight, false, true);
    // The rows would reach y 67, so row 4 shows at the top, y 63.
    EXPECT_RGB_NEAR(At(20, 63), SourceColour(0, 4));
    EXPECT_RGB_NEAR(At(20, 60), SourceColour(0, 7));
}

TEST_F(Present, MatricesAndPixelStoreComeBack)
{
    // Values unlike GL's defaults are set first, so a copy that changed the matrices, unpack
    // settings or zoom without putting them back would show.
    const Math::Matrix4x4 world = Math::Matrix4x4::Translation(1.0f, 2.0f, 3.0f);
    const Math::Matrix4x4 projection = Math::Matrix4x4::Scale(0.5f, 0.5f, 0.5f);
    Renderer().SetWorldMatrix(world);
    Renderer().SetProjectionMatrix(projection);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 1);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 3);
    glPixelZoom(2.0f, 3.0f);

    Copy(0, 0, 10, kSurfaceHeight);

    Math::Matrix4x4 modelView;
    Math::Matrix4x4 projectionAfter;
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView.m);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionAfter.m);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(modelView.m[i], world.m[i]) << i;
        EXPECT_EQ(projectionAfter.m[i], projection.m[i]) << i;
    }
    const std::array<std::pair<GLenum, GLint>, 4> unpack = {
        {{GL_UNPACK_ALIGNMENT, 2}, {GL_UNPACK_ROW_LENGTH, 5}, {GL_UNPACK_SKIP_PIXELS, 1}, {GL_UNPACK_SKIP_ROWS, 3}}};
    for (const auto& [name, expected] : unpack) {
        GLint value = -1;
        glGetIntegerv(name, &value);
        EXPECT_EQ(value, expected) << name;
    }
    GLfloat zoom[2] = {0.0f, 0.0f};
    glGetFloatv(GL_ZOOM_X, &zoom[0]);
    glGetFloatv(GL_ZOOM_Y, &zoom[1]);
    EXPECT_EQ(zoom[0], 2.0f);
    EXPECT_EQ(zoom[1], 3.0f);
    // GL's own defaults are restored, since the context carries on into the next test.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelZoom(1.0f, 1.0f);
}

TEST_F(Present, CommandsRunOnceAndInOrder)
{
    // The second copy lands on the first; the next Present has nothing queued.
    Renderer().DrawSurface(surface_.Get(), 0, 0, 10, 0, 5, 1, false, false);
    // Both copies are one row of five pixels at (0, 0), taken from columns 10 and 20 of the
    // source.
    Renderer().DrawSurface(surface_.Get(), 0, 0, 20, 0, 5, 1, false, false);
    Renderer().Present();
    // Column 20's colour, (60, 0, 50), shows the second copy ran after the first.
    EXPECT_RGB_NEAR(At(0, 0), SourceColour(20, 0));
    // The frame is cleared, so a copy that was replayed would show again.
    Renderer().ClearColorBuffer({0.0f, 0.0f, 0.0f, 1.0f});
    Renderer().Present();
    EXPECT_RGB_NEAR(At(0, 0), (Rgb{0, 0, 0}));
    // A null surface is queued and must draw nothing.
    Renderer().DrawSurface(nullptr, 0, 0, 0, 0, 5, 1, false, false);
    Renderer().Present();
    EXPECT_RGB_NEAR(At(0, 0), (Rgb{0, 0, 0}));
}

} // namespace
