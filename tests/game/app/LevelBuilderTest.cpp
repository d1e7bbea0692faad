/*
 * Builds a synthetic level of three rows and one nail joint in place of track 2's content, then
 * checks what the factory made. The objects come in row order with rising IDs, and the text, sound
 * and sprite fields are copied from each row. The sprite gets a collision object and a rigid body
 * at its pose, and the joint is bound to the body of the current build. A client factory makes the
 * same objects with no collision or physics. Other cases feed an unknown image or a missing ground
 * file and expect one naming line on stderr, and restart or leave levels to see that the created
 * list follows only the current level.
 */
#include "collision/DynamicObject.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/data/generated/CollisionActors.h"
#include "game/data/generated/LevelData.h"
#include "physics/JointNail.h"
#include "physics/PhysicsEngine.h"
#include "tests/support/DunehopFixture.h"
#include "tests/support/StderrLines.h"
#include "tools/leveldump/LevelDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using KelTest::DunehopTest;

// A track's index, whose skeleton takes the test's content.
constexpr unsigned kTestLevel = 2;

// clang-format off
constexpr ObjectDef kRows[] = {
    {.cls = ObjectClass::Text, .name = "label", .resource = "credits", .text = "Lap\n", .x = -20.5f, .y = 14.0f, .z = 0.3f},
    {.cls = ObjectClass::Sound, .name = "horn", .resource = "horn.wav", .x = 3.0f, .volume = 0.8f},
    {.cls = ObjectClass::Sprite, .name = "ball", .resource = "bigBall", .x = 100.0f, .y = 50.0f, .rot = 30.0f,
     .z = 0.12f, .collision = CollisionType::Geometric, .thickness = 10.0f, .idle = true, .physical = true,
     .mass = 3.0f, .inertia = 15.0f, .gravity = true, .drag = true, .vx = 1.0f, .vy = 2.0f, .angvel = 5.0f},
};
// The one joint: the tests expect its first body to be the ball's rigid body and its anchor to be
// the ball's position (100, 50).
constexpr JointDef kJoints[] = {{.kind = JointKind::Nail, .x = 100.0f, .y = 50.0f, .first = 3, .second = 0}};
// clang-format on
constexpr LevelDef kSyntheticLevel{kTestLevel, "level1", kRows, kJoints};

// Keeps what a synthetic build left behind, so each test reads it after BuildSynthetic has
// returned.
class LevelBuilder : public DunehopTest
{
protected:
    // The synthetic level in place of the track's content; what the build
    // leaves is looked at before the first layer pass.
    void BuildSynthetic(MyLevelFactory* factory)
    {
        // The game is started first and the content builder installed after, because the level is
        // only built by the step below; null keeps the fixture's own factory, and a test may pass
        // a ClientLevelFactory.
        StartAtLevel(kTestLevel, factory);
        // Runs inside the build, before any layer pass, and adds up how many layer1 objects answer
        // to each row's name: 3 in all when each of the three names is found once.
        Factory().SetContentBuilder(kTestLevel, [this](MyLevelFactory& built, unsigned) {
            built.BuildLevelObjects(kSyntheticLevel);
            for (const ObjectDef& row : kRows) {
                std::vector<Kelvane::GameObject*> named;
                built.GetLayer1()->GetGameObjectsByName(row.name, named);
                foundByName_ += named.size();
            }
        });
        // This one step builds the level, and with it runs the content builder.
        Harness().Step(1);
        // A copy taken right after the build, so later steps or restarts leave objects_ as it is.
        objects_ = Factory().GetCreatedObjects();
    }

    // Sum over all rows of the name lookups done inside the builder.
    std::size_t foundByName_ = 0;
    std::vector<Kelvane::GameObject*> objects_;
};

