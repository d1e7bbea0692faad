#include "tools/resgen/Images.h"

#include "tools/resgen/CarDrawing.h"
#include "tools/resgen/ImageRecipes.h"
#include "tools/groundgen/Ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace Resgen {

namespace {

using Canvas::Point;
using Canvas::Raster;
using Canvas::Rgba;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// The curves' band behind their chain.
constexpr float kCurveBand = 12.0f;
constexpr float kCurveEdge = 3.0f;
// The two panorama halves side by side.
constexpr float kPanoramaWidth = 4096.0f;
// A map's picture, which its track's row places by its centre: it covers,
// fading edges included, what the camera sees of the map along the whole
// track and little more, in no more texels than two pictures of 2048 x 2048
// that left its ends in sight. Its rows run from the highest ground the track
// adds down past the camera's lowest view (from the finish pit), its columns
// out past the camera's farthest views beside the two ends of the track; the
// two pictures meet where the first ends.
constexpr float kMapWidth = 2716.0f;
constexpr float kMapHeight = 1540.0f;
// The columns over which a map fades out at its outer side.
constexpr float kMapSideFade = 100.0f;

// Everything one drawing needs.
struct Picture
{
    Raster& raster;
    const CollisionActorDef& actor;
    const ImageRecipe& recipe;
    Canvas::TextFace& text;
    // Chains of ground added to the tracks that show this picture as their
    // map, in its frame; empty for other pictures.
    std::span<const std::vector<ActorPoint>> ground = {};
    // Where the actor's frame lies in the picture's: a map's centre on its
    // track, nothing for other pictures.
    ActorPoint centre = {};

    float Width() const { return static_cast<float>(raster.GetWidth()); }
    float Height() const { return static_cast<float>(raster.GetHeight()); }
    // The rows the picture has above its actor's rectangle (fewer than none
    // for a map cut above its dunes).
    float RowsAbove() const { return PictureRectangle(actor).top - (actor.rectangle.top + centre.y); }
    // The columns it has left of the rectangle.
    float ColumnsLeft() const { return actor.rectangle.left + centre.x - PictureRectangle(actor).left; }
    // The rows of the actor's rectangle.
    float RectangleHeight() const { return actor.rectangle.top - actor.rectangle.bottom; }
    Point ToPixel(ActorPoint p) const
    {
        const ActorRectangle frame = PictureRectangle(actor);
        return {p.x - frame.left, frame.top - p.y};
    }
    // The actor's box in pixels.
    PixelBox ShapeBox() const
    {
        const ActorRectangle& box = actor.shape.box;
        const Point topLeft = ToPixel({box.left, box.top});
        const Point bottomRight = ToPixel({box.right, box.bottom});
        return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    }
};

bool IsMap(const CollisionActorDef& actor)
{
    const ImageRecipe* recipe = FindImageRecipe(actor.image);
    return recipe != nullptr &&
           (recipe->category == ImageCategory::PanoramaLeft || recipe->category == ImageCategory::PanoramaRight);
}

// The sprite rows that show the actor's picture as a map: none for others.
template <typename Visit>
void ForEachMapRow(const CollisionActorDef& actor, Visit visit)
{
    if (!IsMap(actor))
        return;
    for (const LevelDef* level : kLevels) {
        for (const ObjectDef& row : level->objects) {
            if (KindOf(row.cls) == ObjectKind::Sprite && std::string_view(row.resource) == actor.image)
                visit(*level, row);
        }
    }
}

// A map's centre on its track; none for other pictures.
ActorPoint MapCentre(const CollisionActorDef& actor)
{
    ActorPoint centre;
    ForEachMapRow(actor, [&centre](const LevelDef&, const ObjectDef& row) { centre = {row.cx, row.cy}; });
    return centre;
}

Rgba Shade(Rgba colour, float factor)
{
    const auto scale = [factor](std::uint8_t channel) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(static_cast<float>(channel) * factor), 0L, 255L));
    };
    return {scale(colour.r), scale(colour.g), scale(colour.b), colour.a};
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

void FillBox(Raster& raster, PixelBox box, Rgba colour)
{
    raster.FillRoundedRectangle(box.left, box.top, box.right, box.bottom, 0.0f, colour);
}

