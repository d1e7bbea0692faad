/*
 * Tests the tables and built games of the five later tracks, named level6 to level10 and held at
 * level indices 7 to 11. The parameterised LaterTrack fixture builds one track, steps it once and
 * snapshots its objects in creation order. CheckLookups, CheckSpotValues and CheckBodies then
 * compare that snapshot with the generated rows, with hand-picked values and with the physics
 * engine's bodies. A second parameterised test steps 300 frames and requires every body's state to
 * stay finite. The plain tests read only the generated tables: the names each track's contact
 * filter tests, a few pinned literals and kinds, and totals over every level.
 */
#include "collision/DynamicObject.h"
#include "framework/Level.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/generated/CollisionActors.h"
#include "game/generated/ContactFilterTable.h"
#include "game/generated/LevelData.h"
#include "math/FiniteValues.h"
#include "physics/Force.h"
#include "physics/PhysicsEngine.h"
#include "tests/game/LevelLookup.h"
#include "tests/support/DunehopFixture.h"
#include "tools/leveldump/LevelDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using KelTest::DunehopTest;

// Level indices of "level6" to "level10".
constexpr unsigned kFirstTrack = 7;
// The range is inclusive because the suite instantiates Range(kFirstTrack, kLastTrack + 1). That
// gives five parameters, 7 to 11, which line up with the five contact filter tables read further
// down.
constexpr unsigned kLastTrack = 11;

// A name the race code looks up, with the kind of object it asks for and,
// where it asks for a game class, the class the row must construct.
struct Lookup
{
    // Matched against the row name exactly and, through KindOf, against the row's kind, so a
    // sprite and a sound may share a name.
    const char* name;
    ObjectKind kind;
    // Left empty for texts and sounds. Their lookups check only that a row and an object exist,
    // not which class the row builds.
    std::optional<ObjectClass> cls;
};

// Checked on every track. "trackClear" appears twice, once as a sprite and once as a sound;
// FirstRow and FindOfKind both filter by kind, so each entry finds its own row and object.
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

// Ties a lookup to one level index, so CheckLookups appends it only when that index is the running
// parameter.
struct TrackLookup
{
    unsigned index;
    Lookup lookup;
};

