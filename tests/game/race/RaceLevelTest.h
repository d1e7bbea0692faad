#pragma once

#include "framework/Layer.h"
#include "game/race/LevelScreenClass.h"
#include "tests/support/GameHarness.h"
#include "tests/support/RaceTestContent.h"

#include <functional>
#include <string>

namespace KelTest {

// The forces on the object's body.
int ForceCount(const Kelvane::GameObject& object);

// The race level's updates in which the countdown releases the car and
// starts the race.
inline constexpr int kReleaseUpdate = UpdatesIn(2.0);
inline constexpr int kStartUpdate = UpdatesIn(3.0);
// The time of that many of the game's updates, as the race reads it.
float RaceMilliseconds(int updates);

// A race on "level1" with the race content and whatever a test adds to its
// layer1; "update k" counts the race level's updates from its first.
class RaceLevelTest : public RaceTest
{
protected:
    using Extra = std::function<void(Kelvane::Layer& layer)>;

    // Seeds the medal file with gold, silver and bronze for "level1" (the
    // other tracks' as MedalTimeFile gives them) and the best-time file with
    // bestFile unless empty, builds the level and runs its first update.
    void StartTrack(const Extra& extra = {}, const std::string& medals = "30000\r\n40000\r\n50000",
                    const std::string& bestFile = "");
    LevelScreenClass& Race() const;
    // Steps until the race has started (kStartUpdate).
    void StepToStart();
    // One update of that many milliseconds.
    void StepMilliseconds(double milliseconds);
    // The file of the game's folder, empty when missing.
    std::string ReadFile(const std::string& relativePath) const;
};

} // namespace KelTest
