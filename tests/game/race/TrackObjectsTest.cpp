/*
 * Tests the race track's objects by building a small track through the RaceLevelTest fixture and
 * driving it frame by frame. Each test calls StartTrack, whose optional callback adds trigger
 * boxes or bodies to the layer. It then steps the harness with held or tapped keys, or calls an
 * object's Update or PlatformUpdate directly to check a single rule. SoundLog records named-sound
 * actions for as long as it lives, so counts can be checked per step. Teleport, ParkCarOn and
 * OnPlatformEdge put the car or elevator in place and read the wheels' collisions for the elevator
 * tests.
 */
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "game/race/CheckPointClass.h"
#include "game/race/ElevatorClass.h"
#include "game/race/ElevatorTriggerClass.h"
#include "game/race/EndPointClass.h"
#include "game/race/MainCameraClass.h"
#include "game/race/PausedPropClass.h"
#include "game/race/RotatingRampClass.h"
#include "game/race/SpeedUp.h"
#include "game/race/Wheel.h"
#include "game/race/ZoomClass.h"
#include "physics/PhysicsEngine.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/race/RaceLevelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using KelTest::ForceCount;
using KelTest::RaceLevelTest;

using KelTest::kDt;
// Far from the car and the ground, where a prop meets nothing.
constexpr Math::Vector2D kAside{3000.0f, 2000.0f};
// A trigger whose edges cross the body's and both wheels' at the car's start
// (a shape inside another touches none of its edges).
constexpr Math::Vector2D kOverCar{0.0f, -30.0f};
// Half extents of the kOverCar box, 200 by 80 in all.
constexpr float kOverCarHalfWidth = 100.0f;
constexpr float kOverCarHalfHeight = 40.0f;

// The named-sound actions of a test, in order.
class SoundLog
{
public:
    // Registers an observer that appends every named-sound action, so counts cover everything
    // played while the log exists.
    SoundLog()
    {
        SetNamedSoundObserver([this](const std::string& name, NamedSoundAction action) {
            actions_.emplace_back(name, action);
        });
    }
    // The observer captures this, so it is replaced with an empty function before the log goes
    // away; otherwise later sounds would write into a destroyed vector.
    ~SoundLog() { SetNamedSoundObserver({}); }
    // Only exact name and action pairs count, so a kPlay of "checkPointSound" adds nothing to its
    // kRestart count.
    int Count(const std::string& name, NamedSoundAction action) const
    {
        return static_cast<int>(std::count(actions_.begin(), actions_.end(), std::make_pair(name, action)));
    }
    // Lets a test count the sounds of one step alone, after earlier steps have played their own.
    void Clear() { actions_.clear(); }

private:
    std::vector<std::pair<std::string, NamedSoundAction>> actions_;
};

// Wraps the out-parameter getter so a velocity can be used inline.
Math::Vector2D VelocityOf(const Kelvane::GameObject& object)
{
    Math::Vector2D velocity;
    object.GetVelocity(velocity);
    return velocity;
}

