/*
 * Exercises the moving collision object: its defaults and setters, interpolated transforms, the
 * work lists it sizes from an actor's frames, pair and hot spot storage, cloning, per-frame
 * preparation and the record it streams. Most tests bind an object to a box actor from the support
 * header and pose it with Pose, which writes the old and new fields directly. They then call
 * PrepareFrame, which the tests show fills the current shapes, rectangles and sub-step values from
 * the bound frame. The fixture restores the global sub-step bound, which the step and stream tests
 * change.
 */
#include "collision/DynamicObject.h"
#include "tests/collision/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

using namespace Collision2D;
using KelTest::Pose;

// Only inherits the fixture, so each test gets the global sub-step bound and serial counters back
// when it ends.
class DynamicObjectTest : public KelTest::CollisionTest
{
};

// A tolerance of 0 demands exact equality, since EXPECT_NEAR passes only when the difference is at
// most the tolerance.
void ExpectPointNear(const Math::Vector2D& actual, const Math::Vector2D& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Compares side by side in the top, left, right, bottom order that KelRect's constructor also
// takes.
void ExpectRectNear(const KelRect& actual, const KelRect& expected, float tolerance)
{
    EXPECT_NEAR(actual.top, expected.top, tolerance);
    EXPECT_NEAR(actual.left, expected.left, tolerance);
    EXPECT_NEAR(actual.right, expected.right, tolerance);
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance);
}

TEST_F(DynamicObjectTest, DefaultsAndSetters)
{
    // A fresh object reports ten sub-steps, a five-pair capacity and a default bounding rectangle
    // whose right and bottom are 1.
    DynamicObject object;
    EXPECT_EQ(object.kind, kKindDynamicObject);
    EXPECT_EQ(object.interpolationSteps, 10);
    EXPECT_EQ(object.currentBoundingRectangle.right, 1.0f);
    EXPECT_EQ(object.currentBoundingRectangle.bottom, 1.0f);
    EXPECT_EQ(object.GetPairCapacity(), 5);
    EXPECT_TRUE(object.boundingRectangleCheckingTileMap);

    // Asking for z 255 stores 254, and SetCanCollid(0x103, 0x201) is expected to set entry 3 so
    // that it reads back as 1.
    object.SetZCollision(255);
    EXPECT_EQ(object.zCollision, 254);
    object.SetCanCollid(0x103, 0x201);
    EXPECT_EQ(object.GetCanCollid(3), 1);

    // Position is stored relative to the center: placing (100, 100) with center (10, 0) keeps (90,
    // 100), and resetting the center to (0, 0) shifts it back to (100, 100) while oldPosition
    // keeps its default.
    object.SetCenter({10, 0});
    object.SetPosition({100, 100});
    EXPECT_EQ(object.position, Math::Vector2D(90, 100));
    object.SetCenter({0, 0});
    EXPECT_EQ(object.position, Math::Vector2D(100, 100));
    EXPECT_EQ(object.oldPosition, Math::Vector2D(0, 0));
}

TEST_F(DynamicObjectTest, InterpolatedTransforms)
{
    DynamicObject object;
    object.oldPosition = {0, 0};
    object.deltaPosition = {10, 0};
    // GetTransformAt maps a local point to the old pose plus t times the frame's change: with old
    // position 0 and delta (10, 0), t = 0.5 gives (5, 0).
    ExpectPointNear(object.GetTransformAt({0, 0}, 0.5f), {5, 0}, 0.0f);
    object.oldPosition = {3, 4};
    object.deltaPosition = {0, 0};
    object.oldOrientation = 0;
    object.deltaOrientation = 90;
    // The full 90-degree turn carries (1, 0) to (0, 1), and adding the old position (3, 4) gives
    // (3, 5).
    ExpectPointNear(object.GetTransformAt({1, 0}, 1.0f), {3, 5}, 1e-6f);
    object.deltaPosition = {2, 2};
    // ApplyMotion adds only the partial change, without the old position: (1, 0) turned 45 degrees
    // is (0.707, 0.707), plus half of (2, 2); the reverse turns by -45 degrees and subtracts the
    // same (1, 1).
    ExpectPointNear(object.ApplyMotion({1, 0}, 0.5f), {1 + 0.70710678f, 1 + 0.70710678f}, 1e-6f);
    ExpectPointNear(object.ApplyReverseMotion({1, 0}, 0.5f), {0.70710678f - 1, -0.70710678f - 1}, 1e-6f);
}

