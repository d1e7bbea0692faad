/*
 * Tests how ClipSurfaceCopy trims a copy from an 80 x 8 surface into a 64 x 64 viewport. The
 * fields are destination x and y, source x and y, width and height, then the mirror and flip
 * flags. Whatever is cut from the destination is also cut from the source. A copy that keeps
 * nothing gives no value.
 */
#include "renderer/DrawSurfaceCommand.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Renderer::SurfaceCopy;

// An 80 x 8 surface into a 64 x 64 viewport.
std::optional<SurfaceCopy> Clip(const SurfaceCopy& copy)
{
    return Renderer::ClipSurfaceCopy(copy, 80, 8, 64, 64);
}

TEST(ClipSurfaceCopy, SourceCornerMovesPastWhatWasCutOnTheStartingSide)
{
    struct Case
    {
        const char* what;
        SurfaceCopy copy;
        SurfaceCopy clipped;
    };
    // Left cut: the destination starts at -4, so 4 columns go. The source x moves to 4, and the
    // width drops from 20 to 16. Source cut: the source starts at 70 on an 80-wide surface, so the
    // width of 30 shrinks to 10.
    const Case cases[] = {
        {"inside", {10, 20, 2, 1, 30, 5, false, false}, {10, 20, 2, 1, 30, 5, false, false}},
        {"left cut", {-4, 0, 0, 0, 20, 8, false, false}, {0, 0, 4, 0, 16, 8, false, false}},
        {"right cut from 0", {0, 0, 0, 0, 80, 8, false, false}, {0, 0, 0, 0, 64, 8, false, false}},
        {"both sides cut", {-4, 0, 0, 0, 80, 8, false, false}, {0, 0, 4, 0, 64, 8, false, false}},
        {"bottom cut", {0, -3, 0, 0, 10, 8, false, false}, {0, 0, 0, 3, 10, 5, false, false}},
        // Mirrored copies start drawing at the right or top edge, so the
        // overhang there is what the source skips.
        {"mirrored, right cut", {0, 0, 0, 0, 80, 8, true, false}, {64, 0, 16, 0, 64, 8, true, false}},
        {"mirrored, left cut", {-4, 0, 0, 0, 20, 8, true, false}, {16, 0, 0, 0, 16, 8, true, false}},
        {"flipped, top cut", {0, 60, 0, 0, 10, 8, false, true}, {0, 64, 0, 4, 10, 4, false, true}},
        {"source cut to the surface", {0, 0, 70, 0, 30, 8, false, false}, {0, 0, 70, 0, 10, 8, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<SurfaceCopy> clipped = Clip(c.copy);
        ASSERT_TRUE(clipped.has_value());
        EXPECT_EQ(*clipped, c.clipped);
    }
}

TEST(ClipSurfaceCopy, NothingRemains)
{
    // The cases are: starting at or past the viewport's edge, ending exactly at 0, a source
    // starting at the surface's width, a negative source x, and a zero width. Each gives no copy;
    // a negative source corner is refused, not cut.
    for (const SurfaceCopy& copy : {SurfaceCopy{64, 0, 0, 0, 10, 8, false, false},
                                    SurfaceCopy{-10, 0, 0, 0, 10, 8, false, false},
                                    SurfaceCopy{0, 64, 0, 0, 10, 8, false, false},
                                    SurfaceCopy{0, 0, 80, 0, 10, 8, false, false},
                                    SurfaceCopy{0, 0, -1, 0, 10, 8, false, false},
                                    SurfaceCopy{0, 0, 0, 0, 0, 8, false, false}})
        EXPECT_FALSE(Clip(copy).has_value()) << copy.dstX << ", " << copy.dstY << " from " << copy.srcX;
}

} // namespace
