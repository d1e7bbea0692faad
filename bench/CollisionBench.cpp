// The swept collision tests with fixed poses and no physics: each test per
// call, the worst case of a fast object among many static segments, and a
// layer the size of the largest race track.
#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/CollisionLayer.h"
#include "collision/DynamicObject.h"
#include "collision/StaticCollisionCircle.h"
#include "collision/StaticCollisionLineSegment.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace Collision2D;
using Math::Vector2D;

// Lets an ActorHandle release its actor through DeleteCollisionActor rather than plain delete.
struct ActorDeleter
{
    void operator()(CollisionActor* actor) const { DeleteCollisionActor(actor); }
};
using ActorHandle = std::unique_ptr<CollisionActor, ActorDeleter>;

// An actor of one frame with a bounding rectangle of half sizes (w, h) and
// the shapes fill adds.
ActorHandle MakeActor(float w, float h, const std::function<void(CollisionFrame&)>& fill)
{
    // Only the actor gets a handle; the animation and frame are passed on by raw pointer, and
    // nothing here deletes them.
    ActorHandle actor(new CollisionActor());
    auto* animation = new CollisionAnimation();
    auto* frame = new CollisionFrame();
    frame->SetBoundingRectangle(KelRect(h, -w, w, -h), true);
    fill(*frame);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    return actor;
}

// A box of outward segments.
void AddBox(CollisionFrame& frame, float w, float h)
{
    // Corners are walked clockwise: the top edge left to right, down the right side, back along
    // the bottom and up the left, with ids 1 to 4.
    frame.AddLineSegment({-w, h}, {w, h}, 1, true);
    frame.AddLineSegment({w, h}, {w, -h}, 2, true);
    frame.AddLineSegment({w, -h}, {-w, -h}, 3, true);
    frame.AddLineSegment({-w, -h}, {-w, h}, 4, true);
}

// A car: a body box and two wheels touching the ground below it.
void AddCar(CollisionFrame& frame)
{
    AddBox(frame, 20, 10);
    // Wheel centres sit 20 below the origin with radius 10, so each wheel spans y -30 to -10 and
    // its top meets the body's bottom edge at -10.
    frame.AddCircle({-15, -20}, 10, 5, true);
    frame.AddCircle({15, -20}, 10, 6, true);
}

std::unique_ptr<DynamicObject> MakeObject(CollisionActor* actor, float thickness)
{
    // Every object starts with collision type 1 and the caller's thickness; Add in the race track
    // later sets its own type.
    auto object = std::make_unique<DynamicObject>();
    object->AddCollisionData(actor, 0, 0);
    object->SetCollisionType(1);
    object->SetCanCollid(0, 1);
    object->SetCollisionThickness(thickness);
    return object;
}

void Pose(DynamicObject& object, Vector2D from, Vector2D to, float fromDegrees = 0, float toDegrees = 0)
{
    object.SetOldPosition(from);
    object.SetPosition(to);
    object.SetOldOrientation(fromDegrees);
    object.SetOrientation(toDegrees);
    // Called last, once both the old and the new pose are in place.
    object.PrepareFrame();
}

// Back to an empty result set without a new frame preparation.
void ForgetResults(DynamicObject& object)
{
    object.collisionResults.circles.count = 0;
    object.collisionResults.lineSegments.count = 0;
    object.collisionResults.geometries.count = 0;
    // Every entry's per-pair counts are zeroed, not just those below the old count.
    for (DGEO_C& pair : object.collisionResults.geometries.entries) {
        pair.currentCirclesNumber = 0;
        pair.currentLineSegmentsNumber = 0;
    }
}

// ---- Each test per call ----------------------------------------------------------------

// A car falling 10 units in 10 sub-steps onto a static segment or circle
// below it, touching half way down.
template <typename Static, typename Collide>
void AgainstStatic(benchmark::State& state, const std::function<void(CollisionFrame&)>& fill, Static& fixed,
                   Collide collide)
{
    ActorHandle actor = MakeActor(40, 40, fill);
    const std::unique_ptr<DynamicObject> made = MakeObject(actor.get(), 4);
    DynamicObject& object = *made;
    // The move is 10 straight down. A box of half height 30 has its bottom go from 5 to -5,
    // crossing the floor at y 0 half way; a radius-30 circle does the same, and the rock of radius
    // 20 at (5,-20) reaches up to y 0 as well.
    Pose(object, {0, 35}, {0, 25});
    for (auto _ : state) {
        // Clearing first makes each pass start from empty results instead of those left by the
        // pass before.
        ForgetResults(object);
        collide(object, fixed);
        benchmark::DoNotOptimize(object.collisionResults.lineSegments.count);
    }
}