TEST_F(DynamicObjectTest, WorkListsFollowTheLargestFrame)
{
    KelTest::ActorTree tree;
    const int animation = tree.AddAnimation();
    // Three frames of 2, 5 and 5 segments; every work list takes the length of the largest frame.
    const int counts[] = {2, 5, 5};
    for (int f = 0; f < 3; ++f) {
        CollisionFrame& frame = tree.AddFrame(animation);
        for (int i = 0; i < counts[f]; ++i)
            frame.AddLineSegment({static_cast<float>(f), static_cast<float>(i)}, {9, 9}, i, true);
    }
    DynamicObject object;
    object.AddCollisionData(tree.Get(), 0, 0);
    ASSERT_EQ(object.oldLineSegments.size(), 5u);
    EXPECT_EQ(object.currentLineSegments.size(), 5u);
    EXPECT_EQ(object.subStepLineSegments.size(), 5u);
    // Copies of the first five-segment frame (x of a is the frame number).
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(object.subStepLineSegments[i].a, Math::Vector2D(1, static_cast<float>(i)));
    // No frame holds circles, so the circle lists stay empty.
    EXPECT_TRUE(object.oldCircles.empty());
    EXPECT_EQ(object.currentFrame, &tree.Frame(0, 0));

    // Rebinding empties the lists first; binding again appends.
    object.SetCollisionActor(tree.Get(), 0, 2);
    EXPECT_EQ(object.oldLineSegments.size(), 5u);
    EXPECT_EQ(object.currentFrame, &tree.Frame(0, 2));
    object.AddCollisionData(tree.Get(), 0, 1);
    // Appending a second binding of the same actor doubles the lists to ten, whereas
    // SetCollisionActor above kept five.
    EXPECT_EQ(object.oldLineSegments.size(), 10u);
}

TEST_F(DynamicObjectTest, PairsAndHotSpots)
{
    DynamicObject object;
    // Adding a partner that is already listed is ignored, so two adds of 7 leave one pair.
    object.AddPair(7);
    object.AddPair(7);
    EXPECT_EQ(object.pairCount, 1);
    for (std::int32_t partner : {8, 9, 10})
        object.AddPair(partner);
    EXPECT_EQ(object.GetPairCapacity(), 5);
    // The fifth pair doubles the capacity to 10 at once, so the count stays below the capacity;
    // the new partner lands at index 4.
    object.AddPair(11);
    EXPECT_EQ(object.pairCount, 5);
    EXPECT_EQ(object.GetPairCapacity(), 10);
    EXPECT_EQ(object.pairs[4], 11);

    // The test expects index 256 to read entry 0, and index 2, past the two entries, to return the
    // zero vector.
    object.currentHotSpots = {{1, 2}, {3, 4}};
    EXPECT_EQ(object.GetCurrentHotSpot(256), Math::Vector2D(1, 2));
    EXPECT_EQ(object.GetCurrentHotSpot(1), Math::Vector2D(3, 4));
    EXPECT_EQ(object.GetCurrentHotSpot(2), Math::Vector2D(0, 0));
}

