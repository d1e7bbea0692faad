#include "tests/game/race/drives/DriveRunner.h"

#include "framework/Game.h"
#include "framework/Sprite.h"
#include "game/common/GameUtilities.h"
#include "game/race/LevelScreenClass.h"
#include "game/race/RaceObjects.h"
#include "math/Vector2D.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "platform/EngineKeyTable.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <sstream>
#include <utility>

namespace Drives {

namespace {

// The first track's level index.
constexpr unsigned kFirstTrackLevel = 2;
// The race's number for a gold medal.
constexpr std::int32_t kGoldMedal = 1;

// A missing body or object gives NaN. Both >= and <= are false for NaN, so such a condition never
// holds and the step runs until its frame limit.
float Measured(const Condition& condition, const LevelScreenClass& race)
{
    const auto* body = FindObjectByName<Kelvane::Sprite>(kCarBody);
    const Kelvane::GameObject* named =
        condition.object ? FindObjectByName<Kelvane::GameObject>(condition.object) : nullptr;
    switch (condition.measure) {
    case Measure::kBodyX:
        return body ? body->GetPositionX() : NAN;
    case Measure::kBodyY:
        return body ? body->GetPositionY() : NAN;
    case Measure::kRaceTime:
        // Reads 0 before the race starts, so "raceTime >= x" with x > 0 waits for the start.
        return race.IsStarted() ? race.GetTime() : 0.0f;
    case Measure::kCheckPoints:
        return static_cast<float>(race.GetCollectedCheckPoints());
    case Measure::kObjectX:
        return named ? named->GetPositionX() : NAN;
    case Measure::kObjectY:
        return named ? named->GetPositionY() : NAN;
    case Measure::kObjectAngle:
        return named ? named->GetRotationAngle() : NAN;
    case Measure::kBodyXFrom:
        return body && named ? body->GetPositionX() - named->GetPositionX() : NAN;
    case Measure::kFinished:
        // Holds asks the race itself.
        break;
    }
    return NAN;
}

bool Holds(const Condition& condition, const LevelScreenClass& race)
{
    // "finished" is asked of the race, not measured.
    if (condition.measure == Measure::kFinished)
        return race.IsFinished();
    const float value = Measured(condition, race);
    return condition.compare == Compare::kAtLeast ? value >= condition.value : value <= condition.value;
}

// Default stream formatting, six significant digits: 1200 gives "1200" and 0.5 gives "0.5".
std::string FormatNumber(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::string KeysName(Keys keys)
{
    switch (keys) {
    case Keys::kNone:
        return "none";
    case Keys::kLeft:
        return "left";
    case Keys::kRight:
        return "right";
    case Keys::kDown:
        return "down";
    }
    // Reached only for a keys value outside the four named ones.
    return "?";
}

// Gives the same text form that the steps file uses, for failure messages.
std::string Describe(const Condition& condition)
{
    std::string measure;
    switch (condition.measure) {
    case Measure::kBodyX:
        measure = "bodyX";
        break;
    case Measure::kBodyY:
        measure = "bodyY";
        break;
    case Measure::kRaceTime:
        measure = "raceTime";
        break;
    case Measure::kCheckPoints:
        measure = "checkPoints";
        break;
    case Measure::kObjectX:
        measure = std::string("objectX ") + condition.object;
        break;
    case Measure::kObjectY:
        measure = std::string("objectY ") + condition.object;
        break;
    case Measure::kObjectAngle:
        measure = std::string("objectAngle ") + condition.object;
        break;
    case Measure::kBodyXFrom:
        measure = std::string("bodyXFrom ") + condition.object;
        break;
    case Measure::kFinished:
        return "finished";
    }
    return measure + (condition.compare == Compare::kAtLeast ? " >= " : " <= ") + FormatNumber(condition.value);
}

// Track 1 starts level index 2, since track + kFirstTrackLevel − 1 = 2.
DriveRunner::DriveRunner(unsigned track, std::vector<double> frameTimes)
    : track_(track)
    , frameTimes_(std::move(frameTimes))
    , factory_(new CountingFactory())
    , game_(std::make_unique<KelTest::DunehopGame>(factory_.Get(), track + kFirstTrackLevel - 1))
{
    game_->Harness().UseGeneratedGame();
}

void DriveRunner::Rebuild()
{
    game_->Rebuild();
}

// One update at the game's own frame time.
void DriveRunner::Drive(Keys keys)
{
    game_->Game().SetPassDuration(kGameFrameTime);
    HoldKeys(keys);
    game_->Harness().StepWithoutDrawing(1);
}

// All three keys are set on every call, so keys held on the previous frame are released; kNone
// releases them all.
void DriveRunner::HoldKeys(Keys keys)
{
    KelTest::GameHarness& harness = game_->Harness();
    const auto set = [&](int key, bool held) { held ? harness.Hold(key) : harness.Release(key); };
    set(Input::EngineKey::kLeft, keys == Keys::kLeft);
    set(Input::EngineKey::kRight, keys == Keys::kRight);
    set(Input::EngineKey::kDown, keys == Keys::kDown);
}

bool DriveRunner::Start(Outcome& outcome)
{
    // The count is reset before the first pass builds the level, so Check expects exactly 1 build;
    // any later build means the level restarted.
    factory_->builds = 0;
    HoldKeys(Keys::kNone);
    // The first pass builds the level.
    game_->Harness().StepWithoutDrawing(1);
    if (CurrentRaceLevel())
        return true;
    outcome.failure = "track " + std::to_string(track_) + ": no race level";
    return false;
}

// One drawn frame of the given length. updateKeys gains one entry per game update the pass ran,
// each with this frame's keys.
void DriveRunner::StepFrame(Keys keys, double milliseconds, Outcome& outcome)
{
    Kelvane::Game& game = game_->Game();
    game.SetPassDuration(milliseconds);
    HoldKeys(keys);
    game_->Harness().StepWithoutDrawing(1);
    ++outcome.frames;
    outcome.updateKeys.insert(outcome.updateKeys.end(), static_cast<std::size_t>(game.GetPassUpdates()), keys);
}

std::string DriveRunner::Check() const
{
    if (factory_->builds != 1)
        return "the level restarted";
    for (const auto& body : game_->Game().GetPhysicsEngine()->GetRigidBodies()) {
        if (body && (!Math::IsFinite(body->GetPosition()) || !std::isfinite(body->GetOrientation())))
            return "a body's pose is not finite";
    }
    return {};
}

Outcome DriveRunner::Run(std::span<const Step> steps, const Observer& observe)
{
    Outcome outcome;
    if (!Start(outcome))
        return outcome;
    const LevelScreenClass* race = CurrentRaceLevel();
    // Cycles through the frame durations across all steps, not restarting per step.
    std::size_t nextFrameTime = 0;
    // The ghost's place is taken once, on the first frame after the race starts.
    bool ghostSeen = false;
    const auto fail = [&](std::size_t index, const std::string& failure) {
        const Step& step = steps[index];
        std::ostringstream out;
        out << "track " << track_ << ", step " << index + 1 << " {"
            << (step.repeat > 0 ? "repeat " + std::to_string(step.repeat) : KeysName(step.keys)) << ", "
            << Describe(step.until) << ", " << step.frameLimit << "}: " << failure;
        if (const auto* body = FindObjectByName<Kelvane::Sprite>(kCarBody))
            out << "; body at (" << body->GetPositionX() << ", " << body->GetPositionY() << ")";
        outcome.failure = out.str();
    };
    // The Repeat step whose steps run (kNoRepeat when none), and the frames
    // spent under it in all and before the pass through its steps that runs
    // now.
    constexpr std::size_t kNoRepeat = static_cast<std::size_t>(-1);
    std::size_t repeat = kNoRepeat;
    int repeatFrames = 0;
    int passStart = 0;
    std::size_t i = 0;
    while (i < steps.size() && outcome.failure.empty()) {
        const Step& step = steps[i];
        if (step.repeat > 0) {
            // A repeat inside a repeat, or a count that reaches the table's end, fails. The loop
            // then stops at its next test.
            if (repeat != kNoRepeat || steps.size() - i <= static_cast<std::size_t>(step.repeat))
                fail(i, "repeats a repeat or steps past the table's end");
            repeat = i;
            repeatFrames = 0;
            passStart = 0;
            ++i;
            continue;
        }
        const auto repeatEnds = [&] { return repeat != kNoRepeat && Holds(steps[repeat].until, *race); };
        bool ended = false;
        // The condition is tested before each frame, so a step already met takes no frame.
        for (int frame = 0; !Holds(step.until, *race); ++frame) {
            if (repeatEnds()) {
                ended = true;
                break;
            }
            // frame counts only this step's current pass, while repeatFrames counts every frame
            // under the repeat.
            if (frame == step.frameLimit) {
                fail(i, "not met within " + std::to_string(step.frameLimit) + " frames");
                break;
            }
            if (repeat != kNoRepeat && repeatFrames == steps[repeat].frameLimit) {
                fail(repeat, "not met within " + std::to_string(repeatFrames) + " frames");
                break;
            }
            StepFrame(step.keys, frameTimes_[nextFrameTime], outcome);
            nextFrameTime = (nextFrameTime + 1) % frameTimes_.size();
            ++repeatFrames;
            if (const std::string failure = Check(); !failure.empty()) {
                fail(i, failure);
                break;
            }
            race = CurrentRaceLevel();
            if (race->IsStarted() && !ghostSeen) {
                if (const auto* ghost = FindObjectByName<Kelvane::Sprite>("ghost")) {
                    outcome.ghostX = ghost->GetPositionX();
                    outcome.ghostY = ghost->GetPositionY();
                }
                ghostSeen = true;
            }
            if (observe) {
                const auto* body = FindObjectByName<Kelvane::Sprite>(kCarBody);
                // Reports the step index, the frame within the step, the race time (0 before the
                // start), the body's pose (NaN without a body) and the checkpoints.
                observe({i, frame, race->IsStarted() ? race->GetTime() : 0.0f, body ? body->GetPositionX() : NAN,
                         body ? body->GetPositionY() : NAN, body ? body->GetRotationAngle() : NAN,
                         race->GetCollectedCheckPoints()});
            }
        }
        if (repeat == kNoRepeat || !outcome.failure.empty()) {
            ++i;
            continue;
        }
        // Index of the repeat's last inner step. For example, a repeat at 3 with count 2 runs
        // steps 4 and 5, so last is 5.
        const std::size_t last = repeat + static_cast<std::size_t>(steps[repeat].repeat);
        // The block ends when its condition stopped a step early or holds after its last step;
        // control then jumps past it.
        if (ended || (i == last && repeatEnds())) {
            i = last + 1;
            repeat = kNoRepeat;
        } else if (i == last) {
            // A pass without a frame would repeat for ever.
            if (repeatFrames == passStart)
                fail(repeat, "its steps end without a frame");
            passStart = repeatFrames;
            // Back to the first inner step for another pass.
            i = repeat + 1;
        } else {
            ++i;
        }
    }
    // Keys are released whether the drive passed or failed.
    HoldKeys(Keys::kNone);
    if (!outcome.failure.empty())
        return outcome;
    if (!race->IsFinished()) {
        outcome.failure = "track " + std::to_string(track_) + ": the steps end before the finish";
        return outcome;
    }
    // TakeResult still runs after this failure, so the outcome carries the time as well.
    if (race->GetCollectedCheckPoints() != race->GetTotalCheckPoints()) {
        outcome.failure = "track " + std::to_string(track_) + ": finished with " +
                          std::to_string(race->GetCollectedCheckPoints()) + " of " +
                          std::to_string(race->GetTotalCheckPoints()) + " checkpoints";
    }
    TakeResult(outcome);
    return outcome;
}

// Splits the per-update keys into drawn frames of updatesPerFrame updates. For example, 7 updates
// at 3 per frame give frames of 3, 3 and 1, each stepped at 3 game frames' time.
Outcome DriveRunner::Play(std::span<const Keys> updateKeys, int updatesPerFrame)
{
    Outcome outcome;
    if (!Start(outcome))
        return outcome;
    const auto perFrame = static_cast<std::size_t>(updatesPerFrame);
    for (std::size_t update = 0; update < updateKeys.size() && outcome.failure.empty(); update += perFrame) {
        const std::span<const Keys> frame = updateKeys.subspan(update, std::min(perFrame, updateKeys.size() - update));
        // A drawn frame holds one set of keys, so the updates inside it must all agree.
        if (std::adjacent_find(frame.begin(), frame.end(), std::not_equal_to<>()) != frame.end()) {
            outcome.failure = "the keys change inside the drawn frame from update " + std::to_string(update);
            break;
        }
        StepFrame(frame.front(), kGameFrameTime * updatesPerFrame, outcome);
        // Check gives an empty string when all is well, so the loop stops at the first fault.
        outcome.failure = Check();
    }
    HoldKeys(Keys::kNone);
    if (outcome.failure.empty())
        TakeResult(outcome);
    return outcome;
}

void DriveRunner::TakeResult(Outcome& outcome)
{
    const LevelScreenClass* race = CurrentRaceLevel();
    // The race time is truncated to whole units.
    outcome.finishTime = static_cast<std::int32_t>(race->GetTime());
    outcome.bestTime = race->GetBestTime();
    // Gold needs medal 1 on a race that did not fail.
    outcome.gold = race->GetMedal() == kGoldMedal && !race->IsFailed();
    const auto* body = FindObjectByName<Kelvane::Sprite>(kCarBody);
    // The pose is stored as the floats' bit patterns, so two drives compare exactly.
    outcome.pose = {std::bit_cast<std::uint32_t>(body->GetPositionX()),
                    std::bit_cast<std::uint32_t>(body->GetPositionY()),
                    std::bit_cast<std::uint32_t>(body->GetRotationAngle())};
}

} // namespace Drives