// The label over a soft shadow, as large as fits the box.
void DrawLabel(const Picture& picture, PixelBox box, Canvas::TextFace::Fit fit = Canvas::TextFace::Fit::KeepProportions)
{
    const float offset = std::max(1.0f, std::round((box.bottom - box.top) / 30.0f));
    const Rgba shadow{0, 0, 0, 110};
    picture.text.Draw(picture.raster, picture.recipe.label, box.left + offset, box.top + offset, box.right, box.bottom,
                      shadow, fit);
    picture.text.Draw(picture.raster, picture.recipe.label, box.left, box.top, box.right - offset,
                      box.bottom - offset, picture.recipe.ink, fit);
}

// A small integer hash: the same speckles on every run.
float Speckle(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xff) / 255.0f;
}

// The colour of the far row of dunes where it begins.
Rgba FarDunes(Rgba ink)
{
    return Shade(ink, 1.06f);
}

// Sky over two rows of dunes, laid out in the actor's rectangle; x counts
// from the panorama's left edge. A map's rows beyond its rectangle go on
// with the sky above and the near dunes below. A transparent sky leaves only
// the dunes.
void DrawDunes(const Picture& picture, float panoramaX, bool transparentSky = false)
{
    Raster& raster = picture.raster;
    const float height = picture.RectangleHeight();
    const float above = picture.RowsAbove();
    const Rgba skyTop{72, 132, 204, 255};
    const Rgba skyLow{188, 220, 242, 255};
    const Rgba far = FarDunes(picture.recipe.ink);
    const Rgba near = Shade(picture.recipe.ink, 0.9f);
    for (int x = 0; x < raster.GetWidth(); ++x) {
        const float u = (panoramaX + static_cast<float>(x)) / kPanoramaWidth;
        const float farTop = height * (0.56f + 0.05f * std::sin(kTau * 5.0f * u + 0.7f) + 0.02f * std::sin(kTau * 13.0f * u));
        const float nearTop = height * (0.74f + 0.07f * std::sin(kTau * 3.0f * u + 2.1f) + 0.02f * std::sin(kTau * 11.0f * u + 0.4f));
        for (int y = 0; y < raster.GetHeight(); ++y) {
            const float v = static_cast<float>(y) - above;
            Rgba colour;
            if (v >= nearTop)
                colour = Mix(near, Shade(near, 0.8f), (v - nearTop) / height);
            else if (v >= farTop)
                colour = Mix(far, Shade(far, 0.88f), (v - farTop) / height * 2.0f);
            else
                colour = transparentSky ? Rgba{far.r, far.g, far.b, 0} : Mix(skyTop, skyLow, v / farTop);
            raster.Set(x, y, colour);
        }
    }
}

void DrawSandTile(const Picture& picture)
{
    // Whole numbers of ripples across the tile, so its edges meet.
    const float width = picture.Width();
    const float height = picture.Height();
    for (int y = 0; y < picture.raster.GetHeight(); ++y) {
        for (int x = 0; x < picture.raster.GetWidth(); ++x) {
            const float u = static_cast<float>(x) / width;
            const float v = static_cast<float>(y) / height;
            const float ripple = std::sin(kTau * (4.0f * u + 6.0f * v + 0.3f * std::sin(kTau * 2.0f * u)));
            const float t = 0.5f + 0.35f * ripple + 0.15f * (Speckle(x, y) - 0.5f);
            picture.raster.Set(x, y, Mix(picture.recipe.fill, picture.recipe.ink, t));
        }
    }
}

void DrawFrame(const Picture& picture)
{
    constexpr float kBorder = 16.0f;
    constexpr float kBevel = 4.0f;
    const float w = picture.Width();
    const float h = picture.Height();
    FillBox(picture.raster, {0, 0, w, h}, picture.recipe.fill);
    FillBox(picture.raster, {kBorder - kBevel, kBorder - kBevel, w - kBorder + kBevel, h - kBorder + kBevel},
            picture.recipe.ink);
    FillBox(picture.raster, {kBorder, kBorder, w - kBorder, h - kBorder}, {});
}

void DrawPanelBoard(const Picture& picture)
{
    constexpr float kBoardWidth = 560.0f;
    constexpr float kBoardHeight = 440.0f;
    constexpr float kEdge = 6.0f;
    const float left = (picture.Width() - kBoardWidth) / 2.0f;
    const float top = (picture.Height() - kBoardHeight) / 2.0f;
    picture.raster.FillRoundedRectangle(left, top, left + kBoardWidth, top + kBoardHeight, 28.0f, picture.recipe.ink);
    picture.raster.FillRoundedRectangle(left + kEdge, top + kEdge, left + kBoardWidth - kEdge,
                                        top + kBoardHeight - kEdge, 28.0f - kEdge, picture.recipe.fill);
}

