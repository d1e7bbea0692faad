#include "game/race/LevelScreenClass.h"

#include "core/File.h"
#include "core/String.h"
#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/Sprite.h"
#include "game/race/RaceObjects.h"
#include "game/common/DunehopClass.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedTextClass.h"
#include "game/common/NamedSounds.h"
#include "game/common/SaveFiles.h"
#include "math/FloatStream.h"
#include "platform/EngineKeyTable.h"
#include "platform/Keyboard.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The race level's sounds, whose volume follows the game's sound switch.
constexpr const char* kRaceSounds[] = {"checkPointSound", "boost", "trackClear", "trackFail",
                                       "accelerate",      "brake", "selection",  "enter"};
constexpr float kShownTextOpacity = 0.5f;
// A track's number follows "level".
constexpr unsigned kNumberPosition = 5;

enum Medal : std::int32_t { kNoMedal = 0, kGold = 1, kSilver = 2, kBronze = 3 };

float SoundVolume()
{
    const auto* game = dynamic_cast<const DunehopClass*>(Kelvane::Game::GetInstance());
    return game && game->IsSoundOn() ? 1.0f : 0.0f;
}

bool WentDown(int key)
{
    const Input::Keyboard* keyboard = Input::GetKeyboard();
    return keyboard && keyboard->IsTriggered(key);
}

void RestartLevel()
{
    if (Kelvane::Game* game = Kelvane::Game::GetInstance())
        game->RestartLevel();
}

void SetOpacity(MountedTextClass* text, float opacity)
{
    if (text)
        text->SetOpacity(opacity);
}

} // namespace

LevelScreenClass* CurrentRaceLevel()
{
    const Kelvane::Game* game = Kelvane::Game::GetInstance();
    return game ? dynamic_cast<LevelScreenClass*>(game->GetCurrentLevel()) : nullptr;
}

void LevelScreenClass::Write(Core::File& file)
{
    Level::Write(file);
    // The race as it stands, so that a load or a replay goes on with it: the
    // countdown, the clock, the checkpoints, the finish, the times it is
    // judged by and the motion the held car keeps.
    time_.Write(file);
    file.WriteInt32(collectedCheckPoints_);
    file.WriteInt32(totalCheckPoints_);
    file.WriteBool(failed_);
    file.WriteBool(finished_);
    file.WriteInt32(medal_);
    file.WriteBool(newBest_);
    for (const std::int32_t value : {levelNumber_, bestTime_, bronzeTime_, silverTime_, goldTime_, fallDepth_})
        file.WriteInt32(value);
    for (const Math::Vector2D& velocity : savedVelocities_) {
        const float xy[2] = {velocity.x, velocity.y};
        Math::WriteFloats(file, xy);
    }
    Math::WriteFloats(file, savedAngularVelocities_);
    for (const bool flag : {released_, started_, paused_, carHeld_})
        file.WriteBool(flag);
    hud_.Write(file);
    playback_.Write(file);
}

void LevelScreenClass::Read(Core::File& file)
{
    Level::Read(file);
    time_.Read(file);
    file.ReadInt32(collectedCheckPoints_);
    file.ReadInt32(totalCheckPoints_);
    file.ReadBool(failed_);
    file.ReadBool(finished_);
    file.ReadInt32(medal_);
    file.ReadBool(newBest_);
    for (std::int32_t* value : {&levelNumber_, &bestTime_, &bronzeTime_, &silverTime_, &goldTime_, &fallDepth_})
        file.ReadInt32(*value);
    for (Math::Vector2D& velocity : savedVelocities_) {
        float xy[2] = {};
        Math::ReadFiniteFloats(file, xy);
        velocity = Math::Vector2D(xy[0], xy[1]);
    }
    Math::ReadFiniteFloats(file, savedAngularVelocities_);
    for (bool* flag : {&released_, &started_, &paused_, &carHeld_})
        file.ReadBool(*flag);
    hud_.Read(file);
    playback_.Read(file);
    if (collectedCheckPoints_ < 0 || totalCheckPoints_ < 0 || medal_ < kNoMedal || medal_ > kBronze)
        file.MarkFailed();
    // The objects are found at the first update, once the level is the
    // game's current one.
    objectsToFind_ = true;
}

void LevelScreenClass::LoadMedalTimes(const std::string& levelName, const std::string& path)
{
    const MedalTimes times = ::LoadMedalTimes(levelName, path);
    goldTime_ = times.gold;
    silverTime_ = times.silver;
    bronzeTime_ = times.bronze;
}

