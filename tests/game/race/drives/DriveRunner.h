#pragma once

#include "game/app/MyLevelFactory.h"
#include "tests/game/race/drives/Drive.h"
#include "tests/support/DunehopFixture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Runs scripted drives on the real game headless: a track of the game's own
// levels with the generated resources, ground and medal file, stepped without
// drawing, by default at the game's locked rate.
namespace Drives {

// Drawn-frame durations in milliseconds.
inline constexpr double kGameFrameTime = 1000.0 / 60.0;

// The body's pose bit for bit.
struct Pose
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t angle = 0;

    bool operator==(const Pose&) const = default;
};

// The state after a frame, for a tool that prints a drive's course.
struct Sample
{
    std::size_t step = 0;
    int frame = 0;
    float raceTime = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
    int checkPoints = 0;
};

struct Outcome
{
    // Empty when the drive reached the finish with every checkpoint.
    std::string failure;
    // Whole milliseconds, as the race counts its best time.
    std::int32_t finishTime = 0;
    // The best time the race holds at the end.
    std::int32_t bestTime = 0;
    int frames = 0;
    Pose pose;
    bool gold = false;
    // Where the ghost stood once the countdown was over.
    float ghostX = 0.0f;
    float ghostY = 0.0f;
    // The keys held in each update of the run, in order.
    std::vector<Keys> updateKeys;
};

// The track's level factory, counting the levels it builds: a second build is
// a restart.
class CountingFactory : public MyLevelFactory
{
public:
    Kelvane::Level* CreateLevel(int index) override
    {
        ++builds;
        return MyLevelFactory::CreateLevel(index);
    }

    int builds = 0;
};

class DriveRunner
{
public:
    // The game, in a folder holding the generated resources and only the
    // generated medal file under Saves/, about to build track (1 to 10). Its
    // drawn frames last frameTimes in turn (milliseconds), each running the
    // updates of 1/60 s that its time holds as the game runs them.
    explicit DriveRunner(unsigned track, std::vector<double> frameTimes = {kGameFrameTime});

    using Observer = std::function<void(const Sample&)>;
    // Drives the steps from the level's build, looking at the game and
    // changing keys once a drawn frame as a player does; observe sees every
    // frame.
    Outcome Run(std::span<const Step> steps, const Observer& observe = {});
    // Holds the keys given for each update from the level's build, in drawn
    // frames of updatesPerFrame updates each; the keys of one frame must be
    // the same. Runs until the keys run out; no finish is asked for.
    Outcome Play(std::span<const Keys> updateKeys, int updatesPerFrame);
    // A new game in the same folder, so the saves of the last run stay: the
    // next Run is a second attempt.
    void Rebuild();
    // One drawn frame of the game's own length with the keys held, after a
    // run: a load or a replay goes on from there.
    void Drive(Keys keys);

    KelTest::DunehopGame& Fixture() { return *game_; }
    const CountingFactory& Factory() const { return *factory_; }

private:
    void HoldKeys(Keys keys);
    // The first pass, which builds the level; false, with the failure, when
    // it builds no race level.
    bool Start(Outcome& outcome);
    // One drawn frame of that many milliseconds with the keys held, which
    // the outcome notes for each of its updates.
    void StepFrame(Keys keys, double milliseconds, Outcome& outcome);
    // Empty, or what went wrong in the last frame.
    std::string Check() const;
    // The finishing time, medal and pose of the race as it stands.
    static void TakeResult(Outcome& outcome);

    unsigned track_;
    std::vector<double> frameTimes_;
    Core::SmartPointer<CountingFactory> factory_;
    std::unique_ptr<KelTest::DunehopGame> game_;
};

// "right", "bodyX >= 1200" and the like, as the tables and the tool write them.
std::string KeysName(Keys keys);
std::string Describe(const Condition& condition);

} // namespace Drives