// A rounded board with a darker edge and the label inside the margins;
// buttons get a lighter top half.
struct Board
{
    float cornerShare = 0.0f; // of the shorter side
    float edge = 0.0f;
    float marginX = 0.0f; // share of the width
    float marginY = 0.0f; // share of the height
    bool highlight = false;
};

void DrawBoard(const Picture& picture, const Board& board)
{
    const float w = picture.Width();
    const float h = picture.Height();
    const float radius = std::min(w, h) * board.cornerShare;
    const float e = board.edge;
    picture.raster.FillRoundedRectangle(0, 0, w, h, radius, Shade(picture.recipe.fill, 0.6f));
    picture.raster.FillRoundedRectangle(e, e, w - e, h - e, radius - e, picture.recipe.fill);
    if (board.highlight)
        picture.raster.FillRoundedRectangle(e, e, w - e, h * 0.45f, radius - e, Shade(picture.recipe.fill, 1.12f));
    DrawLabel(picture, {w * board.marginX, h * board.marginY, w * (1.0f - board.marginX), h * (1.0f - board.marginY)});
}

void DrawPadlock(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    const Rgba hole{40, 30, 20, 255};
    picture.raster.FillRing({w * 0.5f, h * 0.43f}, w * 0.13f, w * 0.21f, picture.recipe.ink);
    picture.raster.FillRoundedRectangle(w * 0.23f, h * 0.42f, w * 0.77f, h * 0.92f, w * 0.08f, picture.recipe.fill);
    picture.raster.FillDisc({w * 0.5f, h * 0.62f}, w * 0.065f, hole);
    const std::vector<Point> slot = {{w * 0.47f, h * 0.64f}, {w * 0.53f, h * 0.64f}, {w * 0.55f, h * 0.8f}, {w * 0.45f, h * 0.8f}};
    picture.raster.FillPolygon(slot, hole);
}

void DrawHighlight(const Picture& picture)
{
    constexpr float kEdge = 5.0f;
    const float w = picture.Width();
    const float h = picture.Height();
    picture.raster.FillRoundedRectangle(0, 0, w, h, h * 0.3f, picture.recipe.fill);
    picture.raster.FillRoundedRectangle(kEdge, kEdge, w - kEdge, h - kEdge, h * 0.3f - kEdge, picture.recipe.ink);
}

void DrawCross(Raster& raster, PixelBox box, float width, Rgba colour)
{
    const std::vector<Point> down = {{box.left, box.top}, {box.right, box.bottom}};
    const std::vector<Point> up = {{box.left, box.bottom}, {box.right, box.top}};
    raster.StrokePolyline(down, width, colour);
    raster.StrokePolyline(up, width, colour);
}

void DrawGhost(const Picture& picture)
{
    // The car's body box and its wheels, centred in the picture.
    CarColours silhouette{picture.recipe.fill, picture.recipe.fill, picture.recipe.fill, picture.recipe.fill,
                          picture.recipe.fill};
    const float w = picture.Width();
    const float left = (w - 141.0f) / 2.0f;
    DrawCarBody(picture.raster, {left, 8.0f, left + 141.0f, 34.0f}, silhouette);
    for (const float x : {0.2f, 0.8f})
        DrawWheel(picture.raster, {left + 141.0f * x, 44.0f}, 26.0f, silhouette);
}

void DrawTrackBar(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    FillBox(picture.raster, {0, 0, w, h}, picture.recipe.fill);
    FillBox(picture.raster, {0, 0, w, std::max(2.0f, std::round(h * 0.3f))}, picture.recipe.ink);
}