void LevelScreenClass::LoadBestTime(const std::string& levelName, const std::string& path)
{
    bestTime_ = ::LoadBestTime(levelName, path);
}

bool LevelScreenClass::SaveBestTime(const std::string& levelName, const std::string& path, std::int32_t best)
{
    if (!::SaveBestTime(levelName, path, best, bronzeTime_))
        return false;
    bestTime_ = best;
    hud_.SetBestTiming(bestTime_);
    return true;
}

void LevelScreenClass::OnStart()
{
    LoadMedalTimes(GetName(), kMedalTimeFile);
    LoadBestTime(GetName(), kBestTimeFile);
    const Core::String name(GetName());
    levelNumber_ = name.size() > kNumberPosition
                       ? name.Substring(kNumberPosition, static_cast<unsigned>(name.size()) - kNumberPosition).ToInt()
                       : 0;

    FindRaceObjects(false);
    playback_.Start(levelNumber_, kGhostInterval);
    std::vector<Kelvane::GameObject*> checkPoints;
    GetGameObjects("checkPoint", checkPoints);
    totalCheckPoints_ = static_cast<std::int32_t>(checkPoints.size());

    hud_.SetLevelNumber(levelNumber_);
    hud_.SetTiming(time_.WholeMilliseconds());
    hud_.SetBronzeTiming(bronzeTime_);
    hud_.SetSilverTiming(silverTime_);
    hud_.SetGoldTiming(goldTime_);
    hud_.SetCollectedCheckPoints(collectedCheckPoints_);
    hud_.SetTotalCheckPoints(totalCheckPoints_);
    hud_.SetBestTiming(bestTime_);
    hud_.StartCountdown();

    released_ = false;
    started_ = false;

    const float volume = SoundVolume();
    SetNamedSoundVolumes(kRaceSounds, volume);
    if (Kelvane::JukeBox* jukeBox = GetJukeBox())
        jukeBox->SetMusicVolume(volume, 0.0f);
}

void LevelScreenClass::FindRaceObjects(bool loaded)
{
    clearPanel_.Initialize();
    failPanel_.Initialize();
    if (loaded)
        hud_.FindObjects();
    else
        hud_.Initialize();
    background_.Initialize();
    pausePanel_.Initialize();

    restartingText_ = FindObjectByName<MountedTextClass>("restarting");
    pausedText_ = FindObjectByName<MountedTextClass>("paused");
    body_ = FindObjectByName<Kelvane::Sprite>(kCarBody);
    wheelLeft_ = FindObjectByName<Kelvane::Sprite>(kCarWheelLeft);
    wheelRight_ = FindObjectByName<Kelvane::Sprite>(kCarWheelRight);
}

void LevelScreenClass::GoOnAfterLoad()
{
    objectsToFind_ = false;
    FindRaceObjects(true);
    playback_.GoOnAfterLoad(levelNumber_, kGhostInterval);
    std::vector<Kelvane::GameObject*> objects;
    GetAllGameObjects(objects);
    for (Kelvane::GameObject* object : objects) {
        if (auto* linked = dynamic_cast<LinksAfterLoad*>(object))
            linked->FindLinksAfterLoad();
    }
    ShowStoredBestTime();
    // The panel the race showed, which only its input leaves.
    if (finished_ && failed_)
        failPanel_.Show(collectedCheckPoints_ != totalCheckPoints_, static_cast<float>(time_.WholeMilliseconds()));
    else if (finished_)
        clearPanel_.Show(medal_, newBest_, static_cast<float>(time_.WholeMilliseconds()));
    else if (paused_)
        pausePanel_.Open();
}

std::optional<int> LevelScreenClass::ShowStoredBestTime()
{
    const std::optional<int> stored = ReadStoredBestTime(GetName(), kBestTimeFile);
    if (stored) {
        bestTime_ = *stored;
        hud_.SetBestTiming(bestTime_);
    }
    return stored;
}

void LevelScreenClass::Update(float dt)
{
    if (objectsToFind_)
        GoOnAfterLoad();
    resumeRequested_ = pausePanel_.Update(dt);
    if (resumeRequested_)
        ClosePause();

    // While paused the timer, the panels' animations, the countdown and the
    // background stand still. The timer stops at the finish, so the record
    // and the panel keep the finishing time.
    if (!paused_) {
        if (!finished_)
            time_ += dt;
        clearPanel_.Update(dt);
        failPanel_.Update(dt);
        hud_.Update(dt);
        background_.Update(dt);
    }
    if (!started_)
        Countdown();

    if (finished_) {
        HoldCar();
        playback_.SetStopped(true);
    } else if (!paused_) {
        RaceInput(dt);
    }

    if (!finished_ && body_ && body_->GetPositionY() < -static_cast<float>(fallDepth_))
        RestartLevel();

    hud_.SetCollectedCheckPoints(collectedCheckPoints_);
}

