/*
 * Shared helpers for the race-level tests. StartTrack builds level1 from the race content plus a
 * test's own objects, seeds the medal and best-time files and runs the first update. Race,
 * StepToStart and StepMilliseconds then drive the current race level through the harness. ReadFile
 * reads the saved files back.
 */
#include "tests/game/race/RaceLevelTest.h"

#include "framework/Game.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TemporaryFolder.h"

#include "physics/Forces.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace KelTest {

namespace {

// The index StartRace is given for the track the fixture calls level1.
constexpr unsigned kLevel1Index = 2;

} // namespace

float RaceMilliseconds(int updates)
{
    // The product is computed in double before narrowing, so with 60 updates a second, 3 updates
    // give 50.0.
    return static_cast<float>(updates * 1000.0 / Kelvane::UpdateClock::kUpdatesPerSecond);
}

int ForceCount(const Kelvane::GameObject& object)
{
    Physics2D::RigidBody* body =
        Kelvane::Game::GetInstance()->GetPhysicsEngine()->GetRigidBody(static_cast<std::int32_t>(object.GetPhysicsId()));
    const auto& slots = body->GetForces().GetSlots();
    // Only slots that hold a force are counted; empty slots are skipped.
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const auto& force) { return force.Get(); }));
}

void RaceLevelTest::StartTrack(const Extra& extra, const std::string& medals, const std::string& bestFile)
{
    // The callback copies extra rather than keeping a reference to the caller's argument.
    StartRace(kLevel1Index, [extra](MyLevelFactory& factory, unsigned index) {
        BuildRaceContent(factory, index);
        if (extra)
            extra(*factory.GetLayer1());
    });
    // The files are written before stepping, so the level finds them when it is built.
    Harness().WriteFile("Saves/level.txt", MedalTimeFile(medals));
    if (!bestFile.empty())
        Harness().WriteFile("Saves/user.txt", bestFile);
    // The first step builds the level, the second runs its first update.
    Harness().Step(2);
    ASSERT_NE(CurrentRaceLevel(), nullptr);
    ASSERT_EQ(Race().GetTime(), RaceMilliseconds(1));
}

LevelScreenClass& RaceLevelTest::Race() const
{
    return *CurrentRaceLevel();
}

void RaceLevelTest::StepToStart()
{
    // The loop is bounded by kStartUpdate, so a race that never starts ends the loop and fails the
    // assertion instead of stepping forever.
    for (int update = 1; update <= kStartUpdate && !Race().IsStarted(); ++update)
        Harness().Step(1);
    ASSERT_TRUE(Race().IsStarted());
}

void RaceLevelTest::StepMilliseconds(double milliseconds)
{
    Game().SetFixedFrameTime(milliseconds);
    Harness().Step(1);
    // Restoring the harness default keeps later steps at the normal frame time.
    Game().SetFixedFrameTime(GameHarness::kFixedFrameTime);
}

std::string RaceLevelTest::ReadFile(const std::string& relativePath) const
{
    std::ifstream file(Harness().Folder().Path() + "/" + relativePath, std::ios::binary);
    // A missing file leaves the stream failed, so no characters are read and the result is empty.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace KelTest