TEST_F(RaceLevelTest, ACheckpointCountsOnceFadesAndTheEndPointFinishesOnce)
{
    // Declared first so it records sounds from the track's start onward.
    SoundLog sounds;
    // Over the whole car from its start, so it is touched during the countdown.
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", kOverCar, kOverCarHalfWidth, kOverCarHalfHeight);
        KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", {4000.0f, 0.0f}, 10.0f, 10.0f);
    });
    std::vector<Kelvane::GameObject*> checkPoints;
    Race().GetGameObjects("checkPoint", checkPoints);
    ASSERT_EQ(checkPoints.size(), 2u);
    // The test takes the first object found to be the checkpoint over the car, the one added
    // first.
    auto& near = static_cast<CheckPointClass&>(*checkPoints[0]);
    // At most 10 updates are allowed for the first contact, which happens during the countdown.
    for (int update = 0; update < 10 && !near.IsCollected(); ++update)
        Harness().Step(1);
    ASSERT_TRUE(near.IsCollected());
    EXPECT_FALSE(Race().IsStarted());
    // A quarter of a second with the update of the collection.
    Harness().Step(KelTest::UpdatesIn(0.25) - 1);
    EXPECT_FLOAT_EQ(near.GetOpacity(), EaseOutCubic(0.25f, 1.0f, 1.0f, 0.25f));
    // Pins the eased value as a number, so a change of easing function is caught even if the first
    // check still matched.
    EXPECT_NEAR(near.GetOpacity(), 0.5664f, 1e-4f);
    // After 60 more updates the fade has stopped above 0.25, and the next 4 updates leave the
    // opacity exactly unchanged.
    Harness().Step(60);
    const float last = near.GetOpacity();
    EXPECT_GT(last, 0.25f);
    Harness().Step(4);
    EXPECT_EQ(near.GetOpacity(), last);
    // Counted once although the car touches it for many updates, and the far checkpoint still
    // counts towards the total.
    EXPECT_EQ(Race().GetCollectedCheckPoints(), 1);
    EXPECT_EQ(Race().GetTotalCheckPoints(), 2);
    EXPECT_EQ(sounds.Count("checkPointSound", NamedSoundAction::kRestart), 1);
    EXPECT_EQ(FindObjectByName<Kelvane::Text>("collectedCheckPointText")->GetText(), "1");

    // An end point under the resting car, touched for many updates.
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddTriggerBox(layer, new EndPointClass(), "endPoint", kOverCar, kOverCarHalfWidth, kOverCarHalfHeight);
        KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", {4000.0f, 0.0f}, 10.0f, 10.0f);
    });
    Harness().Step(10);
    ASSERT_TRUE(Race().IsFinished());
    // The race finishes and counts as failed while the far checkpoint is still uncollected.
    EXPECT_TRUE(Race().IsFailed());
    // Neither a later checkpoint nor further contact with the end point changes the result, so the
    // finish happens only once.
    Race().CheckpointCollected();
    Harness().Step(10);
    EXPECT_TRUE(Race().IsFailed());
}

TEST_F(RaceLevelTest, TwoCheckpointsInSuccessiveUpdatesRestartTheSoundTwiceAndOthersDoNothing)
{
    SoundLog sounds;
    StartTrack([](Kelvane::Layer& layer) {
        // Two thin upright boxes on either side of the car's centre, each crossing the car, so
        // both are reached within a few updates.
        KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", {-40.0f, -50.0f}, 5.0f, 60.0f);
        KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", {40.0f, -50.0f}, 5.0f, 60.0f);
        // Another object's name over a trigger counts nothing.
        KelTest::AddTriggerBox(layer, new CheckPointClass(), "checkPoint", {3000.0f, 0.0f}, 30.0f, 30.0f);
        KelTest::AddBodyBox(layer, new BallClass(), "ball", {3000.0f, 0.0f}, 10.0f, 10.0f);
    });
    Harness().Step(5);
    // Only the two boxes at the car count; the one over the ball adds nothing.
    EXPECT_EQ(Race().GetCollectedCheckPoints(), 2);
    EXPECT_EQ(sounds.Count("checkPointSound", NamedSoundAction::kRestart), 2);
}

