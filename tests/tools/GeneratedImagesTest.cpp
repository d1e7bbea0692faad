/*
 * Checks the pictures the resource generator wrote beside the test binary against the data behind
 * them: collision actors' sizes and shapes, image recipes' labels and colours, and ground that the
 * track overrides add. Each test loads a PNG by name and walks its pixels with ForEachPixel. A
 * picture's column 0 and row 0 sit at its actor rectangle's left and top edges, and picture y
 * grows downwards while world y grows upwards, so the tests convert through the rectangle. Several
 * tests compare exact colours taken from the CURVE_BLANK recipe, so changing that recipe moves
 * those checks too.
 */
#include "tests/tools/GeneratedImage.h"

#include "game/data/generated/CollisionActors.h"
#include "tools/resgen/CarDrawing.h"
#include "tools/resgen/ImageRecipes.h"
#include "tools/resgen/Images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <span>

namespace {

using GeneratedFiles::Image;
using GeneratedFiles::Load;

// Finds the actor whose slot SlotOfImage gives for the image; .at throws when that slot is out of
// range.
const CollisionActorDef& Actor(const char* image)
{
    return kCollisionActors.at(static_cast<std::size_t>(SlotOfImage(image)));
}

// Calls check(x, y) for every pixel.
template <typename Check>
void ForEachPixel(const Image& image, Check check)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            check(x, y);
    }
}

TEST(GeneratedImages, EachHasItsActorSizeAndBoxActorsFillTheirBox)
{
    for (const CollisionActorDef& actor : kCollisionActors) {
        SCOPED_TRACE(actor.image);
        const Image image = Load(actor.image);
        ASSERT_FALSE(image.rgba.empty());
        // A picture's size is its picture rectangle's size rounded to whole pixels.
        const ActorRectangle r = Resgen::PictureRectangle(actor);
        EXPECT_EQ(image.width, std::lround(r.right - r.left));
        EXPECT_EQ(image.height, std::lround(r.top - r.bottom));
        if (actor.shape.kind != ActorShapeKind::Box)
            continue;
        // Right and bottom are exclusive edges. For a Box actor, the box of non-clear pixels must
        // match the collision box within one pixel, measured from the rectangle's left and, with y
        // flipped, from its top.
        int left = std::numeric_limits<int>::max(), top = left, right = -1, bottom = -1;
        ForEachPixel(image, [&](int x, int y) {
            if (image.Alpha(x, y) == 0)
                return;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        });
        const ActorRectangle& box = actor.shape.box;
        EXPECT_NEAR(left, box.left - r.left, 1.0f);
        EXPECT_NEAR(right, box.right - r.left, 1.0f);
        EXPECT_NEAR(top, r.top - box.top, 1.0f);
        EXPECT_NEAR(bottom, r.top - box.bottom, 1.0f);
    }
}

TEST(GeneratedImages, SizesOfTheNamedPictures)
{
    const struct {
        const char* image;
        int width;
        int height;
    } cases[] = {{"BODY", 141, 26}, {"LINE", 482, 10}, {"WHEEL", 80, 80}, {"HB_MAP1", 2716, 1540}, {"CAPTUREPOINT", 42, 43}};
    for (const auto& c : cases) {
        const Image image = Load(c.image);
        EXPECT_EQ(image.width, c.width) << c.image;
        EXPECT_EQ(image.height, c.height) << c.image;
    }
}

TEST(GeneratedImages, FrameIsSeeThroughInsideItsBorder)
{
    const Image frame = Load("FRAME");
    ForEachPixel(frame, [&](int x, int y) {
        // Requires a fully opaque border 16 pixels deep and full transparency inside it, with no
        // partial alpha anywhere.
        const bool inside = x >= 16 && y >= 16 && x < frame.width - 16 && y < frame.height - 16;
        ASSERT_EQ(frame.Alpha(x, y), inside ? 0 : 255) << x << ", " << y;
    });
    // Leaves an opening of 768 × 568 inside the border.
    EXPECT_EQ(frame.width - 32, 768);
    EXPECT_EQ(frame.height - 32, 568);
}

