/*
 * Tests the generated collision-actor table and the actors built from it. Each row becomes an
 * actor with one animation of one frame whose bounding rectangle is the row's. The frame carries a
 * closed four-segment box, a chain of segments, one circle or no shape. Rectangles and segments
 * are compared under each flip, and SlotOfImage is tested as an exact name lookup into the table.
 * The game's asset list must hold the factory's actor for each slot at that slot's position, both
 * after a build and after restarts.
 */
#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/DynamicObject.h"
#include "game/app/MyLevelFactory.h"
#include "game/data/CollisionActorBuilder.h"
#include "game/data/generated/CollisionActors.h"
#include "tests/support/DunehopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Collision2D::CollisionFrame;
using Collision2D::Flip;
using KelTest::DunehopTest;
using Math::LineSegment2D;
using Math::Vector2D;

using Sides = std::array<float, 4>;

// Of a frame's rectangle or a table row's.
template <typename Rectangle>
Sides SidesOf(const Rectangle& r)
{
    // Packed into an array so that one comparison reports all four sides at once.
    return {r.top, r.left, r.right, r.bottom};
}

using ActorPtr = std::unique_ptr<Collision2D::CollisionActor, decltype(&Collision2D::DeleteCollisionActor)>;

ActorPtr Make(int slot)
{
    // at() throws std::out_of_range for a bad slot. The deleter returns the actor to
    // DeleteCollisionActor when the pointer dies.
    return {MakeCollisionActor(kCollisionActors.at(static_cast<std::size_t>(slot))), &Collision2D::DeleteCollisionActor};
}

const LineSegment2D& Segment(const CollisionFrame& frame, int index, Flip flip = Flip::NoFlip)
{
    // Returns segment index in the given flip's variant, with at() checking the index.
    return *frame.lineSegments.at(static_cast<std::size_t>(index))->Get(flip);
}

constexpr Flip kAllFlips[] = {Flip::NoFlip, Flip::HVFlip, Flip::HFlip, Flip::VFlip};

// The four segments in this variant close round their box, each with its
// left normal (-dy, dx) pointing away from the box's centre.
void ExpectOutwardBox(const CollisionFrame& frame, Flip flip)
{
    SCOPED_TRACE(static_cast<int>(flip));
    ASSERT_EQ(frame.GetLineSegmentCount(), 4);
    Vector2D centre(0.0f, 0.0f);
    for (int i = 0; i < 4; ++i) {
        // Counts the segments that start where segment i ends; exactly one means the four close a
        // single loop.
        int next = 0;
        for (int j = 0; j < 4; ++j)
            next += Segment(frame, j, flip).a == Segment(frame, i, flip).b ? 1 : 0;
        EXPECT_EQ(next, 1) << "segments going on from segment " << i;
        // The centre is the mean of the four starting points.
        centre.x += Segment(frame, i, flip).a.x / 4.0f;
        centre.y += Segment(frame, i, flip).a.y / 4.0f;
    }
    for (int i = 0; i < 4; ++i) {
        const LineSegment2D& s = Segment(frame, i, flip);
        const Vector2D d = s.Direction();
        // Dot product of the left normal with the vector from the centre to the midpoint. For the
        // body's top edge (-70, 13) to (71, 13), d runs along +x, the centre is (0.5, 0) and the
        // midpoint (0.5, 13), so the product is d.x times 13, which is positive.
        const float outward = -d.y * ((s.a.x + s.b.x) / 2.0f - centre.x) + d.x * ((s.a.y + s.b.y) / 2.0f - centre.y);
        EXPECT_GT(outward, 0.0f) << "segment " << i;
    }
}