TEST_F(RaceLevelTest, TheWheelTurnsTheArrowKeysIntoItsCommandedSpeed)
{
    SoundLog sounds;
    StartTrack();
    StepToStart();
    Wheel& wheel = *FindObjectByName<Wheel>("wheelLeft");
    // Drops the sounds of the countdown so only the driving sounds are counted.
    sounds.Clear();

    Harness().Hold(Input::EngineKey::kLeft);
    // Holding Left adds 30 per update up to 1500, which is reached at update 50. Updates 51 to 55
    // show the cap holds. The accelerate sound starts on update 4.
    for (int update = 1; update <= 55; ++update) {
        Harness().Step(1);
        EXPECT_EQ(wheel.GetSpeed(), std::min(30 * update, 1500)) << update;
        EXPECT_EQ(sounds.Count("accelerate", NamedSoundAction::kPlay) > 0, update >= 4) << update;
    }

    const struct
    {
        std::vector<int> keys;
        int speed;
        bool brake;
    } cases[] = {
        // A change of direction drops the speed to rest first.
        {{Input::EngineKey::kRight}, -30, false},
        {{Input::EngineKey::kLeft, Input::EngineKey::kRight}, 30, false},
        {{Input::EngineKey::kDown, Input::EngineKey::kLeft}, 0, true},
        // At rest: no brake sound.
        {{Input::EngineKey::kDown, Input::EngineKey::kRight}, 0, false},
    };
    // The cases run in order, each starting from the speed the one before left: 1500, then -30,
    // then 30, then 0, then 0. All three keys are released first so only the case's keys are held.
    for (const auto& c : cases) {
        for (int key : {Input::EngineKey::kLeft, Input::EngineKey::kRight, Input::EngineKey::kDown})
            Harness().Release(key);
        for (int key : c.keys)
            Harness().Hold(key);
        sounds.Clear();
        Harness().Step(1);
        // With Down held the speed is 0 whatever direction key is also held.
        EXPECT_EQ(wheel.GetSpeed(), c.speed) << c.keys.size();
        // Both wheels play it.
        EXPECT_EQ(sounds.Count("brake", NamedSoundAction::kPlay), c.brake ? 2 : 0) << c.speed;
        // No case accelerates from rest in a way that plays the accelerate sound.
        EXPECT_EQ(sounds.Count("accelerate", NamedSoundAction::kPlay), 0) << c.speed;
    }

    // The brake takes a fifth off the horizontal velocity.
    wheel.SetVelocity({10.0f, 3.0f});
    wheel.Brake();
    // 10 less a fifth gives 8, while the vertical 3 is left alone.
    EXPECT_FLOAT_EQ(VelocityOf(wheel).x, 8.0f);
    EXPECT_FLOAT_EQ(VelocityOf(wheel).y, 3.0f);
}

// The elevator image's top edge lies 19 above its centre.
constexpr float kTopEdge = 19.0f;
constexpr Math::Vector2D kElevatorPlace{1000.0f, 300.0f};
// Far from the car, so once moved there the elevator touches no wheel.
constexpr Math::Vector2D kElevatorAside{-3000.0f, 300.0f};

// Moved there without sweeping the way between.
void Teleport(Kelvane::GameObject& object, const Math::Vector2D& place)
{
    // Both the position and the old position are set so the collision step sees no motion between
    // them.
    object.SetPosition(place);
    object.SetOldPosition(place);
}

// The car put down at rest with both wheels a hair above the elevator's top
// edge, which is a platform edge.
void ParkCarOn(const Kelvane::Sprite& elevator, float topEdge)
{
    // Half a unit of clearance, so the wheels settle onto the edge rather than starting inside it.
    constexpr float kGap = 0.5f;
    const Kelvane::Sprite& left = *FindObjectByName<Kelvane::Sprite>("wheelLeft");
    const Kelvane::Sprite& right = *FindObjectByName<Kelvane::Sprite>("wheelRight");
    // The x shift centres the midpoint of the wheels over the elevator. The y shift puts the left
    // wheel's centre at the elevator's y plus topEdge, the wheel radius and the gap. For example,
    // with the elevator at y 300 and topEdge 19, the target is 319.5 plus the radius.
    const Math::Vector2D shift(elevator.GetPositionX() - 0.5f * (left.GetPositionX() + right.GetPositionX()),
                               elevator.GetPositionY() + topEdge + KelTest::kWheelRadius + kGap - left.GetPositionY());
    // The body and both wheels get the same shift so the car keeps its shape, and all motion is
    // cleared so it arrives at rest.
    for (const char* name : {"body", "wheelLeft", "wheelRight"}) {
        auto& part = *FindObjectByName<Kelvane::Sprite>(name);
        Teleport(part, {part.GetPositionX() + shift.x, part.GetPositionY() + shift.y});
        part.SetVelocity({0.0f, 0.0f});
        part.SetAngularVelocity(0.0f);
    }
}

// True when the wheel's latest collision results include a line segment carrying
// Wheel::kPlatformEdgeId.
bool OnPlatformEdge(const char* wheel)
{
    return FindObjectByName<Kelvane::Sprite>(wheel)->GetCollisionResults().IsCollidedWithSpriteLineSegment(
        Wheel::kPlatformEdgeId);
}