TEST(GeneratedImages, DiscsAreOpaqueWithinAndClearBeyondTheirRadius)
{
    const struct {
        const char* image;
        float opaqueWithin;
        float clearBeyond;
    } cases[] = {{"WHEEL", 20.0f, 30.0f}, {"bigBall", 180.0f, 190.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const Image image = Load(c.image);
        // Distances are taken from pixel centres to the picture's centre. Between the two radii
        // nothing is required, which leaves room for a soft edge.
        const float cx = static_cast<float>(image.width) / 2.0f;
        const float cy = static_cast<float>(image.height) / 2.0f;
        ForEachPixel(image, [&](int x, int y) {
            const float d = Image::Distance(x, y, cx, cy);
            if (d < c.opaqueWithin) {
                ASSERT_EQ(image.Alpha(x, y), 255) << x << ", " << y;
            }
            if (d > c.clearBeyond) {
                ASSERT_EQ(image.Alpha(x, y), 0) << x << ", " << y;
            }
        });
        EXPECT_EQ(image.Alpha(0, 0), 0);
        EXPECT_EQ(image.Alpha(image.width - 1, image.height - 1), 0);
    }
}

TEST(GeneratedImages, CurvesLieBehindTheirChainOnly)
{
    const CollisionActorDef& curve = Actor("CURVE_IN");
    const std::span<const ActorPoint> chain = curve.shape.chain;
    for (const char* name : {"CURVE_IN", "CURVE_BLANK"}) {
        SCOPED_TRACE(name);
        const Image image = Load(name);
        int drawn = 0;
        ForEachPixel(image, [&](int x, int y) {
            if (image.Alpha(x, y) == 0)
                return;
            ++drawn;
            // Takes the pixel centre into world space: pixel (0, 0) maps to (left + 0.5, top −
            // 0.5).
            const float px = curve.rectangle.left + static_cast<float>(x) + 0.5f;
            const float py = curve.rectangle.top - static_cast<float>(y) - 0.5f;
            // Distance to the nearest segment, and the side of it: positive
            // where its left normal points.
            float nearest = std::numeric_limits<float>::max();
            float side = 0.0f;
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                const float dx = chain[i + 1].x - chain[i].x;
                const float dy = chain[i + 1].y - chain[i].y;
                const float length = std::hypot(dx, dy);
                // Projects the point onto the segment, with t clamped to the segment's ends, to
                // get the nearest point on it.
                const float t = std::clamp(((px - chain[i].x) * dx + (py - chain[i].y) * dy) / (length * length), 0.0f, 1.0f);
                const float d = std::hypot(px - chain[i].x - t * dx, py - chain[i].y - t * dy);
                if (d < nearest) {
                    nearest = d;
                    // The cross product over the length is the signed distance from the segment's
                    // line, positive to the left of its direction. Drawn pixels must lie on the
                    // right, with 0.5 of slack, and within 14 of the chain.
                    side = (dx * (py - chain[i].y) - dy * (px - chain[i].x)) / length;
                }
            }
            ASSERT_LE(side, 0.5f) << "in front of the chain at " << x << ", " << y;
            ASSERT_LE(nearest, 14.0f) << x << ", " << y;
        });
        EXPECT_GT(drawn, 0);
    }
}