StaticCollisionLineSegment MakeStaticSegment(Vector2D a, Vector2D b)
{
    StaticCollisionLineSegment segment;
    segment.SetGeometryValues(Math::LineSegment2D(a, b));
    return segment;
}

StaticCollisionCircle MakeStaticCircle(Vector2D centre, float radius)
{
    StaticCollisionCircle circle;
    circle.SetGeometryValues(Math::Circle2D(centre, radius));
    return circle;
}

void StaticSegmentByBox(benchmark::State& state)
{
    // The floor runs from x -100 to 100, under the falling shape's path.
    StaticCollisionLineSegment floor = MakeStaticSegment({-100, 0}, {100, 0});
    AgainstStatic(state, [](CollisionFrame& f) { AddBox(f, 20, 30); }, floor,
                  [](DynamicObject& o, auto& s) { o.CollideStaticLineSegmentInterpolated(s, 0); });
}
BENCHMARK(StaticSegmentByBox);

void StaticSegmentByCircle(benchmark::State& state)
{
    StaticCollisionLineSegment floor = MakeStaticSegment({-100, 0}, {100, 0});
    AgainstStatic(state, [](CollisionFrame& f) { f.AddCircle({0, 0}, 30, 1, true); }, floor,
                  [](DynamicObject& o, auto& s) { o.CollideStaticLineSegmentInterpolated(s, 0); });
}
BENCHMARK(StaticSegmentByCircle);

void StaticCircleByBox(benchmark::State& state)
{
    // The rock's top point is (5,0), 5 right of the falling shape's centre line.
    StaticCollisionCircle rock = MakeStaticCircle({5, -20}, 20);
    AgainstStatic(state, [](CollisionFrame& f) { AddBox(f, 20, 30); }, rock,
                  [](DynamicObject& o, auto& c) { o.CollideStaticCircleInterpolated(c, 0); });
}
BENCHMARK(StaticCircleByBox);

void StaticCircleByCircle(benchmark::State& state)
{
    StaticCollisionCircle rock = MakeStaticCircle({5, -20}, 20);
    AgainstStatic(state, [](CollisionFrame& f) { f.AddCircle({0, 0}, 30, 1, true); }, rock,
                  [](DynamicObject& o, auto& c) { o.CollideStaticCircleInterpolated(c, 0); });
}
BENCHMARK(StaticCircleByCircle);

// Two moving objects, one sub-step of a pair of 10, with a contact in it.
template <typename Test>
void BothMoving(benchmark::State& state, const std::function<void(CollisionFrame&)>& fillA,
                const std::function<void(CollisionFrame&)>& fillB, Test test)
{
    ActorHandle actorA = MakeActor(40, 40, fillA);
    ActorHandle actorB = MakeActor(40, 40, fillB);
    const std::unique_ptr<DynamicObject> madeA = MakeObject(actorA.get(), 4);
    const std::unique_ptr<DynamicObject> madeB = MakeObject(actorB.get(), 4);
    DynamicObject& a = *madeA;
    DynamicObject& b = *madeB;
    Pose(a, {0, 65}, {0, 55});
    // a drops 10 from y 65 while b slides 3 to the right at y 0.
    Pose(b, {0, 0}, {3, 0});
    for (auto _ : state) {
        ForgetResults(a);
        ForgetResults(b);
        // The test writes through these by reference, so they are set afresh on every pass.
        float sA = 2.0f;
        float sB = 2.0f;
        bool hitA = false;
        bool hitB = false;
        test(a, b, sA, sB, hitA, hitB);
        benchmark::DoNotOptimize(hitA);
    }
}

void BothMovingCircles(benchmark::State& state)
{
    const auto circle = [](CollisionFrame& f) { f.AddCircle({0, 0}, 25, 1, true); };
    BothMoving(state, circle, circle, [](DynamicObject& a, DynamicObject& b, float& sA, float& sB, bool& hA, bool& hB) {
        a.TestCirclesCirclesInterpolated(b, 0.1f, 6, sA, sB, hA, hB);
    });
}
BENCHMARK(BothMovingCircles);

