#pragma once

#include "framework/Level.h"
#include "framework/StepTime.h"
#include "game/race/BackgroundClass.h"
#include "game/race/HUDClass.h"
#include "game/race/PlaybackClass.h"
#include "game/screens/TrackClearClass.h"
#include "game/screens/TrackFailClass.h"
#include "game/screens/TrackPauseClass.h"
#include "math/Vector2D.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Kelvane {
class Sprite;
}

class MountedTextClass;

// The level of every race track: the countdown that holds the car and then
// lets it go, the race timer, the checkpoint count, the medal and best time
// at the finish, the ghost, the HUD and the three panels. The track's objects
// come from the level content and are found by name.
class LevelScreenClass : public Kelvane::Level
{
    KEL_CREATABLE_CLASS(LevelScreenClass, "LevelScreenClass")

    // Countdown times: the car is held until the release and can be driven
    // from the start.
    static constexpr float kReleaseSeconds = 2.0f;
    static constexpr float kStartSeconds = 3.0f;
    static constexpr std::int32_t kDefaultFallDepth = 1000;
    // The ghost's sampling interval in seconds.
    static constexpr float kGhostInterval = 0.1f;

    LevelScreenClass() = default;

    // The level, then the race as it stands, its ghost and recording with
    // it; read back, the race goes on from there at the next update.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    void OnStart() override;
    void Update(float dt) override;

    // Called once by each checkpoint.
    void CheckpointCollected();
    // The medal, best time, ghost and panel of the run; once per level.
    void FinishTrack();
    bool IsFinished() const { return finished_; }
    bool IsStarted() const { return started_; }
    bool IsPaused() const { return paused_; }

    // The car stands where it is with its motion kept, without forces.
    void HoldCar();
    // Gravity and the kept motion back.
    void ReleaseCar();

    void LoadMedalTimes(const std::string& levelName, const std::string& path);
    void LoadBestTime(const std::string& levelName, const std::string& path);
    // best stored as the level's best time, kept and on the HUD; false when
    // the file was left as it was: it could not be read or written.
    bool SaveBestTime(const std::string& levelName, const std::string& path, std::int32_t best);

    // The track set-ups lower or raise the depth at which the car is lost.
    void SetFallDepth(std::int32_t depth) { fallDepth_ = depth; }
    std::int32_t GetFallDepth() const { return fallDepth_; }
    // Milliseconds: the countdown's until the start, then the race's.
    float GetTime() const { return static_cast<float>(time_.Milliseconds()); }
    std::int32_t GetCollectedCheckPoints() const { return collectedCheckPoints_; }
    std::int32_t GetTotalCheckPoints() const { return totalCheckPoints_; }
    std::int32_t GetMedal() const { return medal_; }
    bool IsFailed() const { return failed_; }
    bool IsNewBest() const { return newBest_; }
    std::int32_t GetBestTime() const { return bestTime_; }
    std::int32_t GetLevelNumber() const { return levelNumber_; }
    PlaybackClass& GetPlayback() { return playback_; }
    HUDClass& GetHUD() { return hud_; }
    TrackClearClass& GetClearPanel() { return clearPanel_; }
    TrackFailClass& GetFailPanel() { return failPanel_; }
    TrackPauseClass& GetPausePanel() { return pausePanel_; }

private:
    // The panels, HUD and background set up (after a load the HUD's objects
    // only found), and the car and texts found.
    void FindRaceObjects(bool loaded);
    // After a load: the objects found, the track's objects' and the ghost's
    // links found again, and the panel the race showed open.
    void GoOnAfterLoad();
    // The best stored in the best-time file now, kept and on the HUD; the
    // one shown stays when the file cannot be read, and nothing is answered.
    std::optional<int> ShowStoredBestTime();
    // The countdown's step on the time of this frame.
    void Countdown();
    // Restart on Enter, pause on Escape, the ghost.
    void RaceInput(float dt);
    void OpenPause();
    void ClosePause();
    // step (part, its kept velocity, its kept angular velocity) on body,
    // wheelLeft and wheelRight, in this order; a missing part is skipped.
    template <typename Step>
    void ForEachCarPart(Step step);

    // Indices of the kept velocities.
    enum SavedVelocity { kLeftVelocity, kBodyVelocity, kRightVelocity };
    enum SavedAngularVelocity { kRightAngular, kLeftAngular, kBodyAngular };

    TrackClearClass clearPanel_;
    Kelvane::Sprite* body_ = nullptr;
    // Summed update by update, so the race's time is its updates' exactly.
    Kelvane::StepTime time_;
    std::int32_t collectedCheckPoints_ = 0;
    std::int32_t totalCheckPoints_ = 0;
    bool failed_ = false;
    TrackFailClass failPanel_;
    bool finished_ = false;
    std::int32_t medal_ = 0;
    bool newBest_ = false;
    std::int32_t levelNumber_ = 0;
    std::int32_t bestTime_ = 0;
    std::int32_t bronzeTime_ = 0;
    std::int32_t silverTime_ = 0;
    std::int32_t fallDepth_ = kDefaultFallDepth;
    PlaybackClass playback_;
    HUDClass hud_;
    float savedAngularVelocities_[3] = {};
    MountedTextClass* pausedText_ = nullptr;
    MountedTextClass* restartingText_ = nullptr;
    Math::Vector2D savedVelocities_[3];
    bool released_ = false;
    bool started_ = false;
    bool paused_ = false;
    bool resumeRequested_ = false;
    TrackPauseClass pausePanel_;
    BackgroundClass background_;
    Kelvane::Sprite* wheelRight_ = nullptr;
    Kelvane::Sprite* wheelLeft_ = nullptr;
    std::int32_t goldTime_ = 0;
    // Held since the last release: a frame that jumps past the release still
    // gives the car back its gravity when the race starts.
    bool carHeld_ = false;
    // Read from a saved game: the objects are found at the next update.
    bool objectsToFind_ = false;
};

// The game's current level when it is a race level, else null.
LevelScreenClass* CurrentRaceLevel();
