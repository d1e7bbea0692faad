#include "collision/CollisionEngine.h"
#include "framework/Game.h"
#include "sound/SoundEngine.h"
#include "tests/support/GameFixture.h"

#include <AL/al.h>
#include <gtest/gtest.h>

namespace {

using GameConstruction = KelTest::GameTest;

TEST_F(GameConstruction, OwnsReadyEnginesAndNoLevel)
{
    EXPECT_EQ(Kelvane::Game::GetInstance(), &Game());
    ASSERT_NE(Game().GetCollisionEngine(), nullptr);
    EXPECT_EQ(Game().GetCollisionEngine()->GetLayerCount(), 0);
    EXPECT_NE(Game().GetPhysicsEngine(), nullptr);
    EXPECT_NE(Game().GetNetworkEngine(), nullptr);
    EXPECT_NE(Game().GetSceneGraph(), nullptr);
    EXPECT_EQ(Game().GetCurrentLevel(), nullptr);
    EXPECT_EQ(Game().GetCurrentLevelIndex(), 0u);

    ASSERT_NE(Game().GetSoundEngine(), nullptr);
    EXPECT_TRUE(Game().GetSoundEngine()->IsInitialised());
    EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_INVERSE_DISTANCE_CLAMPED);
}

} // namespace