// The band of width behind the chain: on the side its left normals face
// away from. Corners are mitred, so the band has no gaps.
std::vector<Point> ChainBand(const Picture& picture, std::span<const ActorPoint> chain, float width)
{
    std::vector<ActorPoint> behind(chain.size());
    std::vector<ActorPoint> normals;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const float dx = chain[i + 1].x - chain[i].x;
        const float dy = chain[i + 1].y - chain[i].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        normals.push_back({dy / length, -dx / length}); // right normal: away from the left one
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const ActorPoint a = normals[i == 0 ? 0 : i - 1];
        const ActorPoint b = normals[std::min(i, normals.size() - 1)];
        const float miter = width / (1.0f + a.x * b.x + a.y * b.y);
        behind[i] = {chain[i].x + (a.x + b.x) * miter, chain[i].y + (a.y + b.y) * miter};
    }
    std::vector<Point> band;
    for (const ActorPoint& p : chain)
        band.push_back(picture.ToPixel(p));
    for (auto p = behind.rbegin(); p != behind.rend(); ++p)
        band.push_back(picture.ToPixel(*p));
    return band;
}

// A track band behind the chain with a lighter edge along the chain itself.
void DrawTrackChain(const Picture& picture, std::span<const ActorPoint> chain, Rgba fill, Rgba edge)
{
    picture.raster.FillPolygon(ChainBand(picture, chain, kCurveBand), fill);
    picture.raster.FillPolygon(ChainBand(picture, chain, kCurveEdge), edge);
}

void DrawCurve(const Picture& picture)
{
    if (picture.actor.shape.kind != ActorShapeKind::Chain) {
        // The blank curve shares the inner curve's art.
        const int slot = SlotOfImage("CURVE_IN");
        DrawCurve({picture.raster, kCollisionActors[static_cast<std::size_t>(slot)], picture.recipe, picture.text});
        return;
    }
    DrawTrackChain(picture, picture.actor.shape.chain, picture.recipe.fill, picture.recipe.ink);
}

// A track's map: dunes in the world, in front of the camera's background,
// and the ground its track adds drawn like the track's curves, so the player
// sees every surface the car can touch. Its sky is transparent and its dunes
// fade out towards the panorama's outer edges. Its near dunes go on far
// below the track, out of the camera's sight; should the camera ever look
// below them it sees the background's dunes, never its sky: the map's bottom
// turns to the colour of those dunes while it is still opaque and fades out
// only over its last rows, so no band of sky opens between the two.
void DrawMap(const Picture& picture, bool left)
{
    // The rows over which its bottom turns to the colour of those dunes.
    constexpr float kBottomTurn = 160.0f;
    constexpr float kBottomFade = 24.0f;
    const auto smooth = [](float edge, float fade) {
        const float t = std::clamp(edge / fade, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    };
    // The right picture's rectangle begins where the left one's ends.
    const float rectangleWidth = picture.actor.rectangle.right - picture.actor.rectangle.left;
    DrawDunes(picture, (left ? 0.0f : rectangleWidth) - picture.ColumnsLeft(), true);
    const Rgba below = FarDunes(picture.recipe.ink);
    const float width = picture.Width();
    const float height = picture.Height();
    for (int y = 0; y < picture.raster.GetHeight(); ++y) {
        const float bottom = height - 1.0f - static_cast<float>(y);
        for (int x = 0; x < picture.raster.GetWidth(); ++x) {
            // The left picture's left edge, the right one's right edge.
            const float outer = left ? static_cast<float>(x) : width - 1.0f - static_cast<float>(x);
            Rgba colour = picture.raster.Get(x, y);
            if (colour.a > 0)
                colour = Mix(below, colour, smooth(bottom, kBottomTurn));
            const float opacity = smooth(outer, kMapSideFade) * smooth(bottom, kBottomFade);
            colour.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(colour.a) * opacity));
            picture.raster.Set(x, y, colour);
        }
    }
    const ImageRecipe* track = FindImageRecipe("CURVE_BLANK");
    for (const std::vector<ActorPoint>& chain : picture.ground)
        DrawTrackChain(picture, chain, track->fill, track->ink);
}

void DrawFlag(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    FillBox(picture.raster, {0, 0, 4, h}, picture.recipe.ink);
    FillBox(picture.raster, {4, 0, w, h * 0.6f}, picture.recipe.fill);
    FillBox(picture.raster, {4, h * 0.25f, w, h * 0.35f}, picture.recipe.ink);
}

void DrawFinishFlag(const Picture& picture)
{
    const PixelBox box = picture.ShapeBox();
    constexpr int kColumns = 6;
    constexpr int kRows = 4;
    const float pole = 3.0f;
    FillBox(picture.raster, {box.left, box.top, box.left + pole, box.bottom}, picture.recipe.fill);
    const float cellWidth = (box.right - box.left - pole) / kColumns;
    const float cellHeight = (box.bottom - box.top) * 0.55f / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float left = box.left + pole + static_cast<float>(column) * cellWidth;
            const float top = box.top + static_cast<float>(row) * cellHeight;
            FillBox(picture.raster, {left, top, left + cellWidth, top + cellHeight},
                    (row + column) % 2 == 0 ? picture.recipe.fill : picture.recipe.ink);
        }
    }
}