// What each track's own start looks up.
constexpr TrackLookup kSetUps[] = {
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

// Scans the rows in table order and returns the first whose name and kind both match, or null when
// none does. KeepTheirLiteralsAndKinds dereferences the result directly, so the rows it names must
// exist.
const ObjectDef* FirstRow(const LevelDef& level, const std::string& name, ObjectKind kind)
{
    for (const ObjectDef& row : level.objects) {
        if (row.name == name && KindOf(row.cls) == kind)
            return &row;
    }
    return nullptr;
}

// Chooses the typed lookup by kind. Sprite breaks out of the switch, so it and any value outside
// the three listed kinds end in the sprite lookup.
Kelvane::GameObject* FindOfKind(const std::string& name, ObjectKind kind)
{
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
    Position,
    Rotation,
    Scale,
    Centre,
    ZOrder,
    // Opacity, and 1 when visible.
    Look,
    // Collision type and thickness.
    Collision,
    // 1 when updated on idle.
    Idle,
    // Mass and inertia.
    Mass,
    // The sprite's collision actor index; the check asserts that the object is a sprite before
    // reading it.
    ActorIndex,
    // Its place in creation order, counted from 1.
    Created,
};

// One hand-picked expected value, compared as a vector of x and y. Fields holding a single number
// keep it in x, with y at 0.
struct Spot
{
    unsigned index;
    const char* name;
    // Of the objects of that name, counted from 1 in creation order.
    int nth;
    Field field;
    float x;
    float y;
};

// clang-format off
constexpr Spot kSpots[] = {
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

// Track 6's rotating platforms and their rows' turning rates, degrees per
// second.
const std::map<std::string, float> kPlatformRates = {{"sprite1", 10.0f},  {"sprite2", 10.0f},  {"sprite5", -20.0f},
                                                     {"sprite7", -10.0f}, {"sprite10", -10.0f}, {"sprite9", 10.0f}};

// The objects whose bodies carry gravity: the car's, and track 10's ball.
bool Falls(const std::string& name, unsigned index)
{
    // Only these names expect a gravity force, and the ball counts only on index 11, which is
    // level10.
    return name == "body" || name == "wheelLeft" || name == "wheelRight" || (index == 11 && name == "ball");
}

// Parameterised by the level index. Every test must call Build first: objects_ is empty until
// then, and Nth would find nothing.
class LaterTrack : public DunehopTest, public ::testing::WithParamInterface<unsigned>
{
protected:
    // The track built simulating, looked at before its first layer pass.
    void Build()
    {
        // The level is stepped once so its objects exist before the snapshot. LevelObjects fills
        // objects_ in the creation order that Nth and Field::Created count in.
        StartAtLevel(GetParam());
        Harness().Step(1);
        objects_ = LevelObjects(*Game().GetCurrentLevel());
    }

    // The generated rows for the same index, the reference that the built objects are compared
    // against.
    const LevelDef& Rows() const { return *kLevels[GetParam()]; }

    Physics2D::RigidBody* BodyOf(const Kelvane::GameObject& object) const
    {
        // Looks the body up by the object's physics id. The result may be null, which CheckBodies
        // skips and the Mass field asserts against.
        return Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(object.GetPhysicsId()));
    }

    // The nth object of that name, counted from 1 in creation order.
    Kelvane::GameObject* Nth(const std::string& name, int nth = 1) const
    {
        // nth is decremented only on a name match, so nth 2 returns the second object of that
        // name. An nth of 0 or less never reaches zero and yields null.
        for (Kelvane::GameObject* object : objects_) {
            if (object->GetName() == name && --nth == 0)
                return object;
        }
        return nullptr;
    }

    void CheckLookups() const
    {
        // The common lookups come first, then those that kSetUps lists for this index. For index 9
        // that adds two zoom sprites, two speed-ups and three elevators.
        std::vector<Lookup> lookups(std::begin(kEveryTrack), std::end(kEveryTrack));
        for (const TrackLookup& setUp : kSetUps) {
            if (setUp.index == GetParam())
                lookups.push_back(setUp.lookup);
        }
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.name);
            const ObjectDef* row = FirstRow(Rows(), lookup.name, lookup.kind);
            // ASSERT returns from CheckLookups entirely, so a missing row also skips every lookup
            // after it.
            ASSERT_NE(row, nullptr);
            if (lookup.cls) {
                // Compares the class of the first matching row only; a later row with the same
                // name and kind is not consulted.
                EXPECT_EQ(row->cls, *lookup.cls);
            }
            // The built game must hold an object of that name, found with the lookup for the
            // matching kind.
            EXPECT_NE(FindOfKind(lookup.name, lookup.kind), nullptr);
        }
    }

    void CheckSpotValues() const
    {
        // Runs only the spots of the current index; the others belong to other instantiations.
        for (const Spot& spot : kSpots) {
            if (spot.index != GetParam())
                continue;
            // Field is printed as its enumerator number. The fourth sprite1's rotation reads
            // "sprite1 #4 field 1", and Created is field 10.
            SCOPED_TRACE(std::string(spot.name) + " #" + std::to_string(spot.nth) + " field " +
                         std::to_string(static_cast<int>(spot.field)));
            // Nth counts in the snapshot taken by Build, so a spot naming a later duplicate
            // depends on the creation order staying the same.
            Kelvane::GameObject* object = Nth(spot.name, spot.nth);
            ASSERT_NE(object, nullptr);
            const Collision2D::DynamicObject* collision = object->GetCollisionObject();
            const Physics2D::RigidBody* body = BodyOf(*object);
            Math::Vector2D value;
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
                value = {object->GetOpacity(), object->GetVisible() ? 1.0f : 0.0f};
                break;
            case Field::Collision:
                // Like the other asserts in this switch, a failure returns from the whole check
                // and skips the remaining spots.
                ASSERT_NE(collision, nullptr);
                value = {static_cast<float>(collision->GetCollisionType()), collision->GetCollisionThickness()};
                break;
            case Field::Idle:
                ASSERT_NE(collision, nullptr);
                value = {collision->GetUpdateOnIdle() ? 1.0f : 0.0f, 0.0f};
                break;
            case Field::Mass:
                ASSERT_NE(body, nullptr);
                value = {body->GetMassProperties().GetMass(), body->GetMassProperties().GetInertia()};
                break;
            case Field::ActorIndex:
                // Checked with dynamic_cast first, so the static_cast that follows only runs on a
                // real sprite.
                ASSERT_NE(dynamic_cast<const Kelvane::Sprite*>(object), nullptr);
                value = {static_cast<float>(static_cast<const Kelvane::Sprite*>(object)->GetCollisionActorIndex()),
                         0.0f};
                break;
            case Field::Created:
                // Position in objects_ plus one, so the first object created gives 1. The spot for
                // index 7's selection sound expects 33.
                value = {static_cast<float>(std::ranges::find(objects_, object) - objects_.begin() + 1), 0.0f};
                break;
            }
            // A body keeps its angle in float radians: the degrees come back
            // within a few units in the last place.
            if (spot.field == Field::Rotation) {
                // Only x is compared here; rotation spots keep y at 0, and it is not checked.
                EXPECT_FLOAT_EQ(value.x, spot.x);
            } else {
                // Every other field must match both components exactly.
                EXPECT_EQ(value, Math::Vector2D(spot.x, spot.y));
            }
        }
    }

    // Every body integrates with Euler; the bodies that do not fall are
    // immovable, with their rows' turning rate; only the car (and the ball)
    // carry gravity.
    void CheckBodies() const
    {
        // Counts the bodies met among the snapshot's objects, to be matched against CountLevel at
        // the end.
        int bodies = 0;
        for (const Kelvane::GameObject* object : objects_) {
            Physics2D::RigidBody* body = BodyOf(*object);
            if (!body)
                continue;
            ++bodies;
            const std::string& name = object->GetName();
            SCOPED_TRACE(name);
            EXPECT_EQ(body->GetIntegratorKind(), 0);
            int gravity = 0;
            // Null slots are skipped, and each gravity force adds 1 through the bool. Two gravity
            // slots would therefore count 2 and fail the check below.
            for (const auto& force : body->GetForces().GetSlots())
                gravity += force && force->GetKind() == Physics2D::Force::kGravity;
            EXPECT_EQ(gravity, Falls(name, GetParam()) ? 1 : 0);
            // Rates apply only on index 7, which is level6. The same sprite names on other tracks
            // take end() and skip the platform check.
            const auto platform = GetParam() == 7 ? kPlatformRates.find(name) : kPlatformRates.end();
            if (platform != kPlatformRates.end()) {
                EXPECT_EQ(body->GetMassProperties().GetMass(), 0.0f);
                // Compared with EXPECT_FLOAT_EQ, so the velocity may differ from the table's rate
                // by a few units in the last place.
                EXPECT_FLOAT_EQ(body->GetAngularVelocity(), platform->second);
            }
            const auto* sprite = dynamic_cast<const Kelvane::Sprite*>(object);
            // Objects that are not sprites get an empty image name, so only the name tests can
            // select them.
            const std::string image = sprite ? sprite->GetCurrentAnimationName() : "";
            // Curves chosen by image, and ramps and elevators chosen by name, must have zero
            // inertia as well as zero mass. starts_with matches "elevator", "elevator2" and the
            // rest on any track.
            if (image == "CURVE_IN" || name == "ramp" || name.starts_with("elevator")) {
                EXPECT_EQ(body->GetMassProperties().GetMass(), 0.0f);
                EXPECT_EQ(body->GetMassProperties().GetInertia(), 0.0f);
            }
        }
        // The bodies found through the objects must make up the level's whole body count, so a
        // body not reached from the snapshot shows as a shortfall.
        EXPECT_EQ(bodies, CountLevel(*Game().GetCurrentLevel()).bodies);
    }

    // The built level's objects in creation order, filled by Build and read by every check.
    std::vector<Kelvane::GameObject*> objects_;
};

