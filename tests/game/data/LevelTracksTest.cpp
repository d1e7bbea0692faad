/*
 * Checks that each track, started in the running game, builds the objects, joints and bodies its
 * generated level table describes, and that the tables themselves hold the expected rows. The
 * parameterised Track fixture starts one level index, steps one frame, snapshots the level's
 * objects in creation order into objects_, and each Check method then compares that snapshot, the
 * physics engine and the name lookups against the level's rows. The name-keyed tables below are
 * filtered by level index with OfIndex, so a row only ever applies to its own track. The TrackRows
 * tests read the generated tables directly without starting the game, and the TrackBuild tests
 * start specific tracks to check rebuilding and slider motion.
 */
#include "collision/DynamicObject.h"
#include "framework/Level.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/data/generated/CollisionActors.h"
#include "game/data/generated/ContactFilterTable.h"
#include "game/data/generated/LevelData.h"
#include "math/FiniteValues.h"
#include "physics/Force.h"
#include "physics/JointSlider.h"
#include "physics/PhysicsEngine.h"
#include "tests/game/data/LevelLookup.h"
#include "tests/support/DunehopFixture.h"
#include "tools/leveldump/LevelDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using KelTest::DunehopTest;

// Level indices of "level1" to "level10".
constexpr unsigned kFirstTrack = 2;
// Inclusive, so the parameter range below adds one to it; the ten indices 2 to 11 map to tracks 1
// to 10, the track number being the index minus one.
constexpr unsigned kLastTrack = 11;

// A name the race code looks up, with the kind of object it asks for and,
// where it asks for a game class, the class the row must construct.
struct Lookup
{
    // Matched exactly against the row's name, so case matters: "trackClear" and "trackclear" would
    // be different lookups.
    const char* name;
    // Decides both which rows FirstRow accepts and which engine class FindOfKind searches for.
    ObjectKind kind;
    // Empty where only the kind is checked; then any row class of that kind passes.
    std::optional<ObjectClass> cls;
};

// Every name here must resolve on all ten tracks. "trackClear" is listed twice, once as a sprite
// and once as a sound; the kind in each entry keeps the two lookups apart, both in FirstRow and in
// FindOfKind.
constexpr Lookup kEveryTrack[] = {
    {"body", ObjectKind::Sprite, ObjectClass::Sprite},
    {"wheelLeft", ObjectKind::Sprite, ObjectClass::Wheel},
    {"wheelRight", ObjectKind::Sprite, ObjectClass::Wheel},
    {"ghost", ObjectKind::Sprite, ObjectClass::Sprite},
    {"background", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"tileBG", ObjectKind::Sprite, ObjectClass::Sprite},
    {"three", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"two", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"one", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"timingText", ObjectKind::Text, {}},
    {"levelNumberText", ObjectKind::Text, {}},
    {"goldTimingText", ObjectKind::Text, {}},
    {"silverTimingText", ObjectKind::Text, {}},
    {"bronzeTimingText", ObjectKind::Text, {}},
    {"bestTimingText", ObjectKind::Text, {}},
    {"collectedCheckPointText", ObjectKind::Text, {}},
    {"totalCheckPointText", ObjectKind::Text, {}},
    {"debugText", ObjectKind::Text, {}},
    {"paused", ObjectKind::Text, ObjectClass::MountedText},
    {"restarting", ObjectKind::Text, ObjectClass::MountedText},
    {"pauseText", ObjectKind::Text, ObjectClass::MountedText},
    {"confirm", ObjectKind::Text, ObjectClass::MountedText},
    {"trackCleared", ObjectKind::Text, ObjectClass::MountedText},
    {"newBestTiming", ObjectKind::Text, ObjectClass::MountedText},
    {"trackClearTiming", ObjectKind::Text, ObjectClass::MountedText},
    {"trackFailText", ObjectKind::Text, ObjectClass::MountedText},
    {"cpText", ObjectKind::Text, ObjectClass::MountedText},
    {"slowText", ObjectKind::Text, ObjectClass::MountedText},
    {"trackClear", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"goldMedal", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"silverMedal", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"bronzeMedal", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"selector", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"nextlevel", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"retry", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"mainMenu", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"trackfail", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"resume", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"restart", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"quit", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"yes", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"no", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"cancel", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"options", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"fullscreen", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"audio", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"cross1", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"cross2", ObjectKind::Sprite, ObjectClass::MountedSprite},
    {"checkPointSound", ObjectKind::Sound, {}},
    {"boost", ObjectKind::Sound, {}},
    {"trackClear", ObjectKind::Sound, {}},
    {"trackFail", ObjectKind::Sound, {}},
    {"accelerate", ObjectKind::Sound, {}},
    {"brake", ObjectKind::Sound, {}},
    {"selection", ObjectKind::Sound, {}},
    {"enter", ObjectKind::Sound, {}},
};

// Of a track, by its level index.
template <typename T>
struct OfTrack
{
    // A level index, not a track number: index 7 is track 6.
    unsigned index;
    T value;
};

