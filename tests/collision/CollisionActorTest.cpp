/*
 * Tests for collision frames and whole actors. They check how a frame derives the flipped variants
 * of its bounding rectangle, segments, circles and hot spots. They check that a frame or an actor
 * tree written to a byte stream reads back to the same bytes, and that damaged actor streams are
 * refused with nothing taken over. They also check that an actor tree can be deleted after layer
 * objects bound to its frames are gone. Shared helpers build boxes, trees and objects and capture
 * written bytes.
 */
#include "collision/CollisionActor.h"
#include "collision/CollisionFrame.h"
#include "collision/CollisionLayer.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Collision2D;

using KelTest::ExpectRect;

// ASSERT_NE leaves only this helper on a null segment, so the calling test goes on with its next
// check.
void ExpectSegment(const Math::LineSegment2D* s, Math::Vector2D a, Math::Vector2D b)
{
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->a, a);
    EXPECT_EQ(s->b, b);
}

// All four flip variants, for properties that must hold in each of them.
constexpr Flip kAllFlips[] = {Flip::NoFlip, Flip::HVFlip, Flip::HFlip, Flip::VFlip};

TEST(CollisionFrame, BoundingRectangleVariants)
{
    CollisionFrame frame;
    // With variants on, the expected rectangles negate and swap pairs of the four values.
    // Horizontal flips the second and third: (10, 0, 4, 2) gives (10, -4, 0, 2). Vertical flips
    // the first and fourth: (-2, 0, 4, -10). HV does both.
    frame.SetBoundingRectangle(KelRect(10, 0, 4, 2), true);
    ExpectRect(frame.hFlipRectangle, 10, -4, 0, 2);
    ExpectRect(frame.vFlipRectangle, -2, 0, 4, -10);
    ExpectRect(frame.hvFlipRectangle, -2, -4, 0, -10);
    // This rectangle maps onto itself under both swaps (-(-33) = 33, -125 and 125 trade places),
    // so every variant equals it.
    frame.SetBoundingRectangle(KelRect(33, -125, 125, -33), true);
    for (Flip flip : kAllFlips)
        ExpectRect(frame.GetBoundingRectangle(flip), 33, -125, 125, -33);
    // With variants off, each flip returns the rectangle as given, replacing the variants derived
    // before.
    frame.SetBoundingRectangle(KelRect(10, 0, 4, 2), false);
    for (Flip flip : kAllFlips)
        ExpectRect(frame.GetBoundingRectangle(flip), 10, 0, 4, 2);
}

TEST(CollisionFrame, ShapeVariants)
{
    CollisionFrame frame;
    frame.AddLineSegment({1, 2}, {3, 4}, 5, true);
    const DynamicCollisionLineSegment& segment = *frame.lineSegments[0];
    ExpectSegment(segment.Get(Flip::NoFlip), {1, 2}, {3, 4});
    // A single-axis flip mirrors one coordinate and also swaps the ends, which keeps the segment's
    // winding; the outward-normal test below relies on this.
    ExpectSegment(segment.Get(Flip::HFlip), {-3, 4}, {-1, 2});
    ExpectSegment(segment.Get(Flip::VFlip), {3, -4}, {1, -2});
    // A half turn keeps the order of the ends.
    ExpectSegment(segment.Get(Flip::HVFlip), {-1, -2}, {-3, -4});
    EXPECT_EQ(segment.GetUserId(), 5u);

    // The user id -1 is stored unsigned and reads back as 4294967295.
    frame.AddCircle({3, 4}, 2, -1, true);
    const DynamicCollisionCircle& circle = *frame.circles[0];
    EXPECT_EQ(circle.Get(Flip::HVFlip)->center, Math::Vector2D(-3, -4));
    EXPECT_EQ(circle.Get(Flip::HFlip)->center, Math::Vector2D(-3, 4));
    EXPECT_EQ(circle.Get(Flip::VFlip)->center, Math::Vector2D(3, -4));
    for (Flip flip : kAllFlips)
        EXPECT_EQ(circle.Get(flip)->radius, 2.0f);
    EXPECT_EQ(circle.GetUserId(), 4294967295u);

    // Hot spots and segments added with variants off give the same geometry for every flip.
    frame.AddHotSpot({3, 4}, false);
    for (Flip flip : kAllFlips)
        EXPECT_EQ(*frame.hotSpots[0]->GetHotSpot(flip), Math::Vector2D(3, 4));
    frame.AddLineSegment({1, 2}, {3, 4}, 6, false);
    for (Flip flip : kAllFlips)
        ExpectSegment(frame.lineSegments[1]->Get(flip), {1, 2}, {3, 4});

    // Clear empties all three shape lists.
    frame.Clear();
    EXPECT_EQ(frame.GetLineSegmentCount() + frame.GetCircleCount() + frame.GetHotSpotCount(), 0);
}