TEST(CollisionActors, EveryRowBuildsOneFrameWithItsRectangleAndItsShapes)
{
    // Box slots, then circle slots with their radii. Slot 50 is the one chain, and every other
    // slot has no shape.
    const std::set<int> boxes = {13, 47, 48, 49, 64, 68, 78, 80, 81};
    const std::map<int, float> circles = {{32, 28.0f}, {73, 188.0f}};
    int plain = 0;
    for (int slot = 0; slot < kCollisionActorCount; ++slot) {
        SCOPED_TRACE(slot);
        const CollisionActorDef& row = kCollisionActors[static_cast<std::size_t>(slot)];
        const ActorPtr actor = Make(slot);
        ASSERT_EQ(actor->GetAnimationCount(), 1);
        ASSERT_EQ(actor->GetAnimation(0)->GetFrameCount(), 1);
        const CollisionFrame& frame = *actor->GetFrame(0, 0);
        EXPECT_EQ(SidesOf(frame.boundingRectangle), SidesOf(row.rectangle));
        EXPECT_EQ(frame.GetHotSpotCount(), 0);

        if (boxes.count(slot)) {
            EXPECT_EQ(frame.GetCircleCount(), 0);
            const ActorRectangle& box = row.shape.box;
            // The shape's box lies within the row's rectangle, with y growing upward so that top
            // exceeds bottom.
            EXPECT_TRUE(box.top <= row.rectangle.top && box.left >= row.rectangle.left &&
                        box.right <= row.rectangle.right && box.bottom >= row.rectangle.bottom);
            for (Flip flip : kAllFlips)
                ExpectOutwardBox(frame, flip);
        } else if (slot == 50) {
            EXPECT_EQ(frame.GetCircleCount(), 0);
            ASSERT_EQ(frame.GetLineSegmentCount(), 18);
            // Each segment starts where the previous one ends, so the chain runs without gaps from
            // (119, 240) to (120, -241).
            for (int i = 1; i < 18; ++i)
                EXPECT_EQ(Segment(frame, i).a, Segment(frame, i - 1).b) << "segment " << i;
            EXPECT_EQ(Segment(frame, 0).a, Vector2D(119, 240));
            EXPECT_EQ(Segment(frame, 17).b, Vector2D(120, -241));
        } else if (circles.count(slot)) {
            EXPECT_EQ(frame.GetLineSegmentCount(), 0);
            ASSERT_EQ(frame.GetCircleCount(), 1);
            const Math::Circle2D& circle = *frame.circles[0]->Get(Flip::NoFlip);
            EXPECT_EQ(circle.center, Vector2D(0, 0));
            EXPECT_EQ(circle.radius, circles.at(slot));
            EXPECT_EQ(frame.circles[0]->GetUserId(), 0u);
        } else {
            EXPECT_EQ(frame.GetLineSegmentCount() + frame.GetCircleCount(), 0);
            ++plain;
        }
        // The wheels tell an elevator by the user id of its top edge.
        for (int i = 0; i < frame.GetLineSegmentCount(); ++i) {
            const bool elevatorTop = i == 0 && (slot == 68 || slot == 81);
            EXPECT_EQ(frame.lineSegments[static_cast<std::size_t>(i)]->GetUserId(), elevatorTop ? 8u : 0u)
                << "segment " << i;
        }
    }
    // 76 plain slots plus nine boxes, one chain and two circles cover all 88 rows, each in exactly
    // one branch.
    EXPECT_EQ(plain, 76);
}

TEST(CollisionActors, RectanglesKeepTheirValuesCentredOrNot)
{
    // Sides come straight from the table, uncentred. Slot 13's left is -70 and its right 71, and
    // slot 48's bottom is -22 against a top of 21.
    const struct
    {
        int slot;
        Sides sides;
    } rows[] = {
        {13, {13, -70, 71, -13}},  {14, {5, -242, 240, -5}},     {48, {21, -21, 21, -22}},
        {49, {31, -31, 32, -32}},  {80, {33, -230, 230, -33}},   {0, {300, -400, 400, -300}},
        {87, {50, -250, 250, -50}}, {50, {328, -230, 230, -328}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SidesOf(kCollisionActors[static_cast<std::size_t>(row.slot)].rectangle), row.sides) << row.slot;
    // The menu's level buttons.
    for (int slot : {9, 10, 11, 12, 15, 16, 17, 23, 24, 29})
        EXPECT_EQ(SidesOf(kCollisionActors[static_cast<std::size_t>(slot)].rectangle), Sides({32, -32, 32, -32}))
            << slot;
}

TEST(CollisionActors, TheBodyRunsAlongItsRectangleAndMirrorsWithIt)
{
    const ActorPtr body = Make(13);
    const CollisionFrame& frame = *body->GetFrame(0, 0);
    // A horizontal mirror negates left and right and swaps them, so -70 and 71 become -71 and 70.
    // Top and bottom are ±13, so a vertical mirror changes nothing, and HVFlip matches HFlip.
    EXPECT_EQ(SidesOf(frame.GetBoundingRectangle(Flip::NoFlip)), Sides({13, -70, 71, -13}));
    EXPECT_EQ(SidesOf(frame.GetBoundingRectangle(Flip::HVFlip)), Sides({13, -71, 70, -13}));
    EXPECT_EQ(SidesOf(frame.GetBoundingRectangle(Flip::HFlip)), Sides({13, -71, 70, -13}));
    EXPECT_EQ(SidesOf(frame.GetBoundingRectangle(Flip::VFlip)), Sides({13, -70, 71, -13}));

    // Top, left, right, bottom.
    const LineSegment2D edges[] = {
        {{-70, 13}, {71, 13}}, {{-70, -13}, {-70, 13}}, {{71, 13}, {71, -13}}, {{71, -13}, {-70, -13}}};
    ASSERT_EQ(frame.GetLineSegmentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Segment(frame, i).a, edges[i].a) << i;
        EXPECT_EQ(Segment(frame, i).b, edges[i].b) << i;
    }
    // One mirror swaps the ends; the half turn keeps them.
    EXPECT_EQ(Segment(frame, 0, Flip::HFlip).a, Vector2D(-71, 13));
    EXPECT_EQ(Segment(frame, 0, Flip::HFlip).b, Vector2D(70, 13));
    EXPECT_EQ(Segment(frame, 0, Flip::VFlip).a, Vector2D(71, -13));
    EXPECT_EQ(Segment(frame, 0, Flip::VFlip).b, Vector2D(-70, -13));
    EXPECT_EQ(Segment(frame, 0, Flip::HVFlip).a, Vector2D(70, -13));
    EXPECT_EQ(Segment(frame, 0, Flip::HVFlip).b, Vector2D(-71, -13));

    // The ramp's box stands off centre inside its rectangle.
    const ActorPtr ramp = Make(80);
    const CollisionFrame& rampFrame = *ramp->GetFrame(0, 0);
    // Both start beyond any coordinate, so the first segment sets both bounds.
    float left = 1e9f;
    float right = -1e9f;
    for (int i = 0; i < rampFrame.GetLineSegmentCount(); ++i) {
        left = std::min({left, Segment(rampFrame, i).a.x, Segment(rampFrame, i).b.x});
        right = std::max({right, Segment(rampFrame, i).a.x, Segment(rampFrame, i).b.x});
    }
    // The box spans -17 to 179, while the rectangle runs from -230 to 230.
    EXPECT_EQ(left, -17.0f);
    EXPECT_EQ(right, 179.0f);
    EXPECT_EQ(rampFrame.boundingRectangle.left, -230.0f);
    EXPECT_EQ(rampFrame.boundingRectangle.right, 230.0f);
}