TEST_F(DynamicObjectTest, Copies)
{
    // Cloning an unbound object gives no actor or frame, index 0, an empty rectangle result list,
    // and a mask where entry 4 is kept but entry 255 reads 0.
    DynamicObject bare;
    bare.SetCanCollid(255, 1);
    bare.SetCanCollid(4, 1);
    bare.index = 3;
    bare.collisionResults.AdvanceRectangles();
    const std::unique_ptr<DynamicObject> bareCopy(bare.Clone());
    EXPECT_EQ(bareCopy->collisionActor, nullptr);
    EXPECT_EQ(bareCopy->currentFrame, nullptr);
    EXPECT_TRUE(bareCopy->oldLineSegments.empty());
    EXPECT_EQ(bareCopy->index, 0);
    EXPECT_EQ(bareCopy->GetCanCollid(4), 1);
    EXPECT_EQ(bareCopy->GetCanCollid(255), 0);
    EXPECT_EQ(bareCopy->collisionResults.rectangles.count, 0);

    // A second, empty frame in animation 0 so that frame index 1 exists.
    auto tree = KelTest::MakeBoxActor(2, 3);
    tree->AddFrame(0);
    DynamicObject source;
    source.AddCollisionData(tree->Get(), 0, 1);
    source.SetCurrentCollisionFrame(0, 1, true, false);
    source.position = {4, 5};
    source.userData = &source;
    // A bound clone shares the actor, keeps the source's position and userData pointer, and gets
    // work lists for the box's four segments.
    const std::unique_ptr<DynamicObject> copy(source.Clone());
    EXPECT_EQ(copy->collisionActor, tree->Get());
    // Bound again at frame (0, 0), then given the source's selection.
    EXPECT_EQ(copy->currentFrame, &tree->Frame(0, 0));
    EXPECT_EQ(copy->oldLineSegments.size(), 4u);
    EXPECT_EQ(copy->frameIndex, 1);
    EXPECT_TRUE(copy->horizontalFlip);
    EXPECT_EQ(copy->position, Math::Vector2D(4, 5));
    EXPECT_EQ(copy->userData, &source);
}

TEST_F(DynamicObjectTest, PrepareFramePlacesTheChosenVariant)
{
    // A box of half sizes 2 by 1 with one hot spot at (1, 0), selected horizontally flipped and
    // posed from x 10 to x 20 while turning 90 degrees about center (1, 0).
    auto tree = KelTest::MakeBoxActor(2, 1);
    tree->Frame(0, 0).AddHotSpot({1, 0}, true);
    DynamicObject object;
    object.AddCollisionData(tree->Get(), 0, 0);
    object.SetCurrentCollisionFrame(0, 0, true, false);
    object.SetCenter({1, 0});
    Pose(object, {10, 0}, {20, 0}, 0, 90);
    object.AddPair(3);
    // PrepareFrame empties the pair list for the new frame and turns interpolation on because the
    // pose changed.
    object.PrepareFrame();
    EXPECT_TRUE(object.interpolate);
    EXPECT_EQ(object.pairCount, 0);
    // Frame segments are taken from the flipped variant stored on the frame's own segment.
    EXPECT_EQ(object.frameLineSegments[0], tree->Frame(0, 0).lineSegments[0]->Get(Flip::HFlip));
    // The hot spot (1, 0) mirrors to (-1, 0), turns about center (1, 0) by 90
    // degrees to (1, -2) and moves by position (19, 0); unturned at the old
    // position (9, 0) it is at (8, 0).
    ExpectPointNear(object.currentHotSpots[0], {20, -2}, 1e-5f);
    ExpectPointNear(object.oldHotSpots[0], {8, 0}, 1e-5f);
    // Rectangles turn about the local origin.
    ExpectRectNear(object.currentBoundingRectangle, {2, 19 - 1, 19 + 1, -2}, 1e-5f);
    // The swept rectangle unites the old one, the unturned box at (9, 0) spanning x 7 to 11, with
    // the current one spanning x 18 to 20 and y -2 to 2.
    ExpectRectNear(object.sweptBoundingRectangle, {2, 7, 20, -2}, 1e-5f);
}

// One row of the sub-step table: the move and turn over one frame, the global bound in force, and
// the step count and interpolate flag expected.
struct StepCase
{
    const char* name;
    Math::Vector2D move;
    float turn;
    std::int32_t maximum;
    std::int32_t steps;
    bool interpolates;
};