// Pointing +x, filling the box.
std::vector<Point> ChevronIn(PixelBox b)
{
    const float w = b.right - b.left;
    const float middle = (b.top + b.bottom) / 2.0f;
    return {{b.left, b.top}, {b.left + 0.5f * w, b.top}, {b.right, middle},
            {b.left + 0.5f * w, b.bottom}, {b.left, b.bottom}, {b.left + 0.5f * w, middle}};
}

void DrawChevron(const Picture& picture)
{
    const PixelBox box = picture.ShapeBox();
    picture.raster.FillPolygon(ChevronIn(box), picture.recipe.fill);
    const float inset = (box.bottom - box.top) * 0.2f;
    picture.raster.FillPolygon(ChevronIn({box.left + inset, box.top + inset, box.right - inset, box.bottom - inset}),
                               picture.recipe.ink);
}

void DrawDashedOutline(const Picture& picture)
{
    constexpr int kThickness = 3;
    constexpr int kDash = 10;
    constexpr int kPeriod = 16;
    const PixelBox box = picture.ShapeBox();
    const int left = static_cast<int>(std::lround(box.left));
    const int top = static_cast<int>(std::lround(box.top));
    const int right = static_cast<int>(std::lround(box.right));
    const int bottom = static_cast<int>(std::lround(box.bottom));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const bool horizontal = y < top + kThickness || y >= bottom - kThickness;
            const bool vertical = x < left + kThickness || x >= right - kThickness;
            if ((horizontal && (x - left) % kPeriod < kDash) || (vertical && (y - top) % kPeriod < kDash))
                picture.raster.Set(x, y, picture.recipe.fill);
        }
    }
}

void DrawPlank(const Picture& picture)
{
    const PixelBox box = picture.ShapeBox();
    FillBox(picture.raster, box, picture.recipe.fill);
    const float stripe = std::max(4.0f, std::round((box.bottom - box.top) * 0.22f));
    const Rgba dark = Shade(picture.recipe.fill, 0.45f);
    for (int y = static_cast<int>(box.top); static_cast<float>(y) < box.top + stripe; ++y) {
        for (int x = static_cast<int>(box.left); static_cast<float>(x) < box.right; ++x)
            picture.raster.Set(x, y, (x + y) / 8 % 2 == 0 ? picture.recipe.ink : dark);
    }
}

void DrawBall(const Picture& picture)
{
    const Point centre = picture.ToPixel(picture.actor.shape.centre);
    const float r = picture.actor.shape.radius;
    picture.raster.FillDisc(centre, r, picture.recipe.fill);
    picture.raster.FillRing(centre, r * 0.55f, r * 0.62f, picture.recipe.ink);
    picture.raster.FillDisc({centre.x - r * 0.35f, centre.y - r * 0.35f}, r * 0.14f, picture.recipe.ink);
}

void DrawMedal(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    const Rgba ribbon = Shade(picture.recipe.fill, 0.7f);
    const std::vector<Point> left = {{w * 0.2f, 0}, {w * 0.4f, 0}, {w * 0.56f, h * 0.5f}, {w * 0.4f, h * 0.5f}};
    const std::vector<Point> right = {{w * 0.6f, 0}, {w * 0.8f, 0}, {w * 0.6f, h * 0.5f}, {w * 0.44f, h * 0.5f}};
    picture.raster.FillPolygon(left, ribbon);
    picture.raster.FillPolygon(right, Shade(ribbon, 0.85f));
    const Point centre{w * 0.5f, h * 0.62f};
    picture.raster.FillDisc(centre, h * 0.37f, picture.recipe.fill);
    picture.raster.FillRing(centre, h * 0.26f, h * 0.3f, picture.recipe.ink);
}

void DrawFail(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    picture.raster.FillDisc({w / 2.0f, h / 2.0f}, std::min(w, h) * 0.46f, picture.recipe.fill);
    DrawCross(picture.raster, {w * 0.3f, h * 0.3f, w * 0.7f, h * 0.7f}, std::min(w, h) * 0.1f, picture.recipe.ink);
}