// One build for all the checks: building the game costs far more than
// looking at it.
TEST_P(LaterTrack, BuildsWhatTheRaceLooksUpWithTheValuesOfItsRows)
{
    // Build runs once, and the three checks share its snapshot. An ASSERT failure inside one check
    // stops only that check.
    Build();
    CheckLookups();
    CheckSpotValues();
    CheckBodies();
}

TEST_P(LaterTrack, StepsThreeHundredFramesWithoutInputAndStaysFinite)
{
    Build();
    // Fixes each frame at 1000/60, so the 300 steps below cover 5000 in that unit, whatever the
    // wall time.
    Game().SetFixedFrameTime(1000.0 / 60.0);
    Harness().Step(300);
    int bodies = 0;
    // Walks the engine's own body list rather than the snapshot, skipping empty slots. Its count
    // must also match CountLevel.
    for (const auto& body : Game().GetPhysicsEngine()->GetRigidBodies()) {
        if (!body)
            continue;
        ++bodies;
        // Position, velocity, orientation and angular velocity must all stay finite; a NaN or
        // infinity in any of them fails for that body.
        EXPECT_TRUE(Math::IsFinite(body->GetPosition()));
        EXPECT_TRUE(Math::IsFinite(body->GetVelocity()));
        EXPECT_TRUE(Math::IsFinite(body->GetOrientation()));
        EXPECT_TRUE(Math::IsFinite(body->GetAngularVelocity()));
    }
    EXPECT_EQ(bodies, CountLevel(*Game().GetCurrentLevel()).bodies);
}