TEST_F(RaceLevelTest, AWheelRidesAnElevatorWhileBothWheelsTouchItsTopEdge)
{
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddElevatorBody(layer, new ElevatorClass(), "elevator", kElevatorPlace);
    });
    auto& elevator = *FindObjectByName<ElevatorClass>("elevator");
    Wheel& wheel = *FindObjectByName<Wheel>("wheelLeft");
    Wheel& other = *FindObjectByName<Wheel>("wheelRight");
    // Reads the name of the wheel's current movement state.
    const auto state = [](const Wheel& w) { return w.GetMovementSM().GetCurrentStateName(); };
    StepToStart();
    Harness().Step(1);
    ASSERT_EQ(state(wheel), "TRACK");

    // "PLATFORM" from the first update that finds both wheels on the edge.
    ParkCarOn(elevator, kTopEdge);
    // While fewer than two wheels touch the edge, the state stays "TRACK".
    for (int update = 0; update < 10 && !(OnPlatformEdge("wheelLeft") && OnPlatformEdge("wheelRight")); ++update) {
        Harness().Step(1);
        ASSERT_EQ(state(wheel), "TRACK");
    }
    ASSERT_TRUE(OnPlatformEdge("wheelLeft") && OnPlatformEdge("wheelRight"));
    // The switch happens on the update after both wheels are found on the edge, and it applies to
    // both wheels.
    Harness().Step(1);
    EXPECT_EQ(state(wheel), "PLATFORM");
    EXPECT_EQ(state(other), "PLATFORM");
    EXPECT_EQ(wheel.GetPlatform(), &elevator);
    EXPECT_EQ(FindObjectByName<Kelvane::Text>("debugText")->GetText(), "ON: ");

    // A bump of ten updates off the elevator keeps the wheel on it.
    Teleport(elevator, kElevatorAside);
    for (int update = 1; update <= 10; ++update) {
        Harness().Step(1);
        ASSERT_EQ(state(wheel), "PLATFORM") << update;
    }
    Teleport(elevator, kElevatorPlace);
    ParkCarOn(elevator, kTopEdge);
    for (int update = 1; update <= 20; ++update) {
        Harness().Step(1);
        ASSERT_EQ(state(wheel), "PLATFORM") << update;
    }

    // On the elevator at full speed, Left pushes no more and the wheel takes
    // the elevator's vertical speed; Down takes its whole velocity.
    Harness().Hold(Input::EngineKey::kLeft);
    Harness().Step(1);
    ASSERT_EQ(state(wheel), "PLATFORM");
    // Calls the platform acceleration directly until the top speed, so the next check starts at
    // full speed.
    while (wheel.GetSpeed() < Wheel::kTopSpeed)
        wheel.PlatformAccelerateLeft();
    elevator.SetVelocity({3.0f, 50.0f});
    wheel.SetVelocity({7.0f, -4.0f});
    // At top speed the wheel's own x velocity of 7 is kept and only the elevator's y of 50 is
    // taken, while the speed stays at the top.
    wheel.PlatformUpdate();
    EXPECT_EQ(VelocityOf(wheel).x, 7.0f);
    EXPECT_EQ(VelocityOf(wheel).y, 50.0f);
    EXPECT_EQ(wheel.GetSpeed(), Wheel::kTopSpeed);
    Harness().Release(Input::EngineKey::kLeft);
    Harness().Hold(Input::EngineKey::kDown);
    Harness().Step(1);
    ASSERT_EQ(state(wheel), "PLATFORM");
    elevator.SetVelocity({3.0f, 50.0f});
    wheel.SetVelocity({7.0f, -4.0f});
    // With Down held, the wheel takes both of the elevator's components, 3 and 50, and its speed
    // drops to 0.
    wheel.PlatformUpdate();
    EXPECT_EQ(VelocityOf(wheel).x, 3.0f);
    EXPECT_EQ(VelocityOf(wheel).y, 50.0f);
    EXPECT_EQ(wheel.GetSpeed(), 0);
    Harness().Release(Input::EngineKey::kDown);

    // A quarter of a second off it: back on the track.
    Teleport(elevator, kElevatorAside);
    int updates = 0;
    // Counts the updates until the wheels leave the platform state, allowing at most 40.
    while (updates < 40 && state(wheel) == "PLATFORM") {
        Harness().Step(1);
        ++updates;
    }
    EXPECT_EQ(state(wheel), "TRACK");
    // Leaving takes between 16 and 18 updates away from the elevator.
    EXPECT_GE(updates, 16);
    EXPECT_LE(updates, 18);
}