TEST(CollisionActors, SlotOfImageFindsExactNamesOnly)
{
    const struct
    {
        const char* image;
        int slot;
    } rows[] = {
        {"BODY", 13},    {"CURVE_BLANK", 86}, {"CONGRATS", 87}, {"bigBall", 73}, {"BACKGROUND", 0},
        {"loading", 2},  {"hole_Ahead", 72},  {"CURVE_IN", 50}, {"BIGBALL", -1}, {"body.png", -1},
        {"", -1},        {"NOSUCHIMAGE", -1}, {"BODY ", -1},
    };
    // The lookup is exact and case-sensitive: bigBall finds 73 but BIGBALL finds nothing. An
    // extension, a trailing space or the empty string never match.
    for (const auto& row : rows)
        EXPECT_EQ(SlotOfImage(row.image), row.slot) << '"' << row.image << '"';

    // Every image has one slot, whatever the case of its file name.
    std::set<std::string> folded;
    for (int slot = 0; slot < kCollisionActorCount; ++slot) {
        const std::string image = kCollisionActors[static_cast<std::size_t>(slot)].image;
        EXPECT_EQ(SlotOfImage(image), slot) << image;
        std::string lower = image;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // Lowercased names must all differ, so no two image names differ by case alone.
        EXPECT_TRUE(folded.insert(lower).second) << image;
    }
}

// Position k of the game's asset list is the actor of slot k, one actor each.
void ExpectAssetsAreTheSlots(const DunehopClass& game, const MyLevelFactory& factory)
{
    std::vector<Collision2D::CollisionActor*> assets;
    game.GetCollisionAssets(assets);
    ASSERT_EQ(assets.size(), MyLevelFactory::kCollisionActorsCount);
    for (unsigned slot = 0; slot < assets.size(); ++slot)
        EXPECT_EQ(assets[slot], factory.GetCollisionActor(slot)) << slot;
    // The pointers are distinct, so no actor is registered twice.
    EXPECT_EQ(std::set<Collision2D::CollisionActor*>(assets.begin(), assets.end()).size(), assets.size());
}

TEST_F(DunehopTest, TheFactoryRegistersTheActorOfEverySlotInSlotOrder)
{
    StartAtLevel(0);
    Harness().Step(1);
    // ResetForLoad empties the asset list, so the build below is the only source of the actors
    // checked.
    Game().ResetForLoad();
    std::vector<Collision2D::CollisionActor*> assets;
    Game().GetCollisionAssets(assets);
    ASSERT_TRUE(assets.empty());

    Factory().BuildCollisionActors();
    ExpectAssetsAreTheSlots(Game(), Factory());

    // A wheel built from slot 32 takes that actor's only frame as its current one, with a single
    // circle of radius 28.
    Collision2D::DynamicObject wheel;
    wheel.AddCollisionData(Factory().GetCollisionActor(32), 0, 0);
    ASSERT_EQ(wheel.GetCurrentFrame(), Factory().GetCollisionActor(32)->GetFrame(0, 0));
    ASSERT_EQ(wheel.currentCircles.size(), 1u);
    ASSERT_EQ(wheel.GetCurrentFrame()->GetCircleCount(), 1);
    EXPECT_EQ(wheel.GetCurrentFrame()->circles[0]->Get(Flip::NoFlip)->radius, 28.0f);
}

TEST_F(DunehopTest, RestartingALevelReplacesEveryActor)
{
    StartAtLevel(2);
    Harness().Step(1);
    ExpectAssetsAreTheSlots(Game(), Factory());
    // Two restarts in a row, each followed by a step, must still leave each slot's actor
    // registered once and in order.
    for (int restart = 0; restart < 2; ++restart) {
        Game().RestartLevel();
        Harness().Step(1);
        ExpectAssetsAreTheSlots(Game(), Factory());
    }
}

} // namespace