void BothMovingSegmentsCircles(benchmark::State& state)
{
    BothMoving(
        state, [](CollisionFrame& f) { AddBox(f, 20, 30); },
        [](CollisionFrame& f) { f.AddCircle({0, 0}, 25, 1, true); },
        [](DynamicObject& a, DynamicObject& b, float& sA, float& sB, bool& hA, bool& hB) {
            a.TestSegmentsCirclesInterpolated(b, 0.1f, 6, sA, sB, 10, hA, hB);
        });
}
BENCHMARK(BothMovingSegmentsCircles);

void BothMovingSegmentsSegments(benchmark::State& state)
{
    const auto box = [](CollisionFrame& f) { AddBox(f, 20, 30); };
    BothMoving(state, box, box, [](DynamicObject& a, DynamicObject& b, float& sA, float& sB, bool& hA, bool& hB) {
        a.TestSegmentsSegmentsInterpolated(b, 0.1f, 6, sA, sB, 10, hA, hB);
    });
}
BENCHMARK(BothMovingSegmentsSegments);

// ---- The worst case of one object ---------------------------------------------------------

// A car crossing 40 units in 20 sub-steps through a field of 1000 static
// segments that all face away from it, so every test runs every sub-step.
void TwentySubStepsThroughAThousandSegments(benchmark::State& state)
{
    ActorHandle actor = MakeActor(40, 40, AddCar);
    const std::unique_ptr<DynamicObject> made = MakeObject(actor.get(), 4);
    DynamicObject& car = *made;
    std::vector<StaticCollisionLineSegment> field;
    field.reserve(1000);
    // Segment k starts at x -60+0.12k, so the 1000 starts run from -60 to 59.88, each leaning down
    // 30 to the right from y 30 to -30, while the car's centre moves from -20 to 20 among them.
    for (int k = 0; k < 1000; ++k) {
        const float x = -60.0f + 0.12f * static_cast<float>(k);
        field.push_back(MakeStaticSegment({x, 30}, {x + 30, -30}));
    }
    Pose(car, {-20, 0}, {20, 0});
    for (auto _ : state) {
        ForgetResults(car);
        for (const StaticCollisionLineSegment& segment : field)
            car.CollideStaticLineSegmentInterpolated(segment, 0);
        benchmark::DoNotOptimize(car.collisionResults.lineSegments.count);
    }
    // Read after the loop, so the counter reports the last pass's hits.
    state.counters["hits"] = static_cast<double>(car.collisionResults.lineSegments.count);
}
BENCHMARK(TwentySubStepsThroughAThousandSegments)->Unit(benchmark::kMicrosecond);

// ---- A layer like the largest race track ----------------------------------------------------

class RaceTrackLayer
{
public:
    static constexpr int kWidth = 2900;
    static constexpr int kHeight = 11000;
    static constexpr int kCell = 100;

    RaceTrackLayer()
        : layer_(0)
    {
        // Cells of 100 give 11000/100+1 = 111 along the height and 2900/100+1 = 30 along the
        // width, one beyond what the size divides into.
        layer_.SetPartition({0, 0}, kWidth, kHeight, kHeight / kCell + 1, kWidth / kCell + 1, kCell);
        AddFloors();
        car_ = MakeActor(40, 40, AddCar);
        loop_ = MakeActor(160, 160, [](CollisionFrame& f) {
            // Segments facing inward, as a looping track's.
            for (int k = 0; k < 18; ++k) {
                // 18 steps of 0.34906585 rad add to about 6.283, one full turn; each segment goes
                // from the later angle to the earlier, clockwise round a ring of radius 150.
                const float a0 = 0.34906585f * static_cast<float>(k);
                const float a1 = 0.34906585f * static_cast<float>(k + 1);
                f.AddLineSegment({150 * std::cos(a1), 150 * std::sin(a1)}, {150 * std::cos(a0), 150 * std::sin(a0)},
                                 k, true);
            }
        });
        camera_ = MakeActor(400, 300, [](CollisionFrame&) {});
        trigger_ = MakeActor(25, 25, [](CollisionFrame&) {});
        // 25 camera rectangles moving up the track every frame.
        for (int k = 0; k < 25; ++k) {
            const float at = static_cast<float>(k);
            // Camera k starts at (400+80k, 300+430k), so the last, k = 24, starts at (2320,
            // 10620), inside the 2900 by 11000 area.
            Add(camera_.get(), 0, false, {400.0f + 80.0f * at, 300.0f + 430.0f * at}, {0, 3});
        }
        // 27 cars driving along the floors, their wheels on the ground.
        for (int k = 0; k < 27; ++k)
            Add(car_.get(), 1, false, {100.0f + 100.0f * static_cast<float>(k), FloorY(k % 20) + 30.0f}, {6, 0});
        // 8 loops resting on the floors, tested when idle.
        for (int k = 0; k < 8; ++k)
            Add(loop_.get(), 1, true, {300.0f + 300.0f * static_cast<float>(k), FloorY(2 * k + 1) + 150.0f}, {0, 0});
        // 85 resting trigger rectangles.
        for (int k = 0; k < 85; ++k)
            Add(trigger_.get(), 0, false,
                {50.0f + 33.0f * static_cast<float>(k), FloorY(k % 20) + 40.0f}, {0, 0});
    }