TEST_F(RaceLevelTest, AClonedWheelAddsOneAngularMotorAgainstTheWorld)
{
    StartTrack();
    const Physics2D::PhysicsEngine& physics = *Game().GetPhysicsEngine();
    const std::size_t joints = physics.GetJoints().size();
    const Wheel& wheel = *FindObjectByName<Wheel>("wheelRight");
    // The smart pointer keeps the clone alive for the checks below.
    const Core::SmartPointer<Core::Object> copy = wheel.Clone();
    const auto& clone = static_cast<const Wheel&>(*copy);
    // Cloning adds exactly one joint, and it is the last one, the clone's angular motor.
    ASSERT_EQ(physics.GetJoints().size(), joints + 1);
    EXPECT_EQ(physics.GetJoints().back().Get(), reinterpret_cast<const Physics2D::Joint*>(clone.GetAngularMotor()));
    // The clone's state machine is owned by the clone, not by the wheel it was copied from.
    EXPECT_EQ(clone.GetMovementSM().GetOwner(), &clone);
    EXPECT_EQ(wheel.GetAngularMotor(), nullptr);
}

TEST_F(RaceLevelTest, ASpeedUpThrowsASlowCarMovingItsWay)
{
    SoundLog sounds;
    StartTrack([](Kelvane::Layer& layer) {
        // The pad is centred on the car and turned 30 degrees, so its boost direction is tilted.
        KelTest::AddTriggerBox(layer, new SpeedUp(), "speedUpRight1", {0.0f, 0.0f}, 200.0f, 5.0f)
            ->SetRotationAngle(30.0f);
        // Updating this second pad in every case leaves the velocities exactly as the first pad
        // alone sets them.
        KelTest::AddTriggerBox(layer, new SpeedUp(), "speedUpUnset", kOverCar, kOverCarHalfWidth, kOverCarHalfHeight);
    });
    // level1's set-up makes the pad 28 / 25 / rightward.
    auto& pad = *FindObjectByName<SpeedUp>("speedUpRight1");
    EXPECT_EQ(pad.GetBoostSpeed(), 28.0f);
    EXPECT_EQ(pad.GetMaxSpeed(), 25.0f);
    // Lowered from the set-up values so the cases test a boost of 25 and a maximum of 23.
    pad.SetBoostSpeed(25.0f);
    pad.SetMaxSpeed(23.0f);
    Harness().Step(1);
    const char* const parts[] = {"body", "wheelLeft", "wheelRight"};
    const struct
    {
        Math::Vector2D velocity;
        // A boost needs motion its way at no more than the maximum: 23 is boosted but 24 is not,
        // -10 and 0 are not, and (10, -1) is boosted while (10, -5) is not.
        bool boosted;
    } cases[] = {
        {{10.0f, 0.0f}, true}, {{-10.0f, 0.0f}, false}, {{24.0f, 0.0f}, false}, {{10.0f, -5.0f}, false},
        {{10.0f, -1.0f}, true}, {{23.0f, 0.0f}, true},  {{0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y);
        for (const char* part : parts)
            FindObjectByName<Kelvane::Sprite>(part)->SetVelocity(c.velocity);
        sounds.Clear();
        FindObjectByName<SpeedUp>("speedUpUnset")->Update(kDt);
        pad.Update(kDt);
        for (const char* part : parts) {
            const Math::Vector2D velocity = VelocityOf(*FindObjectByName<Kelvane::Sprite>(part));
            // A boost sets 25 along 30 degrees, 25·cos 30 ≈ 21.6506 and 25·sin 30 = 12.5, on all
            // three parts.
            EXPECT_NEAR(velocity.x, c.boosted ? 21.6506f : c.velocity.x, 0.001f) << part;
            EXPECT_NEAR(velocity.y, c.boosted ? 12.5f : c.velocity.y, 0.001f) << part;
        }
        // One boost sound per boost, although three parts are thrown.
        EXPECT_EQ(sounds.Count("boost", NamedSoundAction::kPlay), c.boosted ? 1 : 0);
    }
}

// Of collision type 0 a trigger sees the car's rectangle: here the car lies
// wholly inside it and touches none of its edges.
TEST_F(RaceLevelTest, AZoomTriggerEasesTheCameraBackToTheCarAndItsDistance)
{
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddTriggerBox(layer, new ZoomClass(), "initZoomIn", {0.0f, -40.0f}, 300.0f, 200.0f, 0);
    });
    auto& camera = *FindObjectByName<MainCameraClass>("camera0");
    auto& zoom = *FindObjectByName<ZoomClass>("initZoomIn");
    // The zoom asks for the base distance and no move, while the camera starts far out and fixed
    // elsewhere.
    zoom.SetZoomDistance(MainCameraClass::kBaseDistance);
    zoom.SetMoveTarget(false, 0.0f, 0.0f);
    camera.SetZoom(4000.0f);
    camera.SetFixedPosition({1375.0f, 377.0f});
    // Overlapped until the camera zooms, then the trigger leaves the car.
    for (int update = 0; update < 5 && !camera.IsZooming(); ++update)
        Harness().Step(1);
    ASSERT_TRUE(camera.IsZooming());
    // Moved away so the trigger cannot start the zoom again while it eases.
    zoom.SetPosition({-5000.0f, 0.0f});
    EXPECT_EQ(camera.GetZoomTarget(), MainCameraClass::kBaseDistance);
    // Two seconds plus two updates lets the ease finish.
    Harness().Step(KelTest::UpdatesIn(2.0) + 2);
    EXPECT_FALSE(camera.IsZooming());
    // Layer 2's z-order carries the camera distance.
    EXPECT_NEAR(Race().GetLayer(2)->GetZOrder(), MainCameraClass::kBaseDistance, 0.01f);
    const Kelvane::Sprite& body = *FindObjectByName<Kelvane::Sprite>("body");
    // The camera moves before the physics step of its frame: a frame behind
    // the falling car.
    EXPECT_NEAR(camera.GetPositionX(), body.GetPositionX(), 1.0f);
    EXPECT_NEAR(camera.GetPositionY(), body.GetPositionY() + MainCameraClass::kFollowHeight, 1.0f);
}