// Range excludes its end, hence kLastTrack + 1. The test names use the level index, so the
// instance for level6 is reported as Level7.
INSTANTIATE_TEST_SUITE_P(LaterTracks, LaterTrack, ::testing::Range(kFirstTrack, kLastTrack + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Every name the tracks' contact filters test is borne by an object of the
// track.
TEST(LaterTrackRows, BearEveryNameOfTheirContactFilter)
{
    // In track order: entry 0 pairs with kLevels[7], level6, through kFirstTrack + track.
    const ContactFilterTable* filters[] = {&kContactFilterLevel6, &kContactFilterLevel7, &kContactFilterLevel8,
                                           &kContactFilterLevel9, &kContactFilterLevel10};
    for (unsigned track = 0; track < std::size(filters); ++track) {
        const LevelDef& level = *kLevels[kFirstTrack + track];
        SCOPED_TRACE(level.name);
        std::set<std::string_view> names;
        // Gathers every name the filter refers to: the static entries, both names of each friction
        // and restitution setting, and both names of each decision.
        for (const StaticContactEntry& entry : filters[track]->staticEntries)
            names.insert(entry.name);
        for (const auto& settings : {filters[track]->frictionSettings, filters[track]->restitutionSettings}) {
            for (const ContactSetting& setting : settings)
                names.insert({setting.x, setting.y});
        }
        for (const ContactDecision& decision : filters[track]->decisions)
            names.insert({decision.x, decision.y});
        // Guards against a filter that names nothing, which would otherwise pass the loop below
        // vacuously.
        EXPECT_FALSE(names.empty());
        for (std::string_view name : names) {
            // A name counts as borne if any row carries it, whatever that row's kind.
            EXPECT_TRUE(std::ranges::any_of(level.objects, [&](const ObjectDef& row) { return row.name == name; }))
                << name;
        }
    }
}

TEST(LaterTrackRows, KeepTheirLiteralsAndKinds)
{
    // The two tracks' rows differ only by the trailing newline, and the test pins both forms.
    EXPECT_EQ(std::string(FirstRow(kLevel6, "slashCheckPointText", ObjectKind::Text)->text), "Checkpoint      /\n");
    EXPECT_EQ(std::string(FirstRow(kLevel7, "slashCheckPointText", ObjectKind::Text)->text), "Checkpoint      /");
    // FirstRow returns the first matching row, so these checks pin the first debugText of each
    // table.
    EXPECT_FALSE(FirstRow(kLevel7, "debugText", ObjectKind::Text)->visible);
    EXPECT_TRUE(FirstRow(kLevel8, "debugText", ObjectKind::Text)->visible);
    // Values the race's start sets anew, so only the rows still show them.
    EXPECT_EQ(FirstRow(kLevel7, "debugText", ObjectKind::Text)->opacity, 1.0f);
    const ObjectDef& ghost = *FirstRow(kLevel7, "ghost", ObjectKind::Sprite);
    EXPECT_EQ(Math::Vector2D(ghost.x, ghost.y), Math::Vector2D(-2327.0f, -9489.0f));
    EXPECT_EQ(FirstRow(kLevel8, "ramp", ObjectKind::Sprite)->cls, ObjectClass::RotatingRamp);
    EXPECT_EQ(FirstRow(kLevel10, "ball", ObjectKind::Sprite)->cls, ObjectClass::Ball);
    EXPECT_EQ(std::string(FirstRow(kLevel10, "curve", ObjectKind::Sprite)->resource), "CURVE_BLANK");
    EXPECT_EQ(std::string(FirstRow(kLevel10, "background1", ObjectKind::Sprite)->resource), "HB_MAP1");
    EXPECT_EQ(std::string(FirstRow(kLevel10, "background2", ObjectKind::Sprite)->resource), "HB_MAP2");
    // kLevel10 is the table of index 11. A spot there asks for the second zoomOut2 created, so two
    // rows of that name must exist.
    EXPECT_EQ(std::ranges::count_if(kLevel10.objects, [](const ObjectDef& row) { return std::string(row.name) == "zoomOut2"; }),
              2);

    // Track 7's eight curves are solid, immovable and tested while idle.
    int curves = 0;
    // Curves are selected by image rather than class. The eight found here are half of the sixteen
    // CURVE_IN sprites counted over every level in the last test.
    for (const ObjectDef& row : kLevel7.objects) {
        if (std::string(row.resource) != "CURVE_IN")
            continue;
        ++curves;
        EXPECT_TRUE(row.physical && row.idle && row.mass == 0.0f && row.collision == CollisionType::Geometric);
    }
    EXPECT_EQ(curves, 8);

    // Track 9's elevators: seven long, ten short, all 10 thick and tested
    // while idle; of the names "elevator1" to "elevator21" the track's start
    // finds fourteen.
    std::map<std::string, int> images;
    std::set<std::string> names;
    for (const ObjectDef& row : kLevel9.objects) {
        if (row.cls != ObjectClass::Elevator)
            continue;
        // Counts images only among rows of class Elevator, so an elevator image on a row of
        // another class is left out.
        ++images[row.resource];
        names.insert(row.name);
        EXPECT_EQ(row.thickness, 10.0f);
        EXPECT_TRUE(row.idle);
    }
    EXPECT_EQ(images, (std::map<std::string, int>{{"ELEVATOR", 7}, {"ELEVATOR_SHORT", 10}}));
    std::set<std::string> found;
    // Only the names elevator1 to elevator21 are probed, and other spellings in the table are
    // ignored. The expected set leaves out 11 and 16 to 21.
    for (int number = 1; number <= 21; ++number) {
        if (names.contains("elevator" + std::to_string(number)))
            found.insert("elevator" + std::to_string(number));
    }
    std::set<std::string> expected;
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15})
        expected.insert("elevator" + std::to_string(number));
    EXPECT_EQ(found, expected);
}