void MirrorLeftToRight(Raster& raster)
{
    const int width = raster.GetWidth();
    for (int y = 0; y < raster.GetHeight(); ++y) {
        for (int x = 0; x < width / 2; ++x) {
            const Rgba left = raster.Get(x, y);
            raster.Set(x, y, raster.Get(width - 1 - x, y));
            raster.Set(width - 1 - x, y, left);
        }
    }
}

void DrawArrow(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    Raster& raster = picture.raster;
    const Rgba fill = picture.recipe.fill;
    const Rgba ink = picture.recipe.ink;
    const std::vector<Point> arrow = {{w * 0.04f, h * 0.34f}, {w * 0.58f, h * 0.34f}, {w * 0.58f, h * 0.06f},
                                      {w * 0.97f, h * 0.5f},  {w * 0.58f, h * 0.94f}, {w * 0.58f, h * 0.66f},
                                      {w * 0.04f, h * 0.66f}};
    switch (picture.recipe.style) {
    case 1:
        raster.FillPolygon(arrow, fill);
        raster.OutlinePolygon(arrow, ink);
        break;
    case 2:
        raster.StrokePolyline(std::vector<Point>{{w * 0.3f, h * 0.12f}, {w * 0.75f, h * 0.5f}, {w * 0.3f, h * 0.88f}},
                              h * 0.18f, fill);
        break;
    case 3:
        for (const float x : {0.15f, 0.5f})
            raster.StrokePolyline(
                std::vector<Point>{{w * x, h * 0.12f}, {w * (x + 0.32f), h * 0.5f}, {w * x, h * 0.88f}}, h * 0.16f, fill);
        break;
    case 4:
        // A board with a pointed end, so that its outline points too.
        raster.FillPolygon(std::vector<Point>{{0, 0}, {w * 0.8f, 0}, {w, h * 0.5f}, {w * 0.8f, h}, {0, h}}, fill);
        raster.FillPolygon(std::vector<Point>{{w * 0.15f, h * 0.42f}, {w * 0.6f, h * 0.42f}, {w * 0.6f, h * 0.2f},
                                              {w * 0.88f, h * 0.5f}, {w * 0.6f, h * 0.8f}, {w * 0.6f, h * 0.58f},
                                              {w * 0.15f, h * 0.58f}},
                           ink);
        break;
    default: {
        const std::vector<Point> triangle = {{w * 0.08f, h * 0.06f}, {w * 0.95f, h * 0.5f}, {w * 0.08f, h * 0.94f}};
        raster.FillPolygon(triangle, fill);
        raster.OutlinePolygon(triangle, ink);
        break;
    }
    }
    if (picture.recipe.mirrored)
        MirrorLeftToRight(raster);
}

void DrawPole(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    constexpr float kStripe = 16.0f;
    for (float y = 0; y < h - 14.0f; y += kStripe) {
        const bool red = static_cast<int>(y / kStripe) % 2 == 1;
        FillBox(picture.raster, {w * 0.38f, y, w * 0.62f, std::min(y + kStripe, h - 14.0f)},
                red ? picture.recipe.ink : picture.recipe.fill);
    }
    picture.raster.FillRoundedRectangle(w * 0.15f, h - 14.0f, w * 0.85f, h, 4.0f, Rgba{70, 70, 76, 255});
}