TEST_F(RaceLevelTest, TheArrowKeysDriveTheCarOnTheGround)
{
    for (const int key : {Input::EngineKey::kRight, Input::EngineKey::kLeft}) {
        StartTrack();
        StepToStart();
        const Kelvane::Sprite& body = *FindObjectByName<Kelvane::Sprite>("body");
        // 32 updates let the car settle before its resting place is read.
        Harness().Step(32);
        const Math::Vector2D rest(body.GetPositionX(), body.GetPositionY());
        Harness().Hold(key);
        // Over 128 updates the body's height stays within 5 of rest, so the car drives along the
        // ground rather than leaving it.
        for (int update = 0; update < 128; ++update) {
            Harness().Step(1);
            ASSERT_NEAR(body.GetPositionY(), rest.y, 5.0f) << update;
        }
        const float travelled = body.GetPositionX() - rest.x;
        // The car must travel at least 100 units in the key's direction.
        EXPECT_GE(key == Input::EngineKey::kRight ? travelled : -travelled, 100.0f) << travelled;

        Harness().Release(key);
        Harness().Hold(Input::EngineKey::kDown);
        // One update with Down held brings both wheels' commanded speed to 0.
        Harness().Step(1);
        EXPECT_EQ(FindObjectByName<Wheel>("wheelLeft")->GetSpeed(), 0);
        EXPECT_EQ(FindObjectByName<Wheel>("wheelRight")->GetSpeed(), 0);
        Harness().Release(Input::EngineKey::kDown);
    }
}