TEST_F(LevelBuilder, RunsEachRecipeInRowOrder)
{
    BuildSynthetic(nullptr);
    EXPECT_EQ(foundByName_, 3u);
    ASSERT_EQ(objects_.size(), 3u);
    // The level holds exactly the factory's created objects, in the same order.
    EXPECT_EQ(LevelObjects(*Game().GetCurrentLevel()), objects_);
    // The IDs rise with row order, so the rows were built one after another, first to last.
    EXPECT_LT(objects_[0]->GetID(), objects_[1]->GetID());
    EXPECT_LT(objects_[1]->GetID(), objects_[2]->GetID());

    auto* text = dynamic_cast<Kelvane::Text*>(objects_[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Lap\n");
    EXPECT_EQ(text->GetPosition(), Math::Vector2D(-20.5f, 14.0f));
    EXPECT_EQ(text->GetZOrder(), 0.3f);
    auto* sound = dynamic_cast<Kelvane::Sound*>(objects_[1]);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetVolume(), 0.8f);
    // No row field asks for looping or playing, so the sound is built quiet and not looping.
    EXPECT_FALSE(sound->GetLooping());
    EXPECT_FALSE(sound->IsPlaying());

    auto* ball = dynamic_cast<Kelvane::Sprite*>(objects_[2]);
    ASSERT_NE(ball, nullptr);
    // The image's collision-actor slot: the sprite's index and its collision object's actor must
    // both point to it.
    const int slot = SlotOfImage("bigBall");
    EXPECT_EQ(ball->GetCollisionActorIndex(), slot);
    EXPECT_EQ(ball->GetCurrentAnimationName(), "bigBall");
    const Collision2D::DynamicObject* collision = ball->GetCollisionObject();
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->collisionActor, Factory().GetCollisionActor(static_cast<unsigned>(slot)));
    // The row's CollisionType::Geometric reads back as 1.
    EXPECT_EQ(collision->GetCollisionType(), 1);
    EXPECT_EQ(collision->GetCollisionThickness(), 10.0f);
    EXPECT_TRUE(collision->GetUpdateOnIdle());
    // At the object's pose, with no sweep from the origin.
    EXPECT_EQ(collision->position, Math::Vector2D(100.0f, 50.0f));
    EXPECT_EQ(collision->oldPosition, collision->position);
    EXPECT_FLOAT_EQ(collision->orientation, 30.0f);
    EXPECT_EQ(collision->oldOrientation, collision->orientation);

    Physics2D::PhysicsEngine& physics = *Game().GetPhysicsEngine();
    // The ball's physics id, cast to the engine's id type, finds its rigid body.
    Physics2D::RigidBody* body = physics.GetRigidBody(static_cast<std::int32_t>(ball->GetPhysicsId()));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetPosition(), Math::Vector2D(100.0f, 50.0f));
    EXPECT_FLOAT_EQ(body->GetOrientation(), 30.0f);
    EXPECT_EQ(body->GetMassProperties().GetMass(), 3.0f);
    EXPECT_EQ(body->GetMassProperties().GetInertia(), 15.0f);
    // No row field sets a centre, so both the body's centre of mass and the sprite's centre stay
    // at the origin.
    EXPECT_EQ(body->GetMassProperties().GetCenterOfMass(), Math::Vector2D(0.0f, 0.0f));
    EXPECT_EQ(ball->GetCenter(), Math::Vector2D(0.0f, 0.0f));
    const auto& forces = body->GetForces().GetSlots();
    // The row's gravity and drag flags give exactly two force slots, gravity first.
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_EQ(forces[0]->GetKind(), Physics2D::Force::kGravity);
    EXPECT_EQ(forces[1]->GetKind(), Physics2D::Force::kDrag);
    float angularVelocity = 0.0f;
    // The value comes back through the out-parameter, and the call must report success; the row's
    // angvel of 5 is read back.
    ASSERT_TRUE(ball->GetAngularVelocity(angularVelocity));
    EXPECT_FLOAT_EQ(angularVelocity, 5.0f);

    // One JointDef gives exactly one joint in the engine.
    ASSERT_EQ(physics.GetJoints().size(), 1u);
    const auto* nail = dynamic_cast<const Physics2D::JointNail*>(physics.GetJoints()[0].Get());
    ASSERT_NE(nail, nullptr);
    EXPECT_EQ(nail->GetBody1(), body);
    EXPECT_EQ(nail->GetAnchor(), Math::Vector2D(100.0f, 50.0f));
}

TEST_F(LevelBuilder, AClientMakesTheObjectsWithoutCollisionBodiesOrJoints)
{
    BuildSynthetic(new ClientLevelFactory());
    ASSERT_EQ(objects_.size(), 3u);
    auto* ball = dynamic_cast<Kelvane::Sprite*>(objects_[2]);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->GetCollisionActorIndex(), SlotOfImage("bigBall"));
    // A client build keeps the row's position and the image's actor slot, but makes no collision
    // object and leaves the physics id at 0.
    EXPECT_EQ(ball->GetCollisionObject(), nullptr);
    EXPECT_EQ(ball->GetPhysicsId(), 0u);
    EXPECT_EQ(ball->GetPosition(), Math::Vector2D(100.0f, 50.0f));
    // No joints at all, even though the level defines one.
    EXPECT_TRUE(Game().GetPhysicsEngine()->GetJoints().empty());
}