TEST(GeneratedImages, OpacityOfBarsBoardAndGhost)
{
    for (const char* name : {"LINE", "SHORT_LINE"}) {
        const Image bar = Load(name);
        ForEachPixel(bar, [&](int x, int y) { ASSERT_EQ(bar.Alpha(x, y), 255) << name; });
    }
    const Image board = Load("TRACK_CLEAR");
    // The board's centre must be translucent, between 60 % and 95 % opaque, with alpha from 153 to
    // about 242.
    const int centre = board.Alpha(board.width / 2, board.height / 2);
    EXPECT_GE(centre, 0.6 * 255);
    EXPECT_LE(centre, 0.95 * 255);
    EXPECT_EQ(board.Alpha(0, 0), 0);

    const Image ghost = Load("GHOST");
    int maximum = 0;
    ForEachPixel(ghost, [&](int x, int y) { maximum = std::max(maximum, ghost.Alpha(x, y)); });
    EXPECT_GT(maximum, 0);
    // Even the ghost's most opaque pixel stays at or below half opacity, which is alpha 127.
    EXPECT_LE(maximum, 255 / 2);
}

TEST(GeneratedImages, LabelledPicturesShowTheirLabelInItsColour)
{
    for (const Resgen::ImageRecipe& recipe : Resgen::ImageRecipes()) {
        if (recipe.label.empty())
            continue;
        SCOPED_TRACE(std::string(recipe.image));
        const Image image = Load(std::string(recipe.image));
        bool inked = false;
        std::set<std::uint32_t> colours;
        ForEachPixel(image, [&](int x, int y) {
            inked = inked || image.Is(x, y, recipe.ink);
            const std::uint8_t* p = image.At(x, y);
            // Packs RGBA into one 32-bit key, so that distinct colours can be counted. More than
            // two distinct colours rules out a picture that is only the ink on one flat
            // background.
            colours.insert(static_cast<std::uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]));
        });
        EXPECT_TRUE(inked);
        EXPECT_GT(colours.size(), 2u);
    }
}

TEST(GeneratedImages, PanoramaHalvesJoinAndTheCarKeepsItsColours)
{
    const Image left = Load("HB_MAP1");
    const Image right = Load("HB_MAP2");
    ASSERT_EQ(left.height, right.height);
    double difference = 0.0;
    for (int y = 0; y < left.height; ++y) {
        for (int c = 0; c < 3; ++c)
            difference += std::abs(left.At(left.width - 1, y)[c] - right.At(0, y)[c]);
    }
    // The mean absolute difference per channel between the left half's last column and the right
    // half's first column must stay under 3, so the join does not show.
    EXPECT_LT(difference / (left.height * 3), 3.0);

    const Image body = Load("BODY");
    // The body colour is probed at mid-width, three rows above the bottom; the window colour only
    // has to appear somewhere.
    EXPECT_TRUE(body.Is(body.width / 2, body.height - 3, Resgen::kCarBody));
    bool window = false;
    ForEachPixel(body, [&](int x, int y) { window = window || body.Is(x, y, Resgen::kCarWindow); });
    EXPECT_TRUE(window);
}

// Track 10's maps stand in the world in front of the camera's background:
// their sky, their outer sides and their bottom are clear, so no edge of
// theirs shows against the background; only the ground drawn on them may
// reach an edge.
TEST(GeneratedImages, TheMapsFadeIntoTheBackgroundAtEveryEdge)
{
    const Canvas::Rgba track = Resgen::FindImageRecipe("CURVE_BLANK")->fill;
    const Canvas::Rgba top = Resgen::FindImageRecipe("CURVE_BLANK")->ink;
    // outerX picks the left column of HB_MAP1 and the right column of HB_MAP2. The sides where the
    // halves meet are not checked.
    for (const auto& [map, outerX] : {std::pair{"HB_MAP1", 0}, std::pair{"HB_MAP2", -1}}) {
        SCOPED_TRACE(map);
        const Image image = Load(map);
        const int outer = outerX < 0 ? image.width - 1 : 0;
        const auto clearOrGround = [&](int x, int y) {
            return image.Alpha(x, y) == 0 || image.Is(x, y, track) || image.Is(x, y, top);
        };
        int opaque = 0;
        for (int x = 0; x < image.width; ++x)
            opaque += !clearOrGround(x, 0) + !clearOrGround(x, image.height - 1);
        for (int y = 0; y < image.height; ++y)
            opaque += !clearOrGround(outer, y);
        EXPECT_EQ(opaque, 0);
        // The dunes themselves are there, opaque, away from the edges.
        EXPECT_EQ(image.Alpha(image.width / 2, image.height * 3 / 4), 255);
    }
}