TEST_F(DynamicObjectTest, StepCounts)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Distances round to the nearest whole step (3.4 gives 3, 3.5 gives 4); a 45-degree turn and
    // any huge, infinite or NaN motion are held to the bound; a 500-unit move under bound 5 gives
    // 5; no motion gives one step without interpolation.
    const StepCase cases[] = {
        {"3.4", {3.4f, 0}, 0, 20, 3, true},
        {"3.5", {0, 3.5f}, 0, 20, 4, true},
        {"rest", {0, 0}, 0, 20, 1, false},
        {"45 degrees", {0, 0}, 45, 20, 20, true},
        {"long move, bound 5", {300, 400}, 0, 5, 5, true},
        {"huge", {1e30f, 0}, 0, 20, 20, true},
        {"infinite turn", {0, 0}, inf, 20, 20, true},
        {"nan", {nan, 0}, 0, 20, 20, true},
    };
    auto tree = KelTest::MakeBoxActor(1, 1);
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set per case; the fixture restores the global afterwards.
        MaximumInterpolationValue = c.maximum;
        // A fresh object per case so that no state carries over between rows.
        DynamicObject object;
        object.AddCollisionData(tree->Get(), 0, 0);
        Pose(object, {0, 0}, c.move, 0, c.turn);
        object.PrepareFrame();
        EXPECT_EQ(object.interpolationSteps, c.steps);
        EXPECT_EQ(object.interpolate, c.interpolates);
    }
}

TEST_F(DynamicObjectTest, MissingActorAndIndicesGiveNoFrame)
{
    auto tree = KelTest::MakeBoxActor(1, 1);
    // With no actor, PrepareFrame finds no frame and leaves results and the interpolate flag as
    // they were.
    DynamicObject object;
    object.collisionResults.AdvanceCircles();
    Pose(object, {0, 0}, {5, 0});
    object.PrepareFrame();
    EXPECT_EQ(object.currentFrame, nullptr);
    // Nothing of the frame ran: results and motion are as before.
    EXPECT_EQ(object.collisionResults.circles.count, 1);
    EXPECT_FALSE(object.interpolate);

    // Indices past either end, negative ones included, keep the actor but select no frame; the
    // lists are still sized from the actor's frames, four segments.
    for (auto [animation, frame] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -5}}) {
        DynamicObject bound;
        bound.AddCollisionData(tree->Get(), animation, frame);
        EXPECT_EQ(bound.collisionActor, tree->Get());
        EXPECT_EQ(bound.currentFrame, nullptr);
        EXPECT_EQ(bound.oldLineSegments.size(), 4u);
        bound.SetCollisionActor(tree->Get(), animation, frame);
        EXPECT_EQ(bound.currentFrame, nullptr);
        bound.SetCurrentCollisionFrame(animation, frame, false, false);
        bound.PrepareFrame();
        EXPECT_EQ(bound.currentFrame, nullptr);
    }
    // Without a frame SynchronizePose still copies the new pose to the old one, and the bounding
    // rectangle keeps its default right side of 1.
    object.orientation = 30;
    object.SynchronizePose();
    EXPECT_EQ(object.oldPosition, Math::Vector2D(5, 0));
    EXPECT_EQ(object.oldOrientation, 30.0f);
    EXPECT_EQ(object.currentBoundingRectangle.right, 1.0f);
}

TEST_F(DynamicObjectTest, FrameThatGainedShapesAfterBinding)
{
    auto tree = KelTest::MakeBoxActor(1, 1);
    DynamicObject object;
    object.AddCollisionData(tree->Get(), 0, 0);
    // Shapes added to the frame after binding; PrepareFrame is expected to grow the work lists to
    // one circle and five segments, with the new segment last.
    tree->Frame(0, 0).AddCircle({0, 0}, 1, 9, true);
    tree->Frame(0, 0).AddLineSegment({0, 0}, {1, 1}, 9, true);
    object.PrepareFrame();
    ASSERT_EQ(object.currentCircles.size(), 1u);
    ASSERT_EQ(object.subStepCircles.size(), 1u);
    ASSERT_EQ(object.currentLineSegments.size(), 5u);
    EXPECT_EQ(object.currentLineSegments[4].b, Math::Vector2D(1, 1));
}