TEST_F(RaceLevelTest, AnElevatorTurnsAtItsLimitsAndStandsStillWhilePaused)
{
    StartTrack([](Kelvane::Layer& layer) {
        // Forces are removed so only the elevator's own velocity moves it.
        KelTest::AddBodyBox(layer, new ElevatorClass(), "elevator", kAside, 50.0f, 10.0f)->RemoveAllForces();
    });
    auto& elevator = *FindObjectByName<ElevatorClass>("elevator");
    // The limit is truncated to a whole number: 299.9 gives 299, and -0.5 gives 0.
    elevator.SetUpperLimit(299.9f);
    EXPECT_EQ(elevator.GetUpperLimit(), 299);
    elevator.SetUpperLimit(-0.5f);
    EXPECT_EQ(elevator.GetUpperLimit(), 0);
    elevator.SetLowerLimit(-500);
    elevator.SetUpperLimit(300.0f);
    elevator.SetSpeed(100.0f);
    elevator.SetHorizontal(false);
    elevator.SetWaitForTrigger(false);
    // The velocity is already set before any update.
    EXPECT_EQ(VelocityOf(elevator).y, 100.0f);
    StepToStart();

    // Position y after the physics step -> velocity y after the update.
    const std::pair<float, float> travel[] = {
        {-500.0f, 100.0f}, {0.0f, 100.0f}, {299.9f, 100.0f}, {300.0f, -100.0f}, {310.0f, -100.0f},
        {0.0f, -100.0f},   {-499.9f, -100.0f}, {-500.0f, 100.0f}, {-510.0f, 100.0f},
    };
    // Inside the limits the direction is kept. At 300 or beyond it turns down, so 299.9 keeps 100
    // while 300 and 310 give -100. At -500 or below it turns up, so -499.9 keeps -100 while -500
    // and -510 give 100.
    for (const auto& [y, vy] : travel) {
        elevator.SetPositionY(y);
        elevator.Update(kDt);
        EXPECT_EQ(VelocityOf(elevator).y, vy) << y;
        EXPECT_EQ(VelocityOf(elevator).x, 0.0f) << y;
    }

    elevator.SetPositionY(0.0f);
    elevator.SetVelocity({0.0f, 100.0f});
    // The y position is read one update after the pause begins, then checked after 20 more.
    Harness().Step(2);
    Harness().Tap(Input::EngineKey::kEscape);
    Harness().Step(1);
    ASSERT_TRUE(Race().IsPaused());
    Harness().Step(1);
    const float y = elevator.GetPositionY();
    Harness().Step(20);
    EXPECT_EQ(elevator.GetPositionY(), y);
    EXPECT_EQ(VelocityOf(elevator).y, 0.0f);
    Harness().Tap(Input::EngineKey::kEscape);
    // Unpausing may take several updates, so up to 200 are allowed.
    for (int update = 0; update < 200 && Race().IsPaused(); ++update)
        Harness().Step(1);
    ASSERT_FALSE(Race().IsPaused());
    EXPECT_NEAR(VelocityOf(elevator).y, 100.0f, 0.01f);
}