TEST_F(LevelBuilder, EveryJointReadsTheBodiesOfItsOwnBuild)
{
    BuildSynthetic(nullptr);
    // Two restarts after the first build: each rebuild must leave one joint, bound to the new
    // ball's body and not to a body from an earlier build.
    for (int build = 0; build < 2; ++build) {
        Game().RestartLevel();
        Harness().Step(1);
        const std::vector<Kelvane::GameObject*>& objects = Factory().GetCreatedObjects();
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(LevelObjects(*Game().GetCurrentLevel()), objects);
        const Physics2D::PhysicsEngine& physics = *Game().GetPhysicsEngine();
        ASSERT_EQ(physics.GetJoints().size(), 1u);
        EXPECT_EQ(physics.GetJoints()[0]->GetBody1(),
                  physics.GetRigidBody(static_cast<std::int32_t>(objects[2]->GetPhysicsId())));
    }
}

TEST_F(LevelBuilder, AnImageWithoutActorGivesASpriteWithoutCollisionAndOneLine)
{
    // Static, so the content builder below, which captures nothing, can still reach kLevel when it
    // runs during the step.
    static constexpr ObjectDef kUnknown[] = {{.cls = ObjectClass::Sprite, .name = "stray", .resource = "NO_SUCH_IMAGE"}};
    static constexpr LevelDef kLevel{kTestLevel, "level1", kUnknown, {}};
    StartAtLevel(kTestLevel);
    Factory().SetContentBuilder(kTestLevel, [](MyLevelFactory& factory, unsigned) { factory.BuildLevelObjects(kLevel); });
    // Only the build's output is captured, and the image's error must be in it.
    testing::internal::CaptureStderr();
    Harness().Step(1);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(Factory().GetCreatedObjects().size(), 1u);
    const auto* stray = dynamic_cast<const Kelvane::Sprite*>(Factory().GetCreatedObjects()[0]);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->GetCollisionObject(), nullptr);
    // With no actor for the image, the sprite keeps the no-actor index and gets no collision
    // object.
    EXPECT_EQ(stray->GetCollisionActorIndex(), Kelvane::kNoCollisionActor);
    // The message names the image inside double quotes.
    EXPECT_NE(errors.find("\"NO_SUCH_IMAGE\""), std::string::npos) << errors;
}

TEST_F(LevelBuilder, AMissingCollisionFileIsNamedOnceAndTheLevelStillBuilds)
{
    StartAtLevel(0);
    // Level 0 gets ground files for layers 0 and 2, one segment each; layer 1's file is left
    // absent.
    for (const unsigned layer : {0u, 2u})
        Harness().WriteStaticCollision(0, layer, std::vector<KelTest::StaticSegment>(1), {});
    testing::internal::CaptureStderr();
    Harness().Step(1);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The splash still builds all its 8 objects.
    EXPECT_EQ(CountLevel(*Game().GetCurrentLevel()).objects, 8);
    // The content's pictures and sounds are not written: they say so too.
    std::istringstream lines(errors);
    std::string aboutGround;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Ground "))
            aboutGround += line + "\n";
    }
    // Exactly one Ground line, naming the full path of layer 1's file and the system's reason.
    KelTest::ExpectOneLineNaming(aboutGround,
                                 Harness().Folder().Path() + "/" + KelTest::GameHarness::StaticCollisionFile(0, 1),
                                 "No such file or directory");
}

TEST_F(LevelBuilder, RebuildingAndLeavingKeepOnlyTheNewLevelsObjects)
{
    StartAtLevel(1);
    Harness().Step(1);
    for (int build = 0; build < 3; ++build) {
        Game().RestartLevel();
        Harness().Step(1);
        const std::vector<Kelvane::GameObject*> objects = LevelObjects(*Game().GetCurrentLevel());
        // Every restart leaves exactly 70 objects, so the earlier builds' objects are not kept
        // alongside.
        EXPECT_EQ(objects.size(), 70u);
        EXPECT_EQ(Factory().GetCreatedObjects(), objects);
    }
    // Leaving for the splash swaps the created list for the splash's own 8 objects.
    Game().GoToLevel("splash");
    Harness().Step(1);
    EXPECT_EQ(Factory().GetCreatedObjects(), LevelObjects(*Game().GetCurrentLevel()));
    EXPECT_EQ(Factory().GetCreatedObjects().size(), 8u);
}

} // namespace