TEST_F(DynamicObjectTest, SynchronizePose)
{
    auto tree = KelTest::MakeBoxActor(1, 2);
    DynamicObject object;
    object.AddCollisionData(tree->Get(), 0, 0);
    // Moved to (10, 20) and turned 90 degrees; synchronizing makes that the old pose and zeroes
    // the change.
    Pose(object, {0, 0}, {10, 20}, 0, 90);
    object.SynchronizePose();
    EXPECT_EQ(object.oldPosition, Math::Vector2D(10, 20));
    EXPECT_EQ(object.oldOrientation, 90.0f);
    EXPECT_EQ(object.deltaPosition, Math::Vector2D(0, 0));
    // The 1 by 2 box turned 90 degrees spans x -2 to 2 and y -1 to 1, so at (10, 20) its sides are
    // top 21, left 8, right 12, bottom 19.
    ExpectRectNear(object.currentBoundingRectangle, {21, 8, 12, 19}, 1e-5f);
}

TEST_F(DynamicObjectTest, RectangleCandidatesFollowTheObjectsOwnPose)
{
    auto tree = KelTest::MakeBoxActor(10, 10);
    // Moving without turning: the candidates are the old rectangle moved by
    // whole sub-steps.
    DynamicObject mover;
    mover.AddCollisionData(tree->Get(), 0, 0);
    Pose(mover, {-100, 40}, {-63, 28}, 30, 30);
    mover.PrepareFrame();
    KelRect stepped = mover.oldBoundingRectangle;
    // Sub-step i, at t = i / steps, must equal the old rectangle moved by i step deltas, and t = 1
    // must land on the current rectangle.
    for (std::int32_t i = 1; i <= mover.interpolationSteps; ++i) {
        RotateBoundingRectangle(stepped, stepped, mover.stepDeltaPosition.x, mover.stepDeltaPosition.y,
                                mover.stepDeltaOrientation);
        const float t = static_cast<float>(i) / static_cast<float>(mover.interpolationSteps);
        ExpectRectNear(mover.GetBoundingRectangleAt(t), stepped, 1e-3f);
    }
    ExpectRectNear(mover.GetBoundingRectangleAt(1.0f), mover.currentBoundingRectangle, 1e-3f);

    // Far from the origin, turning in place: the rectangle stays about its
    // position. Turning the world rectangle about (0, 0) would throw it about
    // 87 units per degree at x = 5000, into the resting rectangle above.
    DynamicObject turner;
    turner.AddCollisionData(tree->Get(), 0, 0);
    Pose(turner, {5000, 0}, {5000, 0}, 0, 10);
    turner.PrepareFrame();
    // Ten sub-steps for the 10-degree turn, which the world-turn loop below relies on.
    ASSERT_EQ(turner.interpolationSteps, 10);
    ExpectRectNear(turner.GetBoundingRectangleAt(1.0f), turner.currentBoundingRectangle, 1e-3f);
    // A large box resting 200 units above the turner, outside the turner's own rectangle.
    auto restingTree = KelTest::MakeBoxActor(100, 50);
    DynamicObject resting;
    resting.AddCollisionData(restingTree->Get(), 0, 0);
    Pose(resting, {5000, 200}, {5000, 200});
    resting.PrepareFrame();
    KelRect worldTurned = turner.oldBoundingRectangle;
    bool thrownIntoIt = false;
    // Turns the world rectangle about (0, 0) step by step to prove the resting box would be struck
    // that way.
    for (int i = 0; i < turner.interpolationSteps; ++i) {
        RotateBoundingRectangle(worldTurned, worldTurned, 0, 0, turner.stepDeltaOrientation);
        KelRect unused;
        thrownIntoIt = thrownIntoIt || IntersectRectangles(worldTurned, resting.currentBoundingRectangle, unused);
    }
    ASSERT_TRUE(thrownIntoIt);
    // Colliding the two yields no rectangle result on either side.
    turner.CollideBoundingRectangles(resting, 0);
    EXPECT_EQ(turner.collisionResults.rectangles.count, 0);
    EXPECT_EQ(resting.collisionResults.rectangles.count, 0);
}

// Writes an object bound to the actor with mask entry 7, z 9, a prepared moving pose, six pairs
// that grow the capacity to 10 and one circle result.
std::vector<std::uint8_t> PopulatedObjectBytes(KelTest::ActorTree& tree)
{
    DynamicObject object;
    object.AddCollisionData(tree.Get(), 0, 0);
    object.SetCanCollid(7, 1);
    object.SetZCollision(9);
    Pose(object, {1, 2}, {3, 4}, 5, 6);
    object.PrepareFrame();
    for (std::int32_t partner = 1; partner <= 6; ++partner)
        object.AddPair(partner);
    object.collisionResults.AdvanceCircles();
    return KelTest::BytesOf([&](Core::File& f) { object.Write(f); });
}