TEST_F(RaceLevelTest, AnElevatorTriggerStartsItsElevatorOnceThenTheLimitsGovernIt)
{
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddBodyBox(layer, new ElevatorClass(), "elevator", kAside, 50.0f, 10.0f)->RemoveAllForces();
        KelTest::AddTriggerBox(layer, new ElevatorTriggerClass(), "elevatorTrigger", kOverCar, kOverCarHalfWidth,
                               kOverCarHalfHeight, 0);
    });
    auto& elevator = *FindObjectByName<ElevatorClass>("elevator");
    // Limits of 1990 to 2010 bracket the elevator's y of 2000, so the trigger alone decides
    // whether it moves at first.
    elevator.SetLowerLimit(1990);
    elevator.SetUpperLimit(2010.0f);
    elevator.SetSpeed(100.0f);
    elevator.SetWaitForTrigger(true);
    elevator.SetHorizontal(false);
    elevator.SetTriggered(false);
    EXPECT_EQ(VelocityOf(elevator).y, 0.0f);
    // The car under the trigger starts the elevator within at most 5 updates.
    for (int update = 0; update < 5 && !elevator.IsTriggered(); ++update)
        Harness().Step(1);
    ASSERT_TRUE(elevator.IsTriggered());
    EXPECT_EQ(VelocityOf(elevator).y, 100.0f);

    // The car rests on the trigger while the elevator reaches its upper limit.
    StepToStart();
    elevator.SetPositionY(2010.0f);
    // The upper limit turns it to -100.
    elevator.Update(kDt);
    ASSERT_EQ(VelocityOf(elevator).y, -100.0f);
    // An update of the trigger while the car still touches it does not send the elevator upward
    // again.
    FindObjectByName<ElevatorTriggerClass>("elevatorTrigger")->Update(kDt);
    EXPECT_EQ(VelocityOf(elevator).y, -100.0f);
    EXPECT_FALSE(elevator.IsTowardUpper());
}

TEST_F(RaceLevelTest, APropFreezesWhilePausedAndResumesUnderGravityAlone)
{
    StartTrack([](Kelvane::Layer& layer) {
        KelTest::AddBodyBox(layer, new BallClass(), "ball", kAside, 10.0f, 10.0f);
        // Forces are removed so the ramp only swings by its own angular velocity.
        KelTest::AddBodyBox(layer, new RotatingRampClass(), "ramp", {-3000.0f, 2000.0f}, 50.0f, 5.0f)
            ->RemoveAllForces();
    });
    auto& ball = *FindObjectByName<BallClass>("ball");
    auto& ramp = *FindObjectByName<RotatingRampClass>("ramp");
    // The ramp swings between its bounds.
    const struct
    {
        float angle;
        bool rising;
        float angular;
    } swings[] = {{71.0f, false, -20.0f}, {30.0f, false, -20.0f}, {-0.1f, true, 20.0f},
                  {30.0f, true, 20.0f},   {71.0f, false, -20.0f}, {0.0f, true, 20.0f}};
    // The swings run in order. At 71 the ramp turns to falling at -20, and at 0 or below it turns
    // to rising at 20. At 30 it keeps the direction the previous swing left.
    for (const auto& swing : swings) {
        ramp.SetRotationAngle(swing.angle);
        ramp.Update(kDt);
        float angular = 0.0f;
        ramp.GetAngularVelocity(angular);
        EXPECT_EQ(ramp.IsRising(), swing.rising) << swing.angle;
        EXPECT_EQ(angular, swing.angular) << swing.angle;
    }

    ball.SetVelocity({120.0f, -30.0f});
    ball.SetAngularVelocity(200.0f);
    Harness().Tap(Input::EngineKey::kEscape);
    Harness().Step(1);
    ASSERT_TRUE(Race().IsPaused());
    // During every paused update the ball has no forces and no x motion, and the ramp does not
    // turn.
    for (int update = 0; update < 192; ++update) {
        Harness().Step(1);
        ASSERT_EQ(ForceCount(ball), 0);
        ASSERT_EQ(VelocityOf(ball).x, 0.0f);
        // Starts at 1 so a getter that writes nothing fails the check.
        float rampAngular = 1.0f;
        ramp.GetAngularVelocity(rampAngular);
        ASSERT_EQ(rampAngular, 0.0f);
    }
    Harness().Tap(Input::EngineKey::kEscape);
    // Waits, for at most 200 updates, until the ball is no longer frozen.
    for (int update = 0; update < 200 && ball.IsFrozen(); ++update)
        Harness().Step(1);
    ASSERT_FALSE(ball.IsFrozen());
    // After the pause exactly one force acts on the ball.
    EXPECT_EQ(ForceCount(ball), 1);
    // The ramp paused while rising rises again.
    float rampAngular = 0.0f;
    ramp.GetAngularVelocity(rampAngular);
    EXPECT_NEAR(rampAngular, 20.0f, 0.01f);
}

} // namespace