void LevelScreenClass::Countdown()
{
    if (time_.Reached(kStartSeconds)) {
        // A frame long enough to pass the release gives the car back its
        // gravity now; a car never held keeps the one the content gave it.
        if (!released_ && carHeld_) {
            ReleaseCar();
            released_ = true;
        }
        started_ = true;
        time_ = Kelvane::StepTime();
    } else if (time_.Reached(kReleaseSeconds)) {
        if (!released_) {
            ReleaseCar();
            released_ = true;
        }
    } else {
        HoldCar();
    }
}

void LevelScreenClass::RaceInput(float dt)
{
    if (started_)
        hud_.SetTiming(time_.WholeMilliseconds());
    if (WentDown(Input::EngineKey::kEnter)) {
        SetOpacity(restartingText_, kShownTextOpacity);
        RestartLevel();
    } else if (WentDown(Input::EngineKey::kEscape)) {
        OpenPause();
    }
    if (!paused_)
        playback_.Update(dt);
}

void LevelScreenClass::OpenPause()
{
    pausePanel_.Open();
    HoldCar();
    SetOpacity(pausedText_, kShownTextOpacity);
    paused_ = true;
    if (Kelvane::JukeBox* jukeBox = GetJukeBox())
        jukeBox->SetMusicVolume(0.0f, 0.0f);
}

void LevelScreenClass::ClosePause()
{
    ReleaseCar();
    paused_ = false;
    SetOpacity(pausedText_, 0.0f);
    if (Kelvane::JukeBox* jukeBox = GetJukeBox())
        jukeBox->SetMusicVolume(SoundVolume(), 0.0f);
}

template <typename Step>
void LevelScreenClass::ForEachCarPart(Step step)
{
    if (body_)
        step(*body_, savedVelocities_[kBodyVelocity], savedAngularVelocities_[kBodyAngular]);
    if (wheelLeft_)
        step(*wheelLeft_, savedVelocities_[kLeftVelocity], savedAngularVelocities_[kLeftAngular]);
    if (wheelRight_)
        step(*wheelRight_, savedVelocities_[kRightVelocity], savedAngularVelocities_[kRightAngular]);
}

void LevelScreenClass::HoldCar()
{
    ForEachCarPart(HoldMotion);
    carHeld_ = true;
}

void LevelScreenClass::ReleaseCar()
{
    ForEachCarPart(ResumeMotion);
    carHeld_ = false;
}

void LevelScreenClass::CheckpointCollected()
{
    ++collectedCheckPoints_;
    hud_.SetCollectedCheckPoints(collectedCheckPoints_);
}

void LevelScreenClass::FinishTrack()
{
    if (finished_)
        return;
    finished_ = true;
    const bool missed = collectedCheckPoints_ != totalCheckPoints_;
    failed_ = missed;

    // The time in whole milliseconds, as the best time stores it and the
    // HUD shows it, so the medal a run earns is the one its stored best
    // earns. A tie with a medal time earns that medal.
    const std::int32_t time = time_.WholeMilliseconds();
    if (time <= goldTime_) {
        medal_ = kGold;
    } else if (time <= silverTime_) {
        medal_ = kSilver;
    } else if (time <= bronzeTime_) {
        medal_ = kBronze;
    } else {
        medal_ = kNoMedal;
        failed_ = true;
    }

    // The run is judged by the best stored now, not by the one read at the
    // start: a replay or a load may finish a run after a faster one was
    // stored. A failed run changes nothing stored.
    const std::optional<int> stored = ShowStoredBestTime();
    const bool beaten = stored && (!IsBestTime(*stored) || *stored > time);
    if (beaten && !failed_ && SaveBestTime(GetName(), kBestTimeFile, time)) {
        // Only a best that was stored is one the player keeps, and the ghost
        // goes with it: while the best times cannot be read or written, the
        // ghost file may hold a faster run's.
        newBest_ = true;
        if (goldTime_ > time)
            playback_.Save();
    }
    if (failed_)
        failPanel_.Show(missed, static_cast<float>(time));
    else
        clearPanel_.Show(medal_, newBest_, static_cast<float>(time));
}