    // One frame: the moving objects take their next pose, then the update.
    void Frame()
    {
        // Positions restart from each object's start every 200 frames, so a long run keeps
        // repeating the same 200 poses.
        const float step = static_cast<float>(frame_ % 200);
        // Only objects with a non-zero velocity are in moving_; resting ones are never
        // repositioned here.
        for (const Moving& m : moving_) {
            DynamicObject& object = *layer_.GetDynamicObject(m.index);
            object.SetPosition(m.start + m.velocity * step);
        }
        ++frame_;
        layer_.Update(1.0f / 60.0f);
    }

    int Contacts() const
    {
        int contacts = 0;
        layer_.GetDynamicObjects().ForEach([&](std::int32_t, const DynamicObject& object) {
            // Sums the line-segment and geometry results across all dynamic objects as they stand
            // after the last Frame.
            contacts += object.collisionResults.lineSegments.count + object.collisionResults.geometries.count;
        });
        return contacts;
    }

private:
    struct Moving
    {
        std::int32_t index;
        Vector2D start;
        Vector2D velocity;
    };

    // Floor 0 is at y 250 and each next one is 540 higher, so floor 19 is at 10510, below the
    // 11000 height.
    static float FloorY(int floor) { return 250.0f + 540.0f * static_cast<float>(floor); }

    // 1000 static segments: 20 floors of 50 segments across the width, each
    // rising and falling a little, fronts up.
    void AddFloors()
    {
        for (int floor = 0; floor < 20; ++floor) {
            for (int k = 0; k < 50; ++k) {
                // 50 segments of 58 cover exactly the 2900 width.
                const float x0 = 58.0f * static_cast<float>(k);
                // Even segments rise from y-4 to y+4 and odd ones fall from y+4 to y-4, so
                // neighbouring ends meet and the floor zigzags.
                const float bump = k % 2 == 0 ? 4.0f : -4.0f;
                auto segment = std::make_unique<StaticCollisionLineSegment>();
                segment->SetGeometryValues(
                    Math::LineSegment2D({x0, FloorY(floor) - bump}, {x0 + 58.0f, FloorY(floor) + bump}));
                // release hands the raw pointer to the layer; nothing here deletes it afterwards.
                layer_.AddObject(segment.release(), {});
            }
        }
    }

    void Add(CollisionActor* actor, std::uint8_t type, bool idle, Vector2D at, Vector2D velocity)
    {
        std::unique_ptr<DynamicObject> object = MakeObject(actor, 4);
        object->SetCollisionType(type);
        object->SetUpdateOnIdle(idle);
        // The reference is taken before release, since object is empty afterwards.
        DynamicObject& stored = *object;
        layer_.AddObject(object.release(), at);
        // SynchronizePose and the read of index both come after AddObject has placed the object at
        // its start.
        stored.SynchronizePose();
        if (velocity != Vector2D())
            moving_.push_back({stored.index, at, velocity});
    }

    CollisionLayer layer_;
    ActorHandle car_;
    ActorHandle loop_;
    ActorHandle camera_;
    ActorHandle trigger_;
    std::vector<Moving> moving_;
    int frame_ = 0;
};

void RaceTrackLayerUpdate(benchmark::State& state)
{
    // Built once, outside the timed loop, so only Frame is measured.
    RaceTrackLayer track;
    for (auto _ : state)
        track.Frame();
    // The contacts of the final timed frame.
    state.counters["contacts"] = static_cast<double>(track.Contacts());
}
BENCHMARK(RaceTrackLayerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