// For each box edge in each variant, the left normal of the edge's direction must point away from
// the origin at the edge's middle, so the box stays wound the same way after any flip.
TEST(CollisionFrame, BoxNormalsPointOutwardInEveryVariant)
{
    CollisionFrame frame;
    KelTest::AddBox(frame, 3, 2);
    for (Flip flip : kAllFlips) {
        SCOPED_TRACE(static_cast<int>(flip));
        for (const auto& shape : frame.lineSegments) {
            const Math::LineSegment2D& s = *shape->Get(flip);
            const Math::Vector2D d = s.Direction();
            const Math::Vector2D leftNormal(-d.y, d.x);
            const Math::Vector2D middle = (s.a + s.b) * 0.5f;
            EXPECT_GT(Math::Dot(leftNormal, middle), 0.0f);
        }
    }
}

TEST(CollisionFrame, WriteAndReadBack)
{
    CollisionFrame frame;
    // The last argument gives the four segments user ids 10 to 13, checked below.
    KelTest::AddBox(frame, 3, 2, 10);
    frame.AddCircle({1, 1}, 0.5f, 20, true);
    frame.AddHotSpot({0, -2}, true);
    const auto bytes = KelTest::BytesOf([&](Core::File& f) { frame.Write(f); });
    // The stream is a fixed part plus 68 bytes for each of the four segments and two further fixed
    // parts: 76 + 272 + 52 + 32 = 432 bytes.
    EXPECT_EQ(bytes.size(), 76u + 4 * 68 + 52 + 32);
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    CollisionFrame read;
    ASSERT_TRUE(read.Read(file));
    // The box of 3 by 2 gives (2, -3, 3, -2). Swapping and negating its second and third values
    // changes nothing, so its horizontal variant is identical.
    ExpectRect(read.boundingRectangle, 2, -3, 3, -2);
    ExpectRect(read.hFlipRectangle, 2, -3, 3, -2);
    ASSERT_EQ(read.GetLineSegmentCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(read.lineSegments[i]->GetUserId(), static_cast<std::uint32_t>(10 + i));
        for (Flip flip : kAllFlips)
            ExpectSegment(read.lineSegments[i]->Get(flip), frame.lineSegments[i]->Get(flip)->a,
                          frame.lineSegments[i]->Get(flip)->b);
    }
    ASSERT_EQ(read.GetCircleCount(), 1);
    EXPECT_EQ(read.circles[0]->GetUserId(), 20u);
    // The circle at (1, 1) reads back with a vertical variant at (1, -1), so its variants are
    // restored too.
    EXPECT_EQ(read.circles[0]->Get(Flip::VFlip)->center, Math::Vector2D(1, -1));
    ASSERT_EQ(read.GetHotSpotCount(), 1);
    EXPECT_EQ(*read.hotSpots[0]->GetHotSpot(Flip::VFlip), Math::Vector2D(0, 2));
    // Writing what was read must reproduce the original bytes exactly.
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), bytes);
}

TEST(CollisionActor, WriteReadAndDamagedStreams)
{
    // Animation a gets a + 1 frames, and frame f holds a box of 1 + f by 1. The second animation's
    // second frame therefore has right edge 2.
    KelTest::ActorTree tree;
    for (int a = 0; a < 2; ++a) {
        const int animation = tree.AddAnimation();
        for (int f = 0; f <= a; ++f)
            KelTest::AddBox(tree.AddFrame(animation), 1.0f + static_cast<float>(f), 1.0f);
    }
    const auto bytes = KelTest::BytesOf([&](Core::File& f) { tree.Get()->Write(f); });
    {
        KelTest::ActorTree read;
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_TRUE(read.Get()->Read(file));
        ASSERT_EQ(read.Get()->GetAnimationCount(), 2);
        EXPECT_EQ(read.Get()->GetAnimation(1)->GetFrameCount(), 2);
        EXPECT_EQ(read.Frame(1, 1).boundingRectangle.right, 2.0f);
        EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Get()->Write(f); }), bytes);
    }
    // Copies the good stream and overwrites four bytes at the offset with the value in host byte
    // order.
    auto patched = [&](std::size_t offset, std::int32_t value) {
        auto copy = bytes;
        std::memcpy(copy.data() + offset, &value, 4);
        return copy;
    };
    const std::size_t firstFrameSegments = 8 + 64;
    // Each stream carries one fault: the first value set to -1 or a million, the second to 100000,
    // the value at offset 72 set to -3 or 2000, or the last byte cut off.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        patched(0, -1),
        patched(0, 1000000),
        patched(4, 100000),
        patched(firstFrameSegments, -3),
        patched(firstFrameSegments, 2000),
        std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1),
    };
    for (const auto& stream : damaged) {
        KelTest::ActorTree read;
        Core::MemoryFile file(stream.data(), static_cast<int>(stream.size()));
        // Every damaged stream must fail, mark the file failed and leave the actor with no
        // animations.
        EXPECT_FALSE(read.Get()->Read(file));
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(read.Get()->GetAnimationCount(), 0);
    }
}

TEST(CollisionActor, ReleasedAfterTheObjectsBoundToIt)
{
    // The tree is held outside the layer's scope, so the three objects and the layer are destroyed
    // before the tree is.
    auto tree = KelTest::MakeBoxActor(5, 5);
    {
        CollisionLayer layer(0);
        for (int i = 0; i < 3; ++i)
            KelTest::AddToLayer(layer, KelTest::MakeObject(tree->Get()));
        layer.Update(0.016f);
    }
    // The objects held the frame without owning it; the holder deletes the
    // tree once, here, with no double delete and no leak.
    tree.reset();
}

} // namespace
