/*
 * Checks that each of the ten tracks sets up its speed-up pads, elevators and zoom triggers with
 * the expected values, and sets its fall depth. Pads, Elevators and Zooms build tables of expected
 * values keyed by track and object name. The main test starts each race with objects of exactly
 * those names added at spread-out places, runs one update, and compares what the set-up wrote. A
 * second test starts races with none of these objects, and a race still starts.
 */
#include "framework/Layer.h"
#include "game/common/GameUtilities.h"
#include "game/race/ElevatorClass.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/SpeedUp.h"
#include "game/race/TrackLevels.h"
#include "game/race/ZoomClass.h"
#include "tests/game/race/RaceLevelTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KelTest::RaceLevelTest;

// Expected set-up of a speed-up pad in one track.
struct Pad
{
    int track;
    std::string name;
    float boost;
    float max;
    bool leftward;
};

// Expected set-up of an elevator in one track.
struct Elevator
{
    int track;
    std::string name;
    int lower;
    int upper;
    float speed;
    bool horizontal;
    // Started at once, else waiting for its trigger.
    bool moving;
};

// Expected set-up of a zoom trigger; target is compared only as a whole vector.
struct Zoom
{
    int track;
    std::string name;
    float distance;
    bool move;
    Math::Vector2D target;
};