TEST_F(DynamicObjectTest, StreamRoundTrip)
{
    auto tree = KelTest::MakeBoxActor(1, 1);
    // The bound in force when writing is 33; setting it to 5 before reading shows that Read
    // restores the global from the record.
    MaximumInterpolationValue = 33;
    const auto bytes = PopulatedObjectBytes(*tree);
    MaximumInterpolationValue = 5;
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    DynamicObject read;
    // The binding made before Read does not survive it: the read object ends with no actor.
    read.AddCollisionData(tree.get()->Get(), 0, 0);
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(MaximumInterpolationValue, 33);
    // The frame lists keep their stored lengths; their entries come with the
    // next frame preparation.
    EXPECT_EQ(read.storedFrameListLengths[0], 4);
    EXPECT_TRUE(read.frameLineSegments.empty());
    EXPECT_EQ(read.GetPairCapacity(), 10);
    EXPECT_EQ(read.pairs[5], 6);
    EXPECT_EQ(read.collisionActor, nullptr);
    EXPECT_EQ(read.zCollision, 9);
    EXPECT_EQ(read.GetCanCollid(7), 1);
    // Writing the read object again must reproduce the bytes exactly.
    EXPECT_EQ(KelTest::BytesOf([&](Core::File& f) { read.Write(f); }), bytes);
    // The owner binds the actor again before the next frame.
    read.SetCollisionActor(tree->Get(), 0, 0);
    read.PrepareFrame();
    EXPECT_NE(read.currentFrame, nullptr);
}

TEST_F(DynamicObjectTest, DamagedStreamsFailCleanly)
{
    auto tree = KelTest::MakeBoxActor(1, 1);
    // Every shorter prefix of a valid record, down to zero bytes, must fail to read.
    const auto good = PopulatedObjectBytes(*tree);
    // Field offsets of the record.
    constexpr std::size_t kKind = 0;
    constexpr std::size_t kMaximum = 12;
    constexpr std::size_t kListLengths = 21 + 24 + 8 + 12 + 12 + 12 + 1;
    constexpr std::size_t kPairCapacity = kListLengths + 12 + 16 + 3 + 4 + 255 + 16;
    constexpr std::size_t kPairCount = kPairCapacity + 4;
    // Copies the good record with one 4-byte field overwritten at the given offset.
    auto patched = [&](std::size_t offset, std::int32_t value) {
        auto copy = good;
        std::memcpy(copy.data() + offset, &value, 4);
        return copy;
    };
    // Each patched value is refused: a wrong kind, a bound of 1 or 10001, a list length of 65537
    // or -1, a pair capacity of 6 or 65537, and a pair count of -1 or of 10, which equals the
    // stored capacity.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        patched(kKind, 2),
        patched(kMaximum, 1),
        patched(kMaximum, 10001),
        patched(kListLengths, 65537),
        patched(kListLengths + 8, -1),
        patched(kPairCapacity, 6),
        patched(kPairCapacity, 65537),
        patched(kPairCount, -1),
        patched(kPairCount, 10),
    };
    for (std::size_t length = 0; length < good.size(); ++length) {
        Core::MemoryFile file(good.data(), static_cast<int>(length));
        DynamicObject read;
        ASSERT_FALSE(read.Read(file)) << length;
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        // Set before each read to check that a refused record never changes the global bound.
        MaximumInterpolationValue = 20;
        Core::MemoryFile file(damaged[i].data(), static_cast<int>(damaged[i].size()));
        DynamicObject read;
        EXPECT_FALSE(read.Read(file));
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(MaximumInterpolationValue, 20);
        // After any failure the pair count stays below capacity, so AddPair, rebinding and
        // PrepareFrame still run on the object.
        EXPECT_LT(read.pairCount, read.GetPairCapacity());
        // Still usable.
        read.AddPair(3);
        read.SetCollisionActor(tree->Get(), 0, 0);
        read.PrepareFrame();
    }
}

} // namespace