// Over every level's table: the sprites of each image, that every image is
// used, and that no two sounds share a file. Holds once every track is tabled.
TEST(LaterTrackRows, UseEveryImageAndGiveEachSoundItsOwnFile)
{
    // Skips rather than fails while any level table is still empty, since the totals below could
    // not hold yet.
    if (std::ranges::any_of(kLevels, [](const LevelDef* level) { return level->objects.empty(); }))
        GTEST_SKIP() << "a track is not tabled yet";
    std::size_t objects = 0;
    std::size_t joints = 0;
    std::map<std::string, int> images;
    std::vector<std::string> sounds;
    for (const LevelDef* level : kLevels) {
        objects += level->objects.size();
        joints += level->joints.size();
        for (const ObjectDef& row : level->objects) {
            // Images are tallied for every sprite-kind row, and sounds are collected by class. A
            // sound file used twice in any level therefore shows up in the uniqueness check.
            if (KindOf(row.cls) == ObjectKind::Sprite)
                ++images[row.resource];
            else if (row.cls == ObjectClass::Sound)
                sounds.push_back(row.resource);
        }
    }
    // Totals across all levels, not just the later tracks.
    EXPECT_EQ(objects, 1218u);
    EXPECT_EQ(joints, 28u);
    const std::map<std::string, int> counts = {{"LINE", 157},   {"SHORT_LINE", 43}, {"CAPTUREPOINT", 68},
                                               {"SPEED_UP", 17}, {"CURVE_IN", 16},   {"ZOOM", 16},
                                               {"ELEVATOR", 19}, {"ELEVATOR_SHORT", 11}, {"POLE", 16},
                                               {"CAUTION", 8}};
    for (const auto& [image, count] : counts)
        EXPECT_EQ(images[image], count) << image;
    // Each collision actor's image must be used by at least one sprite row; the slot number is
    // printed on failure.
    for (int slot = 0; slot < kCollisionActorCount; ++slot)
        EXPECT_TRUE(images.contains(std::string(kCollisionActors[static_cast<std::size_t>(slot)].image))) << slot;
    EXPECT_EQ(sounds.size(), 86u);
    // A set drops duplicates, so equal sizes mean no two sound rows share a resource.
    EXPECT_EQ(std::set<std::string>(sounds.begin(), sounds.end()).size(), sounds.size());
}

} // namespace
