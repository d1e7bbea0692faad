/*
 * Tests that each named-sound call finds a level's Sound by name and acts on it. It also tests
 * that the call tells the observer one entry per action taken. Names with no Sound behind them,
 * including a Text that bears a sound's name, are ignored and reported nowhere.
 */
#include "framework/Sound.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "tests/support/RaceTestContent.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using KelTest::RaceTest;

TEST_F(RaceTest, NamedSoundsActOnTheLevelsSoundsOnly)
{
    StartRace();
    Harness().Step(2);
    std::vector<std::pair<std::string, NamedSoundAction>> told;
    // Each call that acts is recorded in order, so the expected list fixes both the actions and
    // their count.
    SetNamedSoundObserver([&told](const std::string& name, NamedSoundAction action) { told.emplace_back(name, action); });

    auto* boost = FindObjectByName<Kelvane::Sound>("boost");
    PlayNamedSound("boost");
    EXPECT_TRUE(boost->IsPlaying());
    // A second play of a sound that is already playing still reaches the observer.
    PlayNamedSound("boost");
    RestartNamedSound("boost");
    EXPECT_TRUE(boost->IsPlaying());
    StopNamedSound("boost");
    EXPECT_FALSE(boost->IsPlaying());
    constexpr const char* kVolumes[] = {"accelerate", "brake", "noSuchSound"};
    // noSuchSound is skipped, so only two volume entries are told.
    SetNamedSoundVolumes(kVolumes, 0.25f);
    EXPECT_EQ(FindObjectByName<Kelvane::Sound>("brake")->GetVolume(), 0.25f);
    // Absent sounds do nothing; a text of a sound's name is no sound.
    PlayNamedSound("noSuchSound");
    RestartNamedSound("timingText");
    // Cleared so that later calls stop writing into this test's local vector.
    SetNamedSoundObserver(nullptr);

    const std::vector<std::pair<std::string, NamedSoundAction>> expected = {
        {"boost", NamedSoundAction::kPlay},       {"boost", NamedSoundAction::kPlay},
        {"boost", NamedSoundAction::kRestart},    {"boost", NamedSoundAction::kStop},
        {"accelerate", NamedSoundAction::kSetVolume}, {"brake", NamedSoundAction::kSetVolume}};
    EXPECT_EQ(told, expected);
}

} // namespace