void Draw(const Picture& picture)
{
    const float w = picture.Width();
    const float h = picture.Height();
    switch (picture.recipe.category) {
    case ImageCategory::Sky: return DrawDunes(picture, 0.0f);
    case ImageCategory::SandTile: return DrawSandTile(picture);
    case ImageCategory::PanoramaLeft: return DrawMap(picture, true);
    case ImageCategory::PanoramaRight: return DrawMap(picture, false);
    case ImageCategory::Frame: return DrawFrame(picture);
    case ImageCategory::PanelBoard: return DrawPanelBoard(picture);
    case ImageCategory::Button: return DrawBoard(picture, {0.25f, 3.0f, 0.08f, 0.2f, true});
    case ImageCategory::LevelButton: return DrawBoard(picture, {0.25f, 3.0f, 0.2f, 0.2f, true});
    case ImageCategory::Padlock: return DrawPadlock(picture);
    case ImageCategory::Ring:
        return picture.raster.FillRing({w / 2.0f, h / 2.0f}, std::min(w, h) * 0.42f, std::min(w, h) * 0.48f,
                                       picture.recipe.fill);
    case ImageCategory::Highlight: return DrawHighlight(picture);
    case ImageCategory::CrossOut: return DrawCross(picture.raster, {8, 8, w - 8, h - 8}, 9.0f, picture.recipe.fill);
    case ImageCategory::Words: return DrawLabel(picture, {0, 0, w, h});
    case ImageCategory::CarBody: return DrawCarBody(picture.raster, picture.ShapeBox(), {});
    case ImageCategory::Wheel:
        return DrawWheel(picture.raster, picture.ToPixel(picture.actor.shape.centre), picture.actor.shape.radius, {});
    case ImageCategory::Ghost: return DrawGhost(picture);
    case ImageCategory::TrackBar: return DrawTrackBar(picture);
    case ImageCategory::Curve: return DrawCurve(picture);
    case ImageCategory::Flag: return DrawFlag(picture);
    case ImageCategory::FinishFlag: return DrawFinishFlag(picture);
    case ImageCategory::Chevron: return DrawChevron(picture);
    case ImageCategory::DashedOutline: return DrawDashedOutline(picture);
    case ImageCategory::Plank: return DrawPlank(picture);
    case ImageCategory::Ball: return DrawBall(picture);
    case ImageCategory::Numeral: return DrawLabel(picture, {0, 0, w, h}, Canvas::TextFace::Fit::Stretch);
    case ImageCategory::Medal: return DrawMedal(picture);
    case ImageCategory::Fail: return DrawFail(picture);
    case ImageCategory::Arrow: return DrawArrow(picture);
    case ImageCategory::Pole: return DrawPole(picture);
    case ImageCategory::SignBoard: return DrawBoard(picture, {0.12f, 6.0f, 0.08f, 0.16f, false});
    }
}

} // namespace

ActorRectangle PictureRectangle(const CollisionActorDef& actor)
{
    if (!IsMap(actor))
        return actor.rectangle;
    return {kMapHeight / 2.0f, -kMapWidth / 2.0f, kMapWidth / 2.0f, -kMapHeight / 2.0f};
}

std::vector<std::vector<ActorPoint>> AddedGroundOn(const CollisionActorDef& actor,
                                                   const std::filesystem::path& overridesDir)
{
    std::vector<std::vector<ActorPoint>> chains;
    ForEachMapRow(actor, [&](const LevelDef& level, const ObjectDef& row) {
        if (row.rot != 0.0f || row.sx != 1.0f || row.sy != 1.0f)
            throw std::runtime_error(std::string("a map is drawn unturned and unscaled: ") + level.name + " " + row.name);
        // The picture's frame: the world less the sprite's position, plus its centre.
        const auto local = [&row](GroundGen::Point p) {
            return ActorPoint{static_cast<float>(p.x - row.x + row.cx), static_cast<float>(p.y - row.y + row.cy)};
        };
        for (const GroundGen::Segment& added : GroundGen::ReadOverrides(overridesDir, level.index).added) {
            const ActorPoint a = local(added.a);
            // A segment that starts where the last one ended goes on its chain.
            if (chains.empty() || chains.back().back().x != a.x || chains.back().back().y != a.y)
                chains.push_back({a});
            chains.back().push_back(local(added.b));
        }
    });
    return chains;
}

Canvas::Raster DrawImage(const CollisionActorDef& actor, Canvas::TextFace& text,
                         std::span<const std::vector<ActorPoint>> ground)
{
    const ImageRecipe* recipe = FindImageRecipe(actor.image);
    if (recipe == nullptr)
        throw std::runtime_error(std::string("no drawing for the image ") + actor.image);
    const ActorRectangle r = PictureRectangle(actor);
    Raster raster(static_cast<int>(std::lround(r.right - r.left)), static_cast<int>(std::lround(r.top - r.bottom)));
    Draw({raster, actor, *recipe, text, ground, MapCentre(actor)});
    return raster;
}

void WriteImages(const std::string& folder, const std::string& facePath, const std::filesystem::path& overridesDir)
{
    Canvas::TextFace text(facePath);
    for (const CollisionActorDef& actor : kCollisionActors)
        Canvas::WritePng(DrawImage(actor, text, AddedGroundOn(actor, overridesDir)),
                         folder + "/" + actor.image + ".png");
}

} // namespace Resgen