// What each track's own start looks up.
constexpr OfTrack<Lookup> kSetUps[] = {
    {2, {"speedUpRight1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {3, {"elevator", ObjectKind::Sprite, ObjectClass::Elevator}},
    {3, {"zoomOut", ObjectKind::Sprite, ObjectClass::Zoom}},
    {4, {"elevator", ObjectKind::Sprite, ObjectClass::Elevator}},
    {4, {"speedUpRight", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {4, {"zoomOut", ObjectKind::Sprite, ObjectClass::Zoom}},
    {5, {"speedUpLeft1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {5, {"speedUpRight1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {6, {"elevator", ObjectKind::Sprite, ObjectClass::Elevator}},
    {6, {"zoomOut", ObjectKind::Sprite, ObjectClass::Zoom}},
    {6, {"speedUpLeft1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {7, {"sprite1", ObjectKind::Sprite, ObjectClass::RotatingPlatform}},
    {7, {"sprite2", ObjectKind::Sprite, ObjectClass::RotatingPlatform}},
    {7, {"sprite5", ObjectKind::Sprite, ObjectClass::RotatingPlatform}},
    {7, {"sprite7", ObjectKind::Sprite, ObjectClass::RotatingPlatform}},
    {7, {"sprite9", ObjectKind::Sprite, ObjectClass::RotatingPlatform}},
    {7, {"sprite10", ObjectKind::Sprite, ObjectClass::RotatingPlatform}},
    {8, {"speedUpLeft1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {8, {"speedUpLeft2", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {8, {"speedUpLeft3", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {8, {"speedUpLeft4", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {9, {"zoomout", ObjectKind::Sprite, ObjectClass::Zoom}},
    {9, {"zoomout2", ObjectKind::Sprite, ObjectClass::Zoom}},
    {9, {"speedUpRight5", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {9, {"speedUpRight", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {9, {"elevator1", ObjectKind::Sprite, ObjectClass::Elevator}},
    {9, {"elevator2", ObjectKind::Sprite, ObjectClass::Elevator}},
    {9, {"elevator3", ObjectKind::Sprite, ObjectClass::Elevator}},
    {10, {"zoomOut", ObjectKind::Sprite, ObjectClass::Zoom}},
    {11, {"initZoomIn", ObjectKind::Sprite, ObjectClass::Zoom}},
    {11, {"zoomOut", ObjectKind::Sprite, ObjectClass::Zoom}},
    {11, {"zoomOut2", ObjectKind::Sprite, ObjectClass::Zoom}},
    {11, {"speedUpLeft1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {11, {"speedUpRight1", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {11, {"speedUpRight2", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {11, {"speedUpRight3", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {11, {"speedUpRight4", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {11, {"speedUpRight5", ObjectKind::Sprite, ObjectClass::SpeedUp}},
    {11, {"elevator", ObjectKind::Sprite, ObjectClass::Elevator}},
    {11, {"elevator2", ObjectKind::Sprite, ObjectClass::Elevator}},
};

// The first row of that name and kind, as a lookup by name and class finds it.
const ObjectDef* FirstRow(const LevelDef& level, const std::string& name, ObjectKind kind)
{
    // Rows are walked in table order, which CheckRowsBuilt requires to be creation order, so the
    // first hit is the object created first under that name and kind.
    for (const ObjectDef& row : level.objects) {
        if (row.name == name && KindOf(row.cls) == kind)
            return &row;
    }
    // Callers outside the Track checks dereference this result directly, so those names must be
    // present in the table.
    return nullptr;
}

// Finds the built object the way the race would for that kind of lookup.
Kelvane::GameObject* FindOfKind(const std::string& name, ObjectKind kind)
{
    // The switch has no default; Sprite, and any value not listed, falls through to the sprite
    // search after it.
    switch (kind) {
    case ObjectKind::Text:
        return FindInLevel<Kelvane::Text>(name);
    case ObjectKind::Sound:
        return FindInLevel<Kelvane::Sound>(name);
    case ObjectKind::Sprite:
        break;
    }
    return FindInLevel<Kelvane::Sprite>(name);
}

// What a built object holds, as two numbers.
enum class Field
{
    // The object's position vector as given by GetPosition.
    Position,
    // Degrees in x, y always 0.
    Rotation,
    // Horizontal and vertical scale.
    Scale,
    // The object's centre as given by GetCenter.
    Centre,
    // Z order in x, y always 0.
    ZOrder,
    // Opacity, and 1 when visible.
    Look,
    // Collision type and thickness.
    Collision,
    // 1 when updated on idle.
    Idle,
    // Mass and inertia.
    Mass,
    // The body's integrator kind in x; CheckBodies treats 0 as Euler and any other kind as
    // Runge-Kutta.
    Solver,
    // The sprite's collision actor index in x.
    ActorIndex,
    // Its place in creation order, counted from 1.
    Created,
};

// One exact value of one built object of one track, compared by CheckSpotValues.
struct Spot
{
    // The level index the spot applies to; spots of other indices are skipped.
    unsigned index;
    // The name Nth looks for; several objects may share it.
    const char* name;
    // Of the objects of that name, counted from 1 in creation order.
    int nth;
    // Which value is read, and so which of x and y carry meaning.
    Field field;
    // Fields with one value put it here and expect y to be 0.
    float x;
    // 0 for fields with a single value.
    float y;
};

// Values that look like noise and are exact.
// clang-format off
constexpr Spot kSpots[] = {
    {2, "goldTimingText", 1, Field::Position, 285.0f, 218.6f},
    {2, "line1", 1, Field::Rotation, 0.001f, 0.0f},
    {2, "loop2", 1, Field::Collision, 1.0f, 10.0f},
    {2, "loop2", 1, Field::Idle, 0.0f, 0.0f},
    {2, "loop1", 1, Field::Collision, 1.0f, 4.0f},
    {2, "loop1", 1, Field::Idle, 0.0f, 0.0f},
    {2, "sprite0", 2, Field::Position, 5345.0f, 631.0f},
    {2, "selection", 1, Field::Position, 0.0f, 1136.0f},
    {2, "enter", 1, Field::Position, 0.0f, 1136.0f},
    {3, "paused", 1, Field::Position, -112.0f, -50.0f},
    {3, "sprite0", 1, Field::Centre, -273.0f, 0.0f},
    {3, "sprite0", 1, Field::Rotation, 15.888f, 0.0f},
    {3, "sprite0", 1, Field::Scale, 1.402f, 1.0f},
    {3, "loop1", 1, Field::Collision, 1.0f, 4.0f},
    {3, "loop1", 1, Field::Idle, 1.0f, 0.0f},
    {3, "loop2", 1, Field::Collision, 1.0f, 4.0f},
    {3, "loop2", 1, Field::Idle, 0.0f, 0.0f},
    {4, "debugText", 1, Field::Position, -372.0f, -249.0f},
    {4, "block5", 1, Field::Position, 1151.0f, -219.0f},
    {4, "wheelLeft", 1, Field::Collision, 1.0f, 10.0f},
    {4, "wheelLeft", 1, Field::Idle, 1.0f, 0.0f},
    {4, "wheelRight", 1, Field::Solver, 2.0f, 0.0f},
    {4, "bigball", 1, Field::Mass, 30.0f, 300.0f},
    {4, "bigball", 1, Field::Solver, 2.0f, 0.0f},
    {5, "floor", 1, Field::Rotation, -0.003f, 0.0f},
    {5, "floor", 1, Field::Scale, 4.986f, 1.0f},
    {5, "floor", 1, Field::Centre, -471.0f, 0.0f},
    {5, "speedUpLeft1", 1, Field::Rotation, -212.735f, 0.0f},
    {5, "debugText", 1, Field::Position, -373.0f, -255.0f},
    {5, "totalCheckPointText", 1, Field::Position, -225.0f, 244.0f},
    {5, "collectedCheckPointText", 1, Field::Position, -258.0f, 244.0f},
    {5, "slashCheckPointText", 1, Field::Position, -360.0f, 245.0f},
    {6, "body", 1, Field::Position, -35.0f, 0.0f},
    {6, "wheelLeft", 1, Field::Position, -105.0f, 0.0f},
    {6, "wheelRight", 1, Field::Position, 35.0f, 0.0f},
    {6, "sprite12", 1, Field::Mass, 1.0f, 0.0f},
    {6, "checkPoint", 2, Field::Created, 75.0f, 0.0f},
    {6, "checkPoint", 2, Field::Mass, 1.0f, 0.0f},
    {6, "silverMedal", 1, Field::Position, 0.0f, 705.0f},
    {6, "enter", 1, Field::Created, 33.0f, 0.0f},
    {6, "selection", 1, Field::Created, 34.0f, 0.0f},
    {6, "enter", 1, Field::Position, -95.0f, 1197.0f},
    {6, "selection", 1, Field::Position, -95.0f, 1197.0f},
    {7, "background", 1, Field::Position, 1.0f, 0.0f},
    {7, "paused", 1, Field::Position, -111.0f, -50.0f},
    {7, "restarting", 1, Field::Position, -179.0f, -50.0f},
    {7, "silverMedal", 1, Field::Position, 0.0f, 704.0f},
    {7, "selection", 1, Field::Position, 0.0f, 917.0f},
    {7, "enter", 1, Field::Position, 0.0f, 917.0f},
    {7, "selection", 1, Field::Created, 33.0f, 0.0f},
    {7, "sprite7", 1, Field::ActorIndex, 78.0f, 0.0f},
    {7, "tileBG", 1, Field::Centre, -266.0f, -301.0f},
    {8, "body", 1, Field::ZOrder, 0.124f, 0.0f},
    {8, "wheelLeft", 1, Field::ZOrder, 0.125f, 0.0f},
    {8, "wheelRight", 1, Field::ZOrder, 0.125f, 0.0f},
    {8, "sprite10", 1, Field::Rotation, -44.972f, 0.0f},
    {8, "checkPoint", 15, Field::Created, 67.0f, 0.0f},
    {8, "checkPoint", 15, Field::Mass, 1.0f, 0.0f},
    {8, "checkPoint", 28, Field::Created, 83.0f, 0.0f},
    {8, "speedUpLeft1", 1, Field::Rotation, -230.0f, 0.0f},
    {8, "speedUpLeft2", 1, Field::Rotation, -230.0f, 0.0f},
    {8, "speedUpLeft3", 1, Field::Rotation, -230.0f, 0.0f},
    {8, "speedUpLeft4", 1, Field::Rotation, -230.0f, 0.0f},
    {8, "endFlag", 1, Field::Position, -3325.0f, 459.0f},
    {8, "sprite1", 1, Field::Position, -9.0f, -7.0f},
    {8, "sprite1", 2, Field::Position, -922.0f, 71.0f},
    {8, "sprite1", 3, Field::Position, -1826.0f, 193.0f},
    {8, "sprite1", 4, Field::Position, -2740.0f, 281.0f},
    {8, "sprite1", 1, Field::Created, 37.0f, 0.0f},
    {8, "sprite1", 4, Field::Created, 40.0f, 0.0f},
    {8, "sprite1", 4, Field::Rotation, -25.928f, 0.0f},
    {8, "sprite1", 4, Field::Scale, -1.0f, 1.0f},
    {8, "sprite1", 4, Field::Centre, -1.0f, 0.0f},
    {8, "sprite1", 5, Field::Centre, -1.0f, 1.0f},
    {9, "goldTimingText", 1, Field::Position, 285.0f, 218.6f},
    {9, "paused", 1, Field::Position, -112.0f, -51.0f},
    {9, "ramp", 1, Field::Position, 6396.0f, 287.0f},
    {9, "ramp", 1, Field::Rotation, 45.0f, 0.0f},
    {9, "ramp", 1, Field::ActorIndex, 80.0f, 0.0f},
    {9, "elevator3", 1, Field::Position, 5273.0f, 1055.0f},
    {9, "elevator3", 1, Field::Rotation, 90.0f, 0.0f},
    {9, "speedUpRight5", 1, Field::Rotation, 35.903f, 0.0f},
    {9, "sprite5", 4, Field::Created, 44.0f, 0.0f},
    {9, "sprite5", 4, Field::Scale, 0.491f, 0.397f},
    {9, "tileBG", 1, Field::Position, 2701.0f, 255.0f},
    {9, "zoomout", 1, Field::Look, 1.0f, 0.0f},
    {9, "zoomout", 1, Field::Collision, 0.0f, 4.0f},
    {10, "elevator", 1, Field::Created, 36.0f, 0.0f},
    {10, "elevator", 2, Field::Created, 37.0f, 0.0f},
    {10, "elevator", 1, Field::Look, 1.0f, 0.0f},
    {10, "elevator", 2, Field::Look, 1.0f, 0.0f},
    {10, "elevator", 3, Field::Look, 1.0f, 1.0f},
    {10, "checkPoint", 1, Field::Position, 4379.0f, 332.0f},
    {10, "endPoint", 1, Field::Position, 6843.0f, -160.0f},
    {10, "paused", 1, Field::Position, -113.0f, -50.0f},
    {11, "speedUpRight4", 1, Field::Position, 2007.0f, 209.0f},
    {11, "speedUpRight4", 1, Field::Rotation, 94.37f, 0.0f},
    {11, "ball", 1, Field::Mass, 3.0f, 15.0f},
    {11, "ball", 1, Field::Collision, 1.0f, 4.0f},
    {11, "ball", 1, Field::Idle, 0.0f, 0.0f},
    {11, "curve", 1, Field::Position, 1861.0f, 121.0f},
    {11, "curve", 1, Field::Rotation, 90.0f, 0.0f},
    {11, "curve", 1, Field::Scale, 0.85f, 0.856f},
    {11, "curve", 1, Field::Collision, 0.0f, 4.0f},
    {11, "curve", 1, Field::ActorIndex, 86.0f, 0.0f},
    {11, "initZoomIn", 1, Field::Look, 1.0f, 0.0f},
    {11, "zoomOut", 1, Field::Look, 0.0f, 1.0f},
    {11, "zoomOut2", 2, Field::Created, 42.0f, 0.0f},
    {11, "background1", 1, Field::ZOrder, 0.01f, 0.0f},
    {11, "background2", 1, Field::ZOrder, 0.01f, 0.0f},
    {11, "background1", 1, Field::ActorIndex, 83.0f, 0.0f},
    {11, "background2", 1, Field::ActorIndex, 82.0f, 0.0f},
    {11, "endPoint", 1, Field::Position, 300.0f, -277.0f},
    {11, "endPoint", 1, Field::ZOrder, 0.09f, 0.0f},
    {11, "restarting", 1, Field::Position, -177.0f, -51.0f},
};
// clang-format on

// The bodies that carry gravity besides the car's.
constexpr OfTrack<const char*> kFalling[] = {
    {4, "block1"}, {4, "block2"}, {4, "block3"}, {4, "block4"}, {4, "block5"}, {4, "block6"},
    {4, "block7"}, {4, "bigball"}, {6, "sprite4"}, {6, "sprite9"}, {11, "ball"},
};

// Track 6's rotating platforms and their rows' turning rates, degrees per
// second.
constexpr OfTrack<std::pair<const char*, float>> kPlatformRates[] = {
    {7, {"sprite1", 10.0f}},  {7, {"sprite2", 10.0f}},   {7, {"sprite5", -20.0f}},
    {7, {"sprite7", -10.0f}}, {7, {"sprite10", -10.0f}}, {7, {"sprite9", 10.0f}},
};

// The values a table gives the track of that index.
template <typename T, std::size_t N>
std::vector<T> OfIndex(const OfTrack<T> (&table)[N], unsigned index)
{
    // Collects the table's values for one level index, keeping table order; an index with no
    // entries gives an empty vector.
    std::vector<T> values;
    for (const OfTrack<T>& entry : table) {
        if (entry.index == index)
            values.push_back(entry.value);
    }
    // Returned by value, so callers can filter and append without touching the constexpr table.
    return values;
}

// Shared base for the parameterised Track checks and the tests that start a chosen level
// themselves.
class TrackBuild : public DunehopTest
{
protected:
    // Turns an object's physics id into the engine's rigid body; the callers treat a null result
    // as an object without a body.
    Physics2D::RigidBody* BodyOf(const Kelvane::GameObject& object) const
    {
        // The cast matches the engine's signed id type; the id is read from the object as built,
        // so it is only meaningful for the current level.
        return Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(object.GetPhysicsId()));
    }
};

// Parameterised by level index; each instance starts its own track and refills objects_ in Build.
class Track : public TrackBuild, public ::testing::WithParamInterface<unsigned>
{
protected:
    // The track built simulating, looked at before its first layer pass.
    void Build()
    {
        // Starts the level of this test's index, so every check that follows looks at that track.
        StartAtLevel(GetParam());
        // One step so the level's objects and bodies exist before anything is read.
        Harness().Step(1);
        // Snapshot in creation order; Nth, CheckJoints and the Created field all count positions
        // in this vector from 1.
        objects_ = LevelObjects(*Game().GetCurrentLevel());
    }

    // The generated table for this test's level index; its objects and joints are compared with
    // the built level.
    const LevelDef& Rows() const { return *kLevels[GetParam()]; }

    // The nth object of that name, counted from 1 in creation order.
    Kelvane::GameObject* Nth(const std::string& name, int nth = 1) const
    {
        // Each name match decrements nth and the object is returned when it hits zero. Example:
        // nth 3 skips the first two matches and returns the third; an nth below 1 never reaches
        // zero, so it returns null.
        for (Kelvane::GameObject* object : objects_) {
            if (object->GetName() == name && --nth == 0)
                return object;
        }
        // Fewer objects of that name than nth, or none at all.
        return nullptr;
    }

    // Every name the race looks up, with the class it asks for.
    void CheckLookups() const
    {
        // Starts with the names every track shares, then appends this track's own start lookups
        // from kSetUps.
        std::vector<Lookup> lookups(std::begin(kEveryTrack), std::end(kEveryTrack));
        for (const Lookup& setUp : OfIndex(kSetUps, GetParam()))
            lookups.push_back(setUp);
        // For each lookup the table must hold a row of that name and kind, the row must have the
        // required class if one is given, and the running level must find an object of the
        // matching engine class.
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.name);
            const ObjectDef* row = FirstRow(Rows(), lookup.name, lookup.kind);
            // A failed assertion here ends only this helper; the remaining checks in the calling
            // test still run.
            ASSERT_NE(row, nullptr);
            if (lookup.cls) {
                EXPECT_EQ(row->cls, *lookup.cls);
            }
            EXPECT_NE(FindOfKind(lookup.name, lookup.kind), nullptr);
        }
        // Both names resolve, to different objects: the sprite and the sound of that name are not
        // confused by the lookup.
        EXPECT_NE(static_cast<Kelvane::GameObject*>(FindInLevel<Kelvane::Sound>("trackClear")),
                  static_cast<Kelvane::GameObject*>(FindInLevel<Kelvane::Sprite>("trackClear")));
        // Names differ in case between sprite and sound; each one must exist only under its own
        // kind.
        EXPECT_EQ(FindInLevel<Kelvane::Sprite>("trackFail"), nullptr);
        EXPECT_EQ(FindInLevel<Kelvane::Sound>("trackfail"), nullptr);
    }

    // Each joint joins the bodies its row names, the car's nails the body first.
    void CheckJoints() const
    {
        // Joints are compared by position: the engine's joint list order must match the row order
        // of the table.
        const auto& joints = Game().GetPhysicsEngine()->GetJoints();
        // A count mismatch stops here, before indexing either list.
        ASSERT_EQ(joints.size(), Rows().joints.size());
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const JointDef& row = Rows().joints[i];
            // Joint rows name objects by 1-based creation position; at throws if the position is
            // past the end of the snapshot.
            EXPECT_EQ(joints[i]->GetBody1(), BodyOf(*objects_.at(row.first - 1))) << i;
            // A second position of 0 means the joint is attached to the engine's static body
            // rather than to another object.
            EXPECT_EQ(joints[i]->GetBody2(), row.second == 0 ? Physics2D::PhysicsEngine::GetStaticBody()
                                                             : BodyOf(*objects_.at(row.second - 1)))
                << i;
            // Every joint between two objects must have "body" as its first object.
            if (row.second != 0) {
                EXPECT_EQ(objects_[row.first - 1]->GetName(), "body") << i;
            }
            // The joint's class must agree with the row: a slider row must build a JointSlider,
            // and any other row must not.
            EXPECT_EQ(dynamic_cast<const Physics2D::JointSlider*>(joints[i].Get()) != nullptr, row.kind == JointKind::Slider);
        }
    }

    // Values that look like noise and are exact.
    void CheckSpotValues() const
    {
        // Walks the whole kSpots table and keeps only the spots of this test's level index.
        for (const Spot& spot : kSpots) {
            if (spot.index != GetParam())
                continue;
            // Trace label such as "loop2 #1 field 6", where the field is the enumerator's numeric
            // value in declaration order.
            SCOPED_TRACE(std::string(spot.name) + " #" + std::to_string(spot.nth) + " field " +
                         std::to_string(static_cast<int>(spot.field)));
            // Missing objects stop the helper, so spots after the first missing one in table order
            // are not checked.
            Kelvane::GameObject* object = Nth(spot.name, spot.nth);
            ASSERT_NE(object, nullptr);
            // Collision object and body are fetched up front; each field asserts only on the one
            // it reads.
            const Collision2D::DynamicObject* collision = object->GetCollisionObject();
            const Physics2D::RigidBody* body = BodyOf(*object);
            Math::Vector2D value;
            // Each case packs its value into a two-component vector so one comparison serves every
            // field.
            switch (spot.field) {
            case Field::Position:
                value = object->GetPosition();
                break;
            case Field::Rotation:
                value = {object->GetRotationAngle(), 0.0f};
                break;
            case Field::Scale:
                value = {object->GetScaleX(), object->GetScaleY()};
                break;
            case Field::Centre:
                value = object->GetCenter();
                break;
            case Field::ZOrder:
                value = {object->GetZOrder(), 0.0f};
                break;
            case Field::Look:
                // Visible maps to 1 and hidden to 0, so {1, 0} means opaque but hidden.
                value = {object->GetOpacity(), object->GetVisible() ? 1.0f : 0.0f};
                break;
            case Field::Collision:
                ASSERT_NE(collision, nullptr);
                // The collision type enum is cast to float so it can sit in the vector's x.
                value = {static_cast<float>(collision->GetCollisionType()), collision->GetCollisionThickness()};
                break;
            case Field::Idle:
                ASSERT_NE(collision, nullptr);
                // Update-on-idle packed as 1 or 0.
                value = {collision->GetUpdateOnIdle() ? 1.0f : 0.0f, 0.0f};
                break;
            case Field::Mass:
                ASSERT_NE(body, nullptr);
                // Read from the physics body's mass properties, so it reflects what the body holds
                // after building.
                value = {body->GetMassProperties().GetMass(), body->GetMassProperties().GetInertia()};
                break;
            case Field::Solver:
                ASSERT_NE(body, nullptr);
                // Integrator kind as a float; 2 is what the track 3 spots expect for the wheel and
                // the ball.
                value = {static_cast<float>(body->GetIntegratorKind()), 0.0f};
                break;
            case Field::ActorIndex:
                // Only sprites carry an actor index; the static_cast below relies on this check
                // passing.
                ASSERT_NE(dynamic_cast<const Kelvane::Sprite*>(object), nullptr);
                value = {static_cast<float>(static_cast<const Kelvane::Sprite*>(object)->GetCollisionActorIndex()),
                         0.0f};
                break;
            case Field::Created:
                // Position in the snapshot counted from 1. Example: the fourth object created
                // yields 4; an object not in the snapshot would give size plus 1.
                value = {static_cast<float>(std::ranges::find(objects_, object) - objects_.begin() + 1), 0.0f};
                break;
            }
            // A body keeps its angle in float radians: the degrees come back
            // within a few units in the last place.
            if (spot.field == Field::Rotation && body) {
                // EXPECT_FLOAT_EQ allows a difference of up to four units in the last place,
                // instead of requiring bit equality.
                EXPECT_FLOAT_EQ(value.x, spot.x);
            } else {
                // Every other field, and rotations of objects without a body, must equal the spot
                // exactly in both components.
                EXPECT_EQ(value, Math::Vector2D(spot.x, spot.y));
            }
        }
    }

    // A sprite has a collision object unless its row has none, and its image's
    // actor index either way; each body carries its row's forces, gravity
    // before drag.
    void CheckRowsBuilt() const
    {
        // Rows and objects are paired by index, so the build must create exactly one object per
        // row, in row order.
        ASSERT_EQ(objects_.size(), Rows().objects.size());
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const ObjectDef& row = Rows().objects[i];
            SCOPED_TRACE(row.name);
            const bool sprite = KindOf(row.cls) == ObjectKind::Sprite;
            // Only sprites can have a collision object; a text or sound row must build without one
            // whatever its collision value.
            EXPECT_EQ(objects_[i]->GetCollisionObject() != nullptr,
                      sprite && row.collision != CollisionType::None);
            if (sprite) {
                // The sprite's actor index must match the slot that SlotOfImage gives for the
                // row's image, whether or not it collides.
                EXPECT_EQ(static_cast<const Kelvane::Sprite*>(objects_[i])->GetCollisionActorIndex(),
                          SlotOfImage(row.resource));
            }
            Physics2D::RigidBody* body = BodyOf(*objects_[i]);
            // Whether the object has a body must match the row's physical flag exactly.
            ASSERT_EQ(body != nullptr, row.physical);
            if (!body)
                continue;
            std::vector<std::int32_t> kinds;
            // Empty force slots are skipped; the kinds are collected in slot order.
            for (const auto& force : body->GetForces().GetSlots()) {
                if (force)
                    kinds.push_back(force->GetKind());
            }
            // Builds the expected order: gravity first when the row has it, then drag. Example: a
            // row with both flags expects {gravity, drag}; a row with drag only expects {drag}.
            std::vector<std::int32_t> expected;
            if (row.gravity)
                expected.push_back(Physics2D::Force::kGravity);
            if (row.drag)
                expected.push_back(Physics2D::Force::kDrag);
            // Comparing whole vectors also catches duplicated forces or a wrong order, not only
            // missing ones.
            EXPECT_EQ(kinds, expected);
        }
    }

    // Only track 3's wheels and ball integrate with Runge-Kutta, every other
    // body with Euler; only the car and the bodies of kFalling carry gravity;
    // the rotating platforms are immovable and turn at their rows' rate, and
    // so are the curves, ramps and elevators without turning.
    void CheckBodies() const
    {
        // A multiset of "name:kind" strings, so two bodies of the same name and kind are counted
        // separately.
        std::multiset<std::string> rungeKutta;
        // This track's extra falling bodies, possibly empty.
        const std::vector<const char*> falling = OfIndex(kFalling, GetParam());
        // This track's platforms and their rates; only index 7 has any.
        const std::vector<std::pair<const char*, float>> platforms = OfIndex(kPlatformRates, GetParam());
        int bodies = 0;
        for (const Kelvane::GameObject* object : objects_) {
            Physics2D::RigidBody* body = BodyOf(*object);
            if (!body)
                continue;
            ++bodies;
            const std::string& name = object->GetName();
            SCOPED_TRACE(name);
            // Any non-zero integrator kind is recorded for the comparison after the loop.
            if (body->GetIntegratorKind() != 0)
                rungeKutta.insert(name + ":" + std::to_string(body->GetIntegratorKind()));
            int gravity = 0;
            // Counts the gravity forces on the body, so a doubled gravity force fails as well as a
            // missing one.
            for (const auto& force : body->GetForces().GetSlots())
                gravity += force && force->GetKind() == Physics2D::Force::kGravity;
            // The three car parts fall on every track; other names only when kFalling lists them
            // for this index.
            const bool falls = name == "body" || name == "wheelLeft" || name == "wheelRight" ||
                               std::ranges::find(falling, name) != falling.end();
            EXPECT_EQ(gravity, falls ? 1 : 0);
            // Projects each pair onto its name so the lookup matches by name alone.
            const auto platform = std::ranges::find(platforms, name, &std::pair<const char*, float>::first);
            if (platform != platforms.end()) {
                // Zero mass keeps the platform immovable while its angular velocity still turns
                // it.
                EXPECT_EQ(body->GetMassProperties().GetMass(), 0.0f);
                EXPECT_FLOAT_EQ(body->GetAngularVelocity(), platform->second);
            }
            const auto* sprite = dynamic_cast<const Kelvane::Sprite*>(object);
            // Objects that are not sprites have no image and fall back to the empty string.
            const std::string image = sprite ? sprite->GetCurrentAnimationName() : "";
            // Matches by image for curves, and by name for ramps and elevators, so every name
            // starting with "elevator" is covered.
            if (image == "CURVE_IN" || name == "ramp" || name.starts_with("elevator")) {
                EXPECT_EQ(body->GetMassProperties().GetMass(), 0.0f);
                EXPECT_EQ(body->GetMassProperties().GetInertia(), 0.0f);
            }
        }
        // Index 4 is track 3; every other index must have no Runge-Kutta bodies at all.
        const std::multiset<std::string> expected =
            GetParam() == 4 ? std::multiset<std::string>{"wheelRight:2", "wheelLeft:2", "bigball:2"}
                            : std::multiset<std::string>{};
        EXPECT_EQ(rungeKutta, expected);
        // The number of bodies found through the snapshot must equal the level-wide count, so no
        // body exists outside the level's objects.
        EXPECT_EQ(bodies, CountLevel(*Game().GetCurrentLevel()).bodies);
    }

    // Filled by Build; empty until then, and every check depends on it.
    std::vector<Kelvane::GameObject*> objects_;
};

// One build for all the checks: building the game costs far more than
// looking at it.
TEST_P(Track, BuildsWhatTheRaceLooksUpWithTheValuesOfItsRows)
{
    // Must come first: every check reads objects_ and the running level it sets up.
    Build();
    CheckLookups();
    CheckJoints();
    CheckSpotValues();
    CheckRowsBuilt();
    CheckBodies();
}

TEST_P(Track, StepsThreeHundredFramesWithoutInputAndStaysFinite)
{
    // Starts from the same one-step build as the checks above.
    Build();
    // A fixed frame of 1000/60 ms, so 300 steps simulate five seconds.
    Game().SetFixedFrameTime(1000.0 / 60.0);
    Harness().Step(300);
    int bodies = 0;
    // Slots freed in the engine's list are skipped.
    for (const auto& body : Game().GetPhysicsEngine()->GetRigidBodies()) {
        if (!body)
            continue;
        ++bodies;
        // Any NaN or infinity in any body's state fails, whether in position, velocity,
        // orientation or angular velocity.
        EXPECT_TRUE(Math::IsFinite(body->GetPosition()));
        EXPECT_TRUE(Math::IsFinite(body->GetVelocity()));
        EXPECT_TRUE(Math::IsFinite(body->GetOrientation()));
        EXPECT_TRUE(Math::IsFinite(body->GetAngularVelocity()));
    }
    // The body count must be unchanged after five seconds of simulation.
    EXPECT_EQ(bodies, CountLevel(*Game().GetCurrentLevel()).bodies);
}

// Range is half-open, giving indices 2 to 11; the test names use the level index, so "Level2" is
// track 1.
INSTANTIATE_TEST_SUITE_P(Tracks, Track, ::testing::Range(kFirstTrack, kLastTrack + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Every name the tracks' contact filters test is borne by an object of the
// track.
TEST(TrackRows, BearEveryNameOfTheirContactFilter)
{
    // In track order: entry n pairs with level index kFirstTrack + n.
    const ContactFilterTable* filters[] = {&kContactFilterLevel1, &kContactFilterLevel2, &kContactFilterLevel3,
                                           &kContactFilterLevel4, &kContactFilterLevel5, &kContactFilterLevel6,
                                           &kContactFilterLevel7, &kContactFilterLevel8, &kContactFilterLevel9,
                                           &kContactFilterLevel10};
    // The loop bound comes from the array, so adding a filter also needs its level at the matching
    // index.
    for (unsigned track = 0; track < std::size(filters); ++track) {
        const LevelDef& level = *kLevels[kFirstTrack + track];
        SCOPED_TRACE(level.name);
        // A set, so a name used by several entries is checked once.
        std::set<std::string_view> names;
        for (const StaticContactEntry& entry : filters[track]->staticEntries)
            names.insert(entry.name);
        // Friction and restitution settings hold pairs of names, and both sides of each pair are
        // checked.
        for (const auto& settings : {filters[track]->frictionSettings, filters[track]->restitutionSettings}) {
            for (const ContactSetting& setting : settings)
                names.insert({setting.x, setting.y});
        }
        for (const ContactDecision& decision : filters[track]->decisions)
            names.insert({decision.x, decision.y});
        // A filter that names nothing fails instead of passing vacuously.
        EXPECT_FALSE(names.empty());
        for (std::string_view name : names) {
            // Matches names only, not kind or class.
            EXPECT_TRUE(std::ranges::any_of(level.objects, [&](const ObjectDef& row) { return row.name == name; }))
                << name;
        }
    }
}

// The rows of track 4 without a collision object: its eleven line pieces
// and its frame.
TEST(TrackRows, LeaveTrackFoursLinePiecesAndFrameWithoutCollision)
{
    // A multiset of image names, so the test checks how many of each image lack collision, not
    // just which images.
    std::multiset<std::string> without;
    for (const ObjectDef& row : kLevel4.objects) {
        if (row.collision == CollisionType::None)
            without.insert(row.resource);
    }
    std::multiset<std::string> expected{"FRAME"};
    // Eleven LINE entries, one per line piece.
    for (int piece = 0; piece < 11; ++piece)
        expected.insert("LINE");
    EXPECT_EQ(without, expected);
    // Pins the image slots that CheckRowsBuilt expects these collision-less sprites to carry.
    EXPECT_EQ(SlotOfImage("LINE"), 14);
    EXPECT_EQ(SlotOfImage("FRAME"), 5);
}

TEST(TrackRows, KeepTheirLiteralsFilesAndBlocks)
{
    // Dereferences FirstRow directly; each name used with it must exist as a text row on that
    // level.
    const auto text = [](const LevelDef& level, const char* name) {
        return std::string(FirstRow(level, name, ObjectKind::Text)->text);
    };
    // The spacing and trailing newlines are part of the rows and differ between levels, so each is
    // compared exactly.
    EXPECT_EQ(text(kLevel1, "slashCheckPointText"), "Checkpoint      /");
    EXPECT_EQ(text(kLevel3, "slashCheckPointText"), "Checkpoint      /\n");
    EXPECT_EQ(text(kLevel5, "slashCheckPointText"), "Checkpoint      /");
    EXPECT_EQ(text(kLevel6, "slashCheckPointText"), "Checkpoint      /\n");
    EXPECT_EQ(text(kLevel7, "slashCheckPointText"), "Checkpoint      /");
    EXPECT_EQ(text(kLevel1, "debugText"), "debugText\n");
    // The same name is hidden on one level and shown on the next.
    EXPECT_FALSE(FirstRow(kLevel7, "debugText", ObjectKind::Text)->visible);
    EXPECT_TRUE(FirstRow(kLevel8, "debugText", ObjectKind::Text)->visible);
    // Values the race's start sets anew, so only the rows still show them.
    EXPECT_EQ(FirstRow(kLevel1, "brake", ObjectKind::Sound)->volume, 0.8f);
    // Read from the row, since the started race would overwrite it.
    EXPECT_EQ(FirstRow(kLevel7, "debugText", ObjectKind::Text)->opacity, 1.0f);
    // Returns the ghost row's stored position, not the built sprite's.
    const auto ghostAt = [](const LevelDef& level) {
        const ObjectDef& ghost = *FirstRow(level, "ghost", ObjectKind::Sprite);
        return Math::Vector2D(ghost.x, ghost.y);
    };
    EXPECT_EQ(ghostAt(kLevel2), Math::Vector2D(-210.0f, -10000.0f));
    EXPECT_EQ(ghostAt(kLevel7), Math::Vector2D(-2327.0f, -9489.0f));
    // The row's file name, including its spaces, must be kept exactly.
    EXPECT_EQ(std::string(FirstRow(kLevel1, "enter", ObjectKind::Sound)->resource), "rover - brake10.wav");
    EXPECT_EQ(FirstRow(kLevel3, "bigball", ObjectKind::Sprite)->cls, ObjectClass::Sprite);
    // The same name can build different classes on different levels, so the class is checked per
    // level.
    EXPECT_EQ(FirstRow(kLevel8, "ramp", ObjectKind::Sprite)->cls, ObjectClass::RotatingRamp);
    EXPECT_EQ(FirstRow(kLevel10, "ball", ObjectKind::Sprite)->cls, ObjectClass::Ball);
    EXPECT_EQ(std::string(FirstRow(kLevel10, "curve", ObjectKind::Sprite)->resource), "CURVE_BLANK");
    EXPECT_EQ(std::string(FirstRow(kLevel10, "background1", ObjectKind::Sprite)->resource), "HB_MAP1");
    EXPECT_EQ(std::string(FirstRow(kLevel10, "background2", ObjectKind::Sprite)->resource), "HB_MAP2");
    // The table holds two rows of this name; the Created spot for the second one relies on that.
    EXPECT_EQ(std::ranges::count_if(kLevel10.objects, [](const ObjectDef& row) { return std::string(row.name) == "zoomOut2"; }),
              2);
}

// Track 3's hanging blocks, each nailed to the world and weighing its number,
// and track 2's elevator on its slider.
TEST(TrackRows, JoinTrackThreesBlocksAndTrackTwosElevatorToTheWorld)
{
    // Block b must weigh b with inertia 10b; for example block 3 weighs 3 with inertia 30.
    for (int block = 1; block <= 7; ++block) {
        const ObjectDef& row = *FirstRow(kLevel3, "block" + std::to_string(block), ObjectKind::Sprite);
        EXPECT_EQ(row.cls, ObjectClass::HangingBlock);
        EXPECT_EQ(row.mass, static_cast<float>(block));
        EXPECT_EQ(row.inertia, 10.0f * static_cast<float>(block));
        // The first seven joints of the table are the nails, in block order: block b uses joint b
        // - 1.
        const JointDef& nail = kLevel3.joints[static_cast<std::size_t>(block - 1)];
        // Joint rows name objects by 1-based position in the table.
        EXPECT_EQ(kLevel3.objects[nail.first - 1].name, row.name);
        // 0 as the second end means the block is nailed to the world.
        EXPECT_EQ(nail.second, 0u);
        if (block == 5) {
            // Only block 5's nail point is pinned, at the values the table stores.
            EXPECT_EQ(std::make_pair(nail.x, nail.y), std::make_pair(1150.0f, -180.0f));
        }
    }
    // Track 2's first and only checked joint.
    const JointDef& slider = kLevel2.joints[0];
    EXPECT_EQ(slider.kind, JointKind::Slider);
    // The slider's first end must be the elevator that the slider test below moves.
    EXPECT_EQ(std::string(kLevel2.objects[slider.first - 1].name), "elevator");
    // The slider's other end is the world.
    EXPECT_EQ(slider.second, 0u);
}

// Track 7's eight curves are solid, immovable and tested while idle; track
// 9's elevators: seven long, ten short, all 10 thick and tested while idle;
// of the names "elevator1" to "elevator21" the track's start finds fourteen.
TEST(TrackRows, KeepTrackSevensCurvesAndTrackNinesElevators)
{
    int curves = 0;
    for (const ObjectDef& row : kLevel7.objects) {
        // Selected by image, not by name or class.
        if (std::string(row.resource) != "CURVE_IN")
            continue;
        ++curves;
        // All four properties must hold together for every curve.
        EXPECT_TRUE(row.physical && row.idle && row.mass == 0.0f && row.collision == CollisionType::Geometric);
    }
    EXPECT_EQ(curves, 8);

    // Counts elevators per image.
    std::map<std::string, int> images;
    std::set<std::string> names;
    for (const ObjectDef& row : kLevel9.objects) {
        // Only elevator-class rows count, whatever their names.
        if (row.cls != ObjectClass::Elevator)
            continue;
        ++images[row.resource];
        names.insert(row.name);
        EXPECT_EQ(row.thickness, 10.0f);
        EXPECT_TRUE(row.idle);
    }
    // Seventeen elevators, seven with the long image and ten with the short one.
    EXPECT_EQ(images, (std::map<std::string, int>{{"ELEVATOR", 7}, {"ELEVATOR_SHORT", 10}}));
    std::set<std::string> found;
    // Probes the names elevator1 to elevator21 one by one; names outside that range are ignored.
    for (int number = 1; number <= 21; ++number) {
        if (names.contains("elevator" + std::to_string(number)))
            found.insert("elevator" + std::to_string(number));
    }
    std::set<std::string> expected;
    // Fourteen names: 1 to 10 and 12 to 15; elevator11 and the numbers from 16 up are absent.
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15})
        expected.insert("elevator" + std::to_string(number));
    EXPECT_EQ(found, expected);
}

// Over every level's table: the sprites of each image, that every image is
// used, and that no two sounds share a file.
TEST(TrackRows, UseEveryImageAndGiveEachSoundItsOwnFile)
{
    // Totals over every level in kLevels, not only the ten tracks.
    std::size_t objects = 0;
    std::size_t joints = 0;
    std::map<std::string, int> images;
    std::vector<std::string> sounds;
    for (const LevelDef* level : kLevels) {
        objects += level->objects.size();
        joints += level->joints.size();
        for (const ObjectDef& row : level->objects) {
            // Sprites are counted by image; sounds are collected by file name.
            if (KindOf(row.cls) == ObjectKind::Sprite)
                ++images[row.resource];
            else if (row.cls == ObjectClass::Sound)
                sounds.push_back(row.resource);
        }
    }
    EXPECT_EQ(objects, 1218u);
    EXPECT_EQ(joints, 28u);
    // Expected sprite counts for a subset of images; other images are not counted exactly.
    const std::map<std::string, int> counts = {{"LINE", 157},   {"SHORT_LINE", 43}, {"CAPTUREPOINT", 68},
                                               {"SPEED_UP", 17}, {"CURVE_IN", 16},   {"ZOOM", 16},
                                               {"ELEVATOR", 19}, {"ELEVATOR_SHORT", 11}, {"POLE", 16},
                                               {"CAUTION", 8}};
    for (const auto& [image, count] : counts)
        EXPECT_EQ(images[image], count) << image;
    // Every collision actor's image must be used by at least one sprite somewhere.
    for (int slot = 0; slot < kCollisionActorCount; ++slot)
        EXPECT_TRUE(images.contains(std::string(kCollisionActors[static_cast<std::size_t>(slot)].image))) << slot;
    EXPECT_EQ(sounds.size(), 86u);
    // The set drops duplicates, so equal sizes mean every sound file is used by exactly one row.
    EXPECT_EQ(std::set<std::string>(sounds.begin(), sounds.end()).size(), sounds.size());
}

TEST_F(TrackBuild, RebuildingTrackThreeJoinsOnlyTheNewBodies)
{
    // Level index 4, track 3, with its hanging blocks.
    StartAtLevel(4);
    Harness().Step(1);
    // Two restarts, each checked on its own.
    for (int build = 0; build < 2; ++build) {
        // Restart builds the level anew; the steps below see the new objects.
        Game().RestartLevel();
        Harness().Step(1);
        const std::vector<Kelvane::GameObject*> objects = LevelObjects(*Game().GetCurrentLevel());
        // The static body is seeded in, since the nails end there.
        std::set<const Physics2D::RigidBody*> bodies{Physics2D::PhysicsEngine::GetStaticBody()};
        for (const Kelvane::GameObject* object : objects)
            bodies.insert(BodyOf(*object));
        const Physics2D::PhysicsEngine& physics = *Game().GetPhysicsEngine();
        // Nine joints after each build; joints from an earlier build would push the count past it.
        ASSERT_EQ(physics.GetJoints().size(), 9u);
        for (const auto& joint : physics.GetJoints()) {
            // Both ends of every joint must belong to the current build's bodies or to the world.
            EXPECT_TRUE(bodies.contains(joint->GetBody1()));
            EXPECT_TRUE(bodies.contains(joint->GetBody2()));
        }
        // Counts non-null body slots, so freed slots from earlier builds are not counted.
        EXPECT_EQ(std::ranges::count_if(physics.GetRigidBodies(), [](const auto& body) { return body.Get() != nullptr; }),
                  15);
    }
}

// Track 2's slider joins two ends that no impulse moves: the elevator still
// travels by the velocity its class gives it.
TEST_F(TrackBuild, TrackTwosElevatorMovesAcrossItsSliderByItsVelocity)
{
    // Level index 3, track 2.
    StartAtLevel(3);
    Harness().Step(1);
    // Fixed 1/60 s frames, so the 60 steps below make one simulated second.
    Game().SetFixedFrameTime(1000.0 / 60.0);
    Kelvane::GameObject* elevator = FindInLevel<Kelvane::Sprite>("elevator");
    ASSERT_NE(elevator, nullptr);
    // The elevator must be the first body of the first joint, the slider.
    ASSERT_EQ(Game().GetPhysicsEngine()->GetJoints()[0]->GetBody1(), BodyOf(*elevator));
    // Recorded after the one-frame build so the displacement counts only the velocity's effect.
    const Math::Vector2D start = elevator->GetPosition();
    // What the elevator's class sets when the race starts.
    ASSERT_TRUE(elevator->SetVelocity(Math::Vector2D(0.0f, 2.5f)));
    // One second; a velocity crosses the object's interface divided by the
    // physics scale.
    Harness().Step(60);
    const Math::Vector2D end = elevator->GetPosition();
    // A NaN position would otherwise make the comparisons below fail in less clear ways.
    EXPECT_TRUE(Math::IsFinite(end));
    // Sideways position must not change at all.
    EXPECT_FLOAT_EQ(end.x, start.x);
    // Expected travel is velocity times one second times the engine scale, within 0.01.
    EXPECT_NEAR(end.y - start.y, 2.5f * Physics2D::PhysicsEngine::GetScale(), 0.01f);
    Math::Vector2D velocity;
    // The velocity read back must still be 2.5 after the second of simulation.
    ASSERT_TRUE(elevator->GetVelocity(velocity));
    EXPECT_FLOAT_EQ(velocity.y, 2.5f);
}

} // namespace