// Where the camera looks below the maps it sees the background's dunes
// under them: a map stays opaque down to its last rows, already in the
// colour of the background's far dunes, so no sky shows between the two.
TEST(GeneratedImages, TheMapsEndInTheBackgroundsDunes)
{
    constexpr int kAboveTheBottom = 30;
    constexpr int kAwayFromTheSides = 200;
    constexpr int kTolerance = 8;
    const Image background = Load("BACKGROUND");
    int sky = 0;
    // Sky is bluer than red, sand redder than blue.
    while (sky < background.height && background.At(0, sky)[0] <= background.At(0, sky)[2])
        ++sky;
    ASSERT_LT(sky, background.height);
    const std::uint8_t* dunes = background.At(0, sky);
    const Canvas::Rgba track = Resgen::FindImageRecipe("CURVE_BLANK")->fill;
    const Canvas::Rgba top = Resgen::FindImageRecipe("CURVE_BLANK")->ink;
    for (const char* map : {"HB_MAP1", "HB_MAP2"}) {
        SCOPED_TRACE(map);
        const Image image = Load(map);
        // Probes the row 30 above the bottom and skips 200 columns at each side. Ground-coloured
        // pixels are passed over; every other pixel must be opaque and within 8 of the dunes in
        // each channel.
        const int y = image.height - 1 - kAboveTheBottom;
        int unlike = 0;
        for (int x = kAwayFromTheSides; x < image.width - kAwayFromTheSides; ++x) {
            if (image.Is(x, y, track) || image.Is(x, y, top))
                continue;
            const std::uint8_t* p = image.At(x, y);
            unlike += p[3] != 255 || std::abs(p[0] - dunes[0]) > kTolerance || std::abs(p[1] - dunes[1]) > kTolerance ||
                      std::abs(p[2] - dunes[2]) > kTolerance;
        }
        EXPECT_EQ(unlike, 0);
    }
}

// Every segment an override file adds to a track is drawn on the track's map
// where the map covers it: the track's colour just behind its middle.
TEST(GeneratedImages, TheMapsShowTheGroundTheirTrackAdds)
{
    constexpr float kBehind = 7.0f;
    const Canvas::Rgba track = Resgen::FindImageRecipe("CURVE_BLANK")->fill;
    int shown = 0;
    for (const char* map : {"HB_MAP1", "HB_MAP2"}) {
        SCOPED_TRACE(map);
        const Image image = Load(map);
        const ActorRectangle frame = Resgen::PictureRectangle(Actor(map));
        for (const std::vector<ActorPoint>& chain : Resgen::AddedGroundOn(Actor(map), KEL_GROUNDGEN_OVERRIDES)) {
            for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
                const float dx = chain[i + 1].x - chain[i].x;
                const float dy = chain[i + 1].y - chain[i].y;
                const float length = std::hypot(dx, dy);
                // Behind the surface: against its left normal.
                const float x = (chain[i].x + chain[i + 1].x) / 2.0f + dy / length * kBehind - frame.left;
                const float y = frame.top - ((chain[i].y + chain[i + 1].y) / 2.0f - dx / length * kBehind);
                // Segments whose probe falls outside this map are skipped. The final check still
                // needs at least one probe across both maps.
                if (x < 0.0f || y < 0.0f || x >= static_cast<float>(image.width) || y >= static_cast<float>(image.height))
                    continue;
                EXPECT_TRUE(image.Is(static_cast<int>(x), static_cast<int>(y), track)) << "at " << x << ", " << y;
                ++shown;
            }
        }
    }
    EXPECT_GT(shown, 0);
}

} // namespace
