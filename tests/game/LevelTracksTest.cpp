/*
 * Builds each race level from its generated rows and checks the running game against those rows,
 * with a few tests that read the generated tables directly. The parameterised Track fixture starts
 * one level index per instance, steps one frame, and snapshots the level's objects in creation
 * order. Its Check methods compare that snapshot, the engine's joints and bodies, and name lookups
 * against the LevelDef rows, which only works because objects_ and Rows().objects are in the same
 * order. Joint rows name objects by 1-based index, with 0 meaning the engine's static body.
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
#include "physics/JointSlider.h"
#include "physics/PhysicsEngine.h"
#include "tests/game/LevelLookup.h"
#include "tests/support/DunehopFixture.h"
#include "tools/leveldump/LevelDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using KelTest::DunehopTest;

// Level indices of the parameterised suite run from kFirstTrack to kLastTabledTrack inclusive;
// kFirstTrack also offsets the contact-filter test, so filter 0 pairs with kLevels[2].
constexpr unsigned kFirstTrack = 2;
constexpr unsigned kLastTabledTrack = 6;

// A name the race code looks up, with the kind of object it asks for and,
// where it asks for a game class, that class.
struct Lookup
{
    const char* name;
    ObjectKind kind;
    // Empty when any class of that kind will do; CheckLookups then checks only that a row and an
    // object exist.
    std::optional<ObjectClass> cls;
};

// Lookups every level must satisfy. Some names repeat across kinds: "trackClear" is listed as both
// a Sprite and a Sound, so the kind is what tells the two rows apart in FirstRow and FindOfKind.
constexpr Lookup kEveryTrack[] = {
    {"body", ObjectKind::Sprite, {}},
    {"wheelLeft", ObjectKind::Sprite, ObjectClass::Wheel},
    {"wheelRight", ObjectKind::Sprite, ObjectClass::Wheel},
    {"ghost", ObjectKind::Sprite, {}},
    {"background", ObjectKind::Sprite, {}},
    {"tileBG", ObjectKind::Sprite, {}},
    {"three", ObjectKind::Sprite, {}},
    {"two", ObjectKind::Sprite, {}},
    {"one", ObjectKind::Sprite, {}},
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

// Pairs a Lookup with the level index it applies to; CheckLookups adds it only when index equals
// the test parameter, so a name such as "elevator" can appear once for each of levels 3, 4 and 6.
struct TrackLookup
{
    unsigned index;
    Lookup lookup;
};

// What each track's own start sets up.
constexpr TrackLookup kSetUps[] = {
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
};

// The first row of that name and kind, as a lookup by name and class finds it.
const ObjectDef* FirstRow(const LevelDef& level, const std::string& name, ObjectKind kind)
{
    // Linear scan in row order, so with two rows of the same name and kind the earlier wins; when
    // none match, the result is nullptr.
    for (const ObjectDef& row : level.objects) {
        if (row.name == name && KindOf(row.cls) == kind)
            return &row;
    }
    return nullptr;
}

Kelvane::GameObject* FindOfKind(const std::string& name, ObjectKind kind)
{
    // Sprite leaves the switch rather than returning inside it, so any kind not handled above also
    // ends in the Sprite lookup.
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
    // SCOPED_TRACE in CheckSpotValues prints the field as its underlying int, so Position shows as
    // 0 and Created as 8; reordering members changes those traces.
    Position,
    Rotation,
    Scale,
    Centre,
    // Thickness, and 1 when updated on idle.
    Collision,
    // Mass and inertia.
    Mass,
    // Integrator kind as a float; CheckSolvers treats kind 0 as the ordinary case and lists any
    // other.
    Solver,
    // A sound's volume; CheckSpotValues asserts the object is a Kelvane::Sound before reading it.
    Volume,
    // Its place in creation order, counted from 1.
    Created,
};

struct Spot
{
    // Level index the spot applies to, matched against the test parameter.
    unsigned index;
    const char* name;
    // Of the objects of that name, counted from 1 in creation order.
    int nth;
    Field field;
    // Expected pair, compared as one Math::Vector2D, so fields with a single number keep y at 0; a
    // Rotation of 15.888 is stored as (15.888, 0).
    float x;
    float y;
};

// Values that look like noise and are exact.
// clang-format off
constexpr Spot kSpots[] = {
    {2, "goldTimingText", 1, Field::Position, 285.0f, 218.6f},
    {2, "line1", 1, Field::Rotation, 0.001f, 0.0f},
    {2, "loop2", 1, Field::Collision, 10.0f, 0.0f},
    {2, "loop1", 1, Field::Collision, 4.0f, 0.0f},
    {2, "sprite0", 2, Field::Position, 5345.0f, 631.0f},
    {2, "selection", 1, Field::Position, 0.0f, 1136.0f},
    {2, "enter", 1, Field::Position, 0.0f, 1136.0f},
    {3, "paused", 1, Field::Position, -112.0f, -50.0f},
    {3, "sprite0", 1, Field::Centre, -273.0f, 0.0f},
    {3, "sprite0", 1, Field::Rotation, 15.888f, 0.0f},
    {3, "sprite0", 1, Field::Scale, 1.402f, 1.0f},
    {3, "loop1", 1, Field::Collision, 4.0f, 1.0f},
    {3, "loop2", 1, Field::Collision, 4.0f, 0.0f},
    {4, "debugText", 1, Field::Position, -372.0f, -249.0f},
    {4, "block5", 1, Field::Position, 1151.0f, -219.0f},
    {4, "wheelLeft", 1, Field::Collision, 10.0f, 1.0f},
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
};
// clang-format on

class TrackBuild : public DunehopTest
{
protected:
    // Resolves an object's physics id through the current engine, narrowing it to int32 for the
    // engine's lookup; CheckRowsBuilt expects nullptr exactly for rows that are not physical.
    Physics2D::RigidBody* BodyOf(const Kelvane::GameObject& object) const
    {
        return Game().GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(object.GetPhysicsId()));
    }
};

// Parameterised by level index; each test must call Build first, since objects_ starts empty and
// every Check reads it.
class Track : public TrackBuild, public ::testing::WithParamInterface<unsigned>
{
protected:
    // The track built simulating, looked at before its first layer pass.
    void Build()
    {
        // One step is taken before the snapshot, so every check reads the state of that single
        // frame.
        StartAtLevel(GetParam());
        Harness().Step(1);
        // Snapshot in creation order; CheckRowsBuilt and CheckJoints index it by position
        // alongside Rows().
        objects_ = LevelObjects(*Game().GetCurrentLevel());
    }

    // Generated rows for the parameter's level, indices 2 to 6 under the instantiation below.
    const LevelDef& Rows() const { return *kLevels[GetParam()]; }

    // The nth object of that name, counted from 1 in creation order.
    Kelvane::GameObject* Nth(const std::string& name, int nth = 1) const
    {
        for (Kelvane::GameObject* object : objects_) {
            // Decrements nth on each name match and returns at zero: with nth 2 the first match
            // leaves 1 and the second returns. An nth of 0 or less never reaches zero, so it
            // yields nullptr.
            if (object->GetName() == name && --nth == 0)
                return object;
        }
        return nullptr;
    }

    // Every name the race looks up, with the class it asks for.
    void CheckLookups() const
    {
        // Starts from the table every level shares and appends the setups whose index matches, so
        // level 4 checks three extra names.
        std::vector<Lookup> lookups(std::begin(kEveryTrack), std::end(kEveryTrack));
        for (const TrackLookup& setUp : kSetUps) {
            if (setUp.index == GetParam())
                lookups.push_back(setUp.lookup);
        }
        for (const Lookup& lookup : lookups) {
            SCOPED_TRACE(lookup.name);
            // The row must exist before its class is compared; an ASSERT failure ends the whole
            // check at the first missing name, which SCOPED_TRACE reports.
            const ObjectDef* row = FirstRow(Rows(), lookup.name, lookup.kind);
            ASSERT_NE(row, nullptr);
            if (lookup.cls) {
                EXPECT_EQ(row->cls, *lookup.cls);
            }
            // The running level must also resolve the name to an object of the kind asked for.
            EXPECT_NE(FindOfKind(lookup.name, lookup.kind), nullptr);
        }
        // The sprite and the sound both named "trackClear" must be two distinct objects.
        EXPECT_NE(static_cast<Kelvane::GameObject*>(FindInLevel<Kelvane::Sound>("trackClear")),
                  static_cast<Kelvane::GameObject*>(FindInLevel<Kelvane::Sprite>("trackClear")));
        // Names are case-sensitive: the sprite is "trackfail" and the sound "trackFail", and each
        // spelling must find nothing under the other kind.
        EXPECT_EQ(FindInLevel<Kelvane::Sprite>("trackFail"), nullptr);
        EXPECT_EQ(FindInLevel<Kelvane::Sound>("trackfail"), nullptr);
    }

    // Each joint joins the bodies its row names, the car's nails the body first.
    void CheckJoints() const
    {
        const auto& joints = Game().GetPhysicsEngine()->GetJoints();
        // Joints are matched to rows by position, so the engine must hold exactly one joint per
        // row, in row order.
        ASSERT_EQ(joints.size(), Rows().joints.size());
        for (std::size_t i = 0; i < joints.size(); ++i) {
            const JointDef& row = Rows().joints[i];
            // Joint rows name objects 1-based; .at throws on an index past the snapshot instead of
            // reading out of range.
            EXPECT_EQ(joints[i]->GetBody1(), BodyOf(*objects_.at(row.first - 1))) << i;
            // A second index of 0 means the joint is anchored to the engine's static body.
            EXPECT_EQ(joints[i]->GetBody2(), row.second == 0 ? Physics2D::PhysicsEngine::GetStaticBody()
                                                             : BodyOf(*objects_.at(row.second - 1)))
                << i;
            if (row.second != 0) {
                // Each joint between two bodies must have "body" as its first object.
                EXPECT_EQ(objects_[row.first - 1]->GetName(), "body") << i;
            }
            // The joint's dynamic type must be JointSlider exactly when the row says Slider; the
            // other joint kinds are not told apart here.
            EXPECT_EQ(dynamic_cast<const Physics2D::JointSlider*>(joints[i].Get()) != nullptr, row.kind == JointKind::Slider);
        }
    }

    // Only track 3's wheels and ball integrate with Runge-Kutta; every other
    // body with Euler.
    void CheckSolvers() const
    {
        // Holds "name:kind" strings in a multiset, so both duplicates and the kind number count,
        // as in "wheelLeft:2".
        std::multiset<std::string> rungeKutta;
        for (Kelvane::GameObject* object : objects_) {
            if (const Physics2D::RigidBody* body = BodyOf(*object)) {
                if (body->GetIntegratorKind() != 0)
                    rungeKutta.insert(object->GetName() + ":" + std::to_string(body->GetIntegratorKind()));
            }
        }
        // Only level index 4 expects entries; on every other level each body must report kind 0.
        const std::multiset<std::string> expected =
            GetParam() == 4 ? std::multiset<std::string>{"wheelRight:2", "wheelLeft:2", "bigball:2"}
                            : std::multiset<std::string>{};
        EXPECT_EQ(rungeKutta, expected);
    }

    // Values that look like noise and are exact.
    void CheckSpotValues() const
    {
        for (const Spot& spot : kSpots) {
            // Spots for other levels are skipped, so one table serves all five instances.
            if (spot.index != GetParam())
                continue;
            // The trace reads, for example, "sprite0 #2 field 0" for the second sprite0's
            // Position.
            SCOPED_TRACE(std::string(spot.name) + " #" + std::to_string(spot.nth) + " field " +
                         std::to_string(static_cast<int>(spot.field)));
            Kelvane::GameObject* object = Nth(spot.name, spot.nth);
            // An ASSERT here returns from the whole method, so a missing object also skips every
            // spot after it.
            ASSERT_NE(object, nullptr);
            // Collision, body and sound are fetched up front, but only the case that needs one
            // asserts that it is present.
            const Collision2D::DynamicObject* collision = object->GetCollisionObject();
            const Physics2D::RigidBody* body = BodyOf(*object);
            const auto* sound = dynamic_cast<const Kelvane::Sound*>(object);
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
            case Field::Collision:
                ASSERT_NE(collision, nullptr);
                // Packs the update-on-idle flag as 1 or 0 so it fits the second number.
                value = {collision->GetCollisionThickness(), collision->GetUpdateOnIdle() ? 1.0f : 0.0f};
                break;
            case Field::Mass:
                ASSERT_NE(body, nullptr);
                value = {body->GetMassProperties().GetMass(), body->GetMassProperties().GetInertia()};
                break;
            case Field::Solver:
                ASSERT_NE(body, nullptr);
                value = {static_cast<float>(body->GetIntegratorKind()), 0.0f};
                break;
            case Field::Volume:
                ASSERT_NE(sound, nullptr);
                value = {sound->GetVolume(), 0.0f};
                break;
            case Field::Created:
                // Recovers the 1-based creation index from the snapshot; Nth returned a pointer
                // from this same vector, so find always succeeds. The second checkPoint of level 6
                // must sit at position 75.
                value = {static_cast<float>(std::ranges::find(objects_, object) - objects_.begin() + 1), 0.0f};
                break;
            }
            EXPECT_EQ(value, Math::Vector2D(spot.x, spot.y));
        }
    }

    // A sprite has a collision object unless its row has none, and its image's
    // actor index either way; each body carries its row's forces, gravity
    // before drag.
    void CheckRowsBuilt() const
    {
        // Row i must describe snapshot object i, so the counts must match before indexing.
        ASSERT_EQ(objects_.size(), Rows().objects.size());
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            const ObjectDef& row = Rows().objects[i];
            SCOPED_TRACE(row.name);
            const bool sprite = KindOf(row.cls) == ObjectKind::Sprite;
            // Only sprites get collision objects, and only when their row's collision type is not
            // None.
            EXPECT_EQ(objects_[i]->GetCollisionObject() != nullptr,
                      sprite && row.collision != CollisionType::None);
            if (sprite) {
                // The actor index comes from the row's image even for sprites without a collision
                // object.
                EXPECT_EQ(static_cast<const Kelvane::Sprite*>(objects_[i])->GetCollisionActorIndex(),
                          SlotOfImage(row.resource));
            }
            Physics2D::RigidBody* body = BodyOf(*objects_[i]);
            // A body exists exactly when the row is physical; rows without a body skip the force
            // check.
            ASSERT_EQ(body != nullptr, row.physical);
            if (!body)
                continue;
            std::vector<std::int32_t> kinds;
            // Empty slots are skipped, and the remaining kinds keep slot order, which is what
            // makes gravity-before-drag checkable.
            for (const auto& force : body->GetForces().GetSlots()) {
                if (force)
                    kinds.push_back(force->GetKind());
            }
            std::vector<std::int32_t> expected;
            if (row.gravity)
                expected.push_back(Physics2D::Force::kGravity);
            if (row.drag)
                expected.push_back(Physics2D::Force::kDrag);
            // A row with neither flag set expects an empty list.
            EXPECT_EQ(kinds, expected);
        }
    }

    // Filled by Build and empty otherwise, in which case Nth finds nothing.
    std::vector<Kelvane::GameObject*> objects_;
};

// One build for all the checks: building the game costs far more than
// looking at it.
TEST_P(Track, BuildsWhatTheRaceLooksUpWithTheValuesOfItsRows)
{
    // The checks run in this order against one build; an ASSERT failure ends only the check it is
    // in.
    Build();
    CheckLookups();
    CheckJoints();
    CheckSolvers();
    CheckSpotValues();
    CheckRowsBuilt();
}

TEST_P(Track, StepsThreeHundredFramesWithoutInputAndStaysFinite)
{
    Build();
    // Set after Build's single step, so only the following 300 frames use the fixed time; at 60
    // frames per second they cover five seconds.
    Game().SetFixedFrameTime(1000.0 / 60.0);
    Harness().Step(300);
    int bodies = 0;
    // Engine slots can be empty, so only non-null bodies are counted and checked.
    for (const auto& body : Game().GetPhysicsEngine()->GetRigidBodies()) {
        if (!body)
            continue;
        ++bodies;
        EXPECT_TRUE(Math::IsFinite(body->GetPosition()));
        EXPECT_TRUE(Math::IsFinite(body->GetVelocity()));
        EXPECT_TRUE(Math::IsFinite(body->GetOrientation()));
        EXPECT_TRUE(Math::IsFinite(body->GetAngularVelocity()));
    }
    // The live count must equal what CountLevel derives from the level, so stepping neither lost
    // nor added bodies.
    EXPECT_EQ(bodies, CountLevel(*Game().GetCurrentLevel()).bodies);
}

// Range is half-open, hence the +1: the parameters run 2 to 6 and are named Level2 to Level6.
INSTANTIATE_TEST_SUITE_P(Tracks, Track, ::testing::Range(kFirstTrack, kLastTabledTrack + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Every name the tracks' contact filters test is borne by an object of the
// track.
TEST(TrackRows, BearEveryNameOfTheirContactFilter)
{
    // Filter table i pairs with kLevels[kFirstTrack + i], so the five filters cover level indices
    // 2 to 6.
    const ContactFilterTable* filters[] = {&kContactFilterLevel1, &kContactFilterLevel2, &kContactFilterLevel3,
                                           &kContactFilterLevel4, &kContactFilterLevel5};
    for (unsigned track = 0; track < std::size(filters); ++track) {
        const LevelDef& level = *kLevels[kFirstTrack + track];
        SCOPED_TRACE(level.name);
        // A set, so a name used by several entries is checked and reported once.
        std::set<std::string_view> names;
        for (const StaticContactEntry& entry : filters[track]->staticEntries)
            names.insert(entry.name);
        // Friction and restitution settings each name a pair, and both names of every pair are
        // collected.
        for (const auto& settings : {filters[track]->frictionSettings, filters[track]->restitutionSettings}) {
            for (const ContactSetting& setting : settings)
                names.insert({setting.x, setting.y});
        }
        for (const ContactDecision& decision : filters[track]->decisions)
            names.insert({decision.x, decision.y});
        // Each name only has to match some row's name, of any kind.
        for (std::string_view name : names) {
            EXPECT_TRUE(std::ranges::any_of(level.objects, [&](const ObjectDef& row) { return row.name == name; }))
                << name;
        }
    }
}

// The rows of track 4 without a collision object: its eleven line pieces
// and its frame.
TEST(TrackRows, LeaveTrackFoursLinePiecesAndFrameWithoutCollision)
{
    std::multiset<std::string> without;
    // Collects the resource of every row whose collision type is None, not the row's name.
    for (const ObjectDef& row : kLevel4.objects) {
        if (row.collision == CollisionType::None)
            without.insert(row.resource);
    }
    // Exactly one FRAME and eleven LINE resources; an extra row without collision, or a missing
    // one, fails the multiset comparison.
    std::multiset<std::string> expected{"FRAME"};
    for (int piece = 0; piece < 11; ++piece)
        expected.insert("LINE");
    EXPECT_EQ(without, expected);
    // Also pins the actor slots those images resolve to, which CheckRowsBuilt compares sprites
    // against.
    EXPECT_EQ(SlotOfImage("LINE"), 14);
    EXPECT_EQ(SlotOfImage("FRAME"), 5);
}

TEST(TrackRows, KeepTheirLiteralsFilesAndBlocks)
{
    // Dereferences FirstRow directly, so the named text row must exist.
    const auto text = [](const LevelDef& level, const char* name) {
        return std::string(FirstRow(level, name, ObjectKind::Text)->text);
    };
    // Texts are compared byte for byte, including the run of spaces and whether a trailing newline
    // is present, which differs between levels.
    EXPECT_EQ(text(kLevel1, "slashCheckPointText"), "Checkpoint      /");
    EXPECT_EQ(text(kLevel3, "slashCheckPointText"), "Checkpoint      /\n");
    EXPECT_EQ(text(kLevel5, "slashCheckPointText"), "Checkpoint      /");
    EXPECT_EQ(text(kLevel1, "debugText"), "debugText\n");
    // Values the race's start sets anew, so only the rows still show them.
    EXPECT_EQ(FirstRow(kLevel1, "brake", ObjectKind::Sound)->volume, 0.8f);
    const ObjectDef& ghost = *FirstRow(kLevel2, "ghost", ObjectKind::Sprite);
    EXPECT_EQ(Math::Vector2D(ghost.x, ghost.y), Math::Vector2D(-210.0f, -10000.0f));
    EXPECT_EQ(std::string(FirstRow(kLevel1, "enter", ObjectKind::Sound)->resource), "rover - brake10.wav");
    EXPECT_EQ(FirstRow(kLevel3, "bigball", ObjectKind::Sprite)->cls, ObjectClass::Sprite);
    // Block n has mass n and inertia 10n, so block 3 has mass 3 and inertia 30, and it is nailed
    // by joint n-1 to the static body.
    for (int block = 1; block <= 7; ++block) {
        const ObjectDef& row = *FirstRow(kLevel3, "block" + std::to_string(block), ObjectKind::Sprite);
        EXPECT_EQ(row.cls, ObjectClass::HangingBlock);
        EXPECT_EQ(row.mass, static_cast<float>(block));
        EXPECT_EQ(row.inertia, 10.0f * static_cast<float>(block));
        // The first seven joints belong to blocks 1 to 7 in order, so joint block-1 must name this
        // row as its first object.
        const JointDef& nail = kLevel3.joints[static_cast<std::size_t>(block - 1)];
        EXPECT_EQ(kLevel3.objects[nail.first - 1].name, row.name);
        EXPECT_EQ(nail.second, 0u);
        // Only block 5's anchor point is pinned.
        if (block == 5) {
            EXPECT_EQ(std::make_pair(nail.x, nail.y), std::make_pair(1150.0f, -180.0f));
        }
    }
    // The first joint of kLevel2 is the elevator's slider, anchored to the static body.
    const JointDef& slider = kLevel2.joints[0];
    EXPECT_EQ(slider.kind, JointKind::Slider);
    EXPECT_EQ(std::string(kLevel2.objects[slider.first - 1].name), "elevator");
    EXPECT_EQ(slider.second, 0u);
}

TEST_F(TrackBuild, RebuildingTrackThreeJoinsOnlyTheNewBodies)
{
    // Starts level index 4, then restarts it twice; each pass checks the fresh build alone, so
    // anything the earlier build leaves behind shows up on the second pass.
    StartAtLevel(4);
    Harness().Step(1);
    for (int build = 0; build < 2; ++build) {
        Game().RestartLevel();
        Harness().Step(1);
        const std::vector<Kelvane::GameObject*> objects = LevelObjects(*Game().GetCurrentLevel());
        // Allowed joint ends: the static body plus the bodies of this build's objects.
        std::set<const Physics2D::RigidBody*> bodies{Physics2D::PhysicsEngine::GetStaticBody()};
        for (const Kelvane::GameObject* object : objects)
            bodies.insert(BodyOf(*object));
        const Physics2D::PhysicsEngine& physics = *Game().GetPhysicsEngine();
        // Nine joints after each restart, so joints from the previous build are not kept alongside
        // the new ones.
        ASSERT_EQ(physics.GetJoints().size(), 9u);
        for (const auto& joint : physics.GetJoints()) {
            EXPECT_TRUE(bodies.contains(joint->GetBody1()));
            EXPECT_TRUE(bodies.contains(joint->GetBody2()));
        }
        // Exactly 15 non-null bodies remain, so the restart removed the old bodies rather than
        // leaving them in the engine's slots.
        EXPECT_EQ(std::ranges::count_if(physics.GetRigidBodies(), [](const auto& body) { return body.Get() != nullptr; }),
                  15);
    }
}

// Track 2's slider joins two ends that no impulse moves: the elevator still
// travels by the velocity its class gives it.
TEST_F(TrackBuild, TrackTwosElevatorMovesAcrossItsSliderByItsVelocity)
{
    // Level index 3, whose first joint must act on the elevator, as the assertion below checks.
    StartAtLevel(3);
    Harness().Step(1);
    // Set after the first step, so each of the following 60 steps takes a fixed sixtieth of a
    // second.
    Game().SetFixedFrameTime(1000.0 / 60.0);
    Kelvane::GameObject* elevator = FindInLevel<Kelvane::Sprite>("elevator");
    ASSERT_NE(elevator, nullptr);
    ASSERT_EQ(Game().GetPhysicsEngine()->GetJoints()[0]->GetBody1(), BodyOf(*elevator));
    const Math::Vector2D start = elevator->GetPosition();
    // What the elevator's class sets when the race starts.
    ASSERT_TRUE(elevator->SetVelocity(Math::Vector2D(0.0f, 2.5f)));
    // One second; a velocity crosses the object's interface divided by the
    // physics scale.
    Harness().Step(60);
    const Math::Vector2D end = elevator->GetPosition();
    EXPECT_TRUE(Math::IsFinite(end));
    // The elevator moves only in y, so its x must be unchanged.
    EXPECT_FLOAT_EQ(end.x, start.x);
    // Over one second at 2.5 per second, y moves 2.5 times the physics scale in world units,
    // within 0.01.
    EXPECT_NEAR(end.y - start.y, 2.5f * Physics2D::PhysicsEngine::GetScale(), 0.01f);
    Math::Vector2D velocity;
    ASSERT_TRUE(elevator->GetVelocity(velocity));
    // The velocity read back is still 2.5, so the scale is applied in both directions across the
    // interface.
    EXPECT_FLOAT_EQ(velocity.y, 2.5f);
}

} // namespace