// Names stem plus first to last inclusive; for example, ("elevator", 1, 3) gives elevator1,
// elevator2 and elevator3, and first greater than last gives none.
std::vector<std::string> Numbered(const std::string& stem, int first, int last)
{
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

std::vector<Pad> Pads()
{
    std::vector<Pad> pads = {
        {1, "speedUpRight1", 28, 25, false}, {3, "speedUpRight", 30, 15, false}, {4, "speedUpLeft1", 20, 20, true},
        {4, "speedUpRight1", 20, 20, false}, {5, "speedUpLeft1", 20, 20, true},  {8, "speedUpRight5", 20, 20, false},
        {8, "speedUpRight", 20, 20, false},  {10, "speedUpLeft1", 25, 23, true}, {10, "speedUpRight1", 22, 20, false},
        {10, "speedUpRight2", 25, 20, false}, {10, "speedUpRight3", 28, 28, false},
        {10, "speedUpRight4", 26, 26, false}, {10, "speedUpRight5", 20, 20, false},
    };
    // Track 7's four leftward pads share one set-up.
    for (const std::string& name : Numbered("speedUpLeft", 1, 4))
        pads.push_back({7, name, 25, 15, true});
    return pads;
}

std::vector<Elevator> Elevators()
{
    std::vector<Elevator> elevators = {
        {2, "elevator", 200, 870, 2.5f, false, true},   {3, "elevator", 6859, 7584, 2.5f, true, true},
        {5, "elevator", 194, 1600, 2.5f, false, false}, {10, "elevator", 650, 900, 1.5f, false, true},
        {10, "elevator2", 650, 900, 1.5f, false, true},
    };
    for (const std::string& name : Numbered("elevator", 1, 3))
        elevators.push_back({8, name, 350, 800, 4, false, true});
    // Track 9 has elevator1 to elevator21, of which 1 to 16 move at 4 and 17 to 21 at 3.
    for (int i = 1; i <= 21; ++i)
        elevators.push_back({9, "elevator" + std::to_string(i), -400, 400, i < 17 ? 4.0f : 3.0f, false, true});
    return elevators;
}

std::vector<Zoom> Zooms()
{
    return {
        {2, "zoomOut", 900, false, {}},        {3, "zoomOut", 1500, false, {}},
        {5, "zoomOut", 1200, false, {}},       {8, "zoomout", 1200, false, {}},
        {8, "zoomout2", 1500, true, {6664, 836}}, {9, "zoomOut", 1200, false, {}},
        {10, "initZoomIn", 724.264f, false, {}}, {10, "zoomOut", 1200, false, {}},
        {10, "zoomOut2", 1200, false, {}},
    };
}

// Of track 1 to 10.
constexpr int kFallDepths[] = {1000, 600, 1000, 1000, 150, 700, 1000, 600, 1000, 1000};

TEST_F(RaceLevelTest, EachTrackSetsUpItsPadsElevatorsZoomTriggersAndFallDepth)
{
    const std::vector<Pad> pads = Pads();
    const std::vector<Elevator> elevators = Elevators();
    const std::vector<Zoom> zooms = Zooms();
    for (int track = 1; track <= 10; ++track) {
        SCOPED_TRACE(testing::Message() << "level" << track);
        // The race index is the track plus one, so index 11 is track 10.
        StartRace(static_cast<unsigned>(track + 1), [&, track](MyLevelFactory& factory, unsigned index) {
            KelTest::BuildRaceContent(factory, index);
            Kelvane::Layer& layer = *factory.GetLayer1();
            float x = 3000.0f;
            // Each object sits 300 further along x than the last, from x 3300 at y 3000, so no two
            // overlap.
            const auto next = [&x] { return Math::Vector2D(x += 300.0f, 3000.0f); };
            for (const Pad& pad : pads) {
                if (pad.track == track)
                    KelTest::AddTriggerBox(layer, new SpeedUp(), pad.name, next(), 10.0f, 10.0f);
            }
            for (const Zoom& zoom : zooms) {
                if (zoom.track == track)
                    KelTest::AddTriggerBox(layer, new ZoomClass(), zoom.name, next(), 10.0f, 10.0f, 0);
            }
            for (const Elevator& elevator : elevators) {
                if (elevator.track == track)
                    KelTest::AddBodyBox(layer, new ElevatorClass(), elevator.name, next(), 10.0f, 10.0f)
                        ->RemoveAllForces();
            }
        });
        // One update lets the track's set-up run over the added objects.
        Harness().Step(1);
        ASSERT_NE(CurrentRaceLevel(), nullptr);
        EXPECT_EQ(Race().GetClassName(), "Level" + std::to_string(track) + "Class");
        EXPECT_EQ(Race().GetFallDepth(), kFallDepths[track - 1]);
        for (const Pad& expected : pads) {
            if (expected.track != track)
                continue;
            const SpeedUp& pad = *FindObjectByName<SpeedUp>(expected.name);
            EXPECT_EQ(pad.GetBoostSpeed(), expected.boost) << expected.name;
            EXPECT_EQ(pad.GetMaxSpeed(), expected.max) << expected.name;
            EXPECT_EQ(pad.IsLeftward(), expected.leftward) << expected.name;
        }
        for (const Zoom& expected : zooms) {
            if (expected.track != track)
                continue;
            const ZoomClass& zoom = *FindObjectByName<ZoomClass>(expected.name);
            EXPECT_EQ(zoom.GetZoomDistance(), expected.distance) << expected.name;
            EXPECT_EQ(zoom.IsMoving(), expected.move) << expected.name;
            EXPECT_EQ(zoom.GetMoveTarget(), expected.target) << expected.name;
        }
        for (const Elevator& expected : elevators) {
            if (expected.track != track)
                continue;
            const ElevatorClass& elevator = *FindObjectByName<ElevatorClass>(expected.name);
            EXPECT_EQ(elevator.GetLowerLimit(), expected.lower) << expected.name;
            EXPECT_EQ(elevator.GetUpperLimit(), expected.upper) << expected.name;
            EXPECT_EQ(elevator.GetSpeed(), expected.speed) << expected.name;
            EXPECT_EQ(elevator.IsHorizontal(), expected.horizontal) << expected.name;
            EXPECT_EQ(elevator.IsWaitingForTrigger(), !expected.moving) << expected.name;
            EXPECT_FALSE(elevator.IsTriggered() && track == 3) << expected.name;
            // Preset to -1 so a getter that writes nothing fails the check.
            Math::Vector2D velocity(-1.0f, -1.0f);
            elevator.GetVelocity(velocity);
            // An elevator waiting for its trigger stands still, while a moving one goes at its
            // speed along its own axis only.
            const float speed = expected.moving ? expected.speed : 0.0f;
            EXPECT_EQ(velocity, expected.horizontal ? Math::Vector2D(speed, 0) : Math::Vector2D(0, speed))
                << expected.name;
        }
    }
}

// Only the race content: every set-up object is missing and skipped.
TEST_F(RaceLevelTest, ATrackWithoutItsObjectsStillStarts)
{
    // Index 11 starts track 10, and index 6 starts track 5, whose fall depth is 150.
    StartRace(11);
    Harness().Step(2);
    ASSERT_NE(CurrentRaceLevel(), nullptr);
    EXPECT_EQ(Race().GetClassName(), std::string("Level10Class"));
    StartRace(6);
    Harness().Step(2);
    EXPECT_EQ(Race().GetFallDepth(), 150);
    // With no elevator object present, track 5 keeps no elevator.
    EXPECT_EQ(static_cast<Level5Class&>(Race()).GetElevator(), nullptr);
}

} // namespace
