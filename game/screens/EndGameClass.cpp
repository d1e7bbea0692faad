/*
 * Runs the end screen as a looping machine. "START" hides everything and passes straight to
 * "FADE_IN", which brings in the title, congratulations, main-menu button and selector over two
 * seconds. After that "SHOW_LEVEL" (three seconds) and "HIDE_LEVEL" (one second) alternate, one
 * track each time round. OnStart finds the objects by name and fills bestTimes_ and medalTimes_
 * from the two save files, and the show states read these by shownLevel_. Enter leads to the menu
 * only once the fade-in's exit has set inputFlag_.
 */
#include "game/screens/EndGameClass.h"

#include "core/String.h"
#include "framework/Game.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameInput.h"
#include "game/common/GameUtilities.h"
#include "game/common/StateMachineTable.h"
#include "platform/EngineKeyTable.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

constexpr float kEndGameFadeSeconds = 1.0f;
// The fade-in is two fades, one after the other; then each level shows this
// long and fades out over one fade.
constexpr float kFadeInSeconds = 2 * kEndGameFadeSeconds;
constexpr float kShowLevelSeconds = 3.0f;
// Out of view to the right, and the place of the medal shown.
constexpr float kOffScreenX = 800.0f;
constexpr float kShownX = 0.0f;
constexpr std::size_t kBestTimeRecordLines = 3;
constexpr std::size_t kMedalRecordLines = 4;

// Line index of the file as a number: 0 when missing or not a number.
int NumberAt(const std::vector<std::string>& lines, std::size_t index)
{
    return index < lines.size() ? ParseLeadingInt(lines[index]).value_or(0) : 0;
}

// How many records of recordLines lines the file starts, at most ten.
std::size_t RecordCount(const std::vector<std::string>& lines, std::size_t recordLines)
{
    // Rounds up, so a partial last record still counts: 7 lines of 3-line records give (7 + 2) / 3
    // = 3.
    return std::min<std::size_t>((lines.size() + recordLines - 1) / recordLines, kTrackCount);
}

// The medal the best time earns: 0 gold, 1 silver, 2 bronze; none without a
// best time or above bronze.
std::optional<std::size_t> MedalFor(int best, const MedalTimes& times)
{
    if (!IsBestTime(best))
        return std::nullopt;
    // Each limit includes its own time: with gold 60000 and silver 75000, a best time of 70000
    // gives 1, silver.
    if (best <= times.gold)
        return 0;
    if (best <= times.silver)
        return 1;
    if (best <= times.bronze)
        return 2;
    return std::nullopt;
}

} // namespace

Core::SmartPointer<Kelvane::StateMachine<EndGameClass>> BuildEndgameSM(EndGameClass* owner)
{
    using E = EndGameClass;
    static constexpr std::array<StateRow<E>, 4> kStates{{
        // name         enter               update               exit               min
        {"HIDE_LEVEL", &E::HideLevelEnter, &E::HideLevelUpdate, nullptr, 0.0f},
        {"FADE_IN", &E::FadeInEnter, &E::FadeInUpdate, &E::FadeInExit, 0.0f},
        {"SHOW_LEVEL", &E::ShowLevelEnter, &E::ShowLevelUpdate, &E::ShowLevelExit, 0.0f},
        {"START", &E::StartEnter, nullptr, nullptr, 0.0f},
    }};
    static constexpr std::array<TransitionRow<E>, 4> kTransitions{{
        // from          to             condition             hold
        {"START", "FADE_IN", &Always<E>, 0.0f},
        {"FADE_IN", "SHOW_LEVEL", &E::IsTimeUp<kFadeInSeconds>, 0.0f},
        {"SHOW_LEVEL", "HIDE_LEVEL", &E::IsTimeUp<kShowLevelSeconds>, 0.0f},
        {"HIDE_LEVEL", "SHOW_LEVEL", &E::IsTimeUp<kEndGameFadeSeconds>, 0.0f},
    }};
    static_assert(IsCompleteMachine<E>(kStates, kTransitions, "START"));
    return BuildStateMachine<E>("endgameSM", kStates, kTransitions, "START", owner);
}

EndGameClass::EndGameClass()
    : endgameSM_(BuildEndgameSM(this))
{
    bestTimes_.fill(kNoBestTime);
}

void EndGameClass::Write(Core::File& file)
{
    Level::Write(file);
    // Only the level and the machine are saved; the objects, file times and shownLevel_ are set by
    // OnStart.
    endgameSM_->Write(file);
}

void EndGameClass::Read(Core::File& file)
{
    Level::Read(file);
    endgameSM_->Read(file);
}

void EndGameClass::OnStart()
{
    // The order must stay gold, silver, bronze, since MedalFor's 0, 1 and 2 index this array.
    medals_ = {FindObjectByName<Kelvane::Sprite>("gold"), FindObjectByName<Kelvane::Sprite>("silver"),
               FindObjectByName<Kelvane::Sprite>("bronze")};
    mainMenu_ = FindObjectByName<Kelvane::Sprite>("mainMenu");
    congrats_ = FindObjectByName<Kelvane::Sprite>("congrats");
    selector_ = FindObjectByName<Kelvane::Sprite>("selector");
    title_ = FindObjectByName<Kelvane::Text>("title");
    levelText_ = FindObjectByName<Kelvane::Text>("level");
    bestTimingLabel_ = FindObjectByName<Kelvane::Text>("bestTiming");
    timingText_ = FindObjectByName<Kelvane::Text>("timing");
    shownLevel_ = 0;
    LoadUserFile();
    LoadLevelFile();
}

void EndGameClass::Update(float dt)
{
    endgameSM_->Update(*this, dt);
    // Enter is ignored until FADE_IN has exited.
    if (inputFlag_ && IsKeyTriggered(Input::EngineKey::kEnter))
        Kelvane::Game::GetInstance()->GoToLevel("menu");
}

void EndGameClass::LoadUserFile()
{
    // Tracks without a record keep no best time.
    const std::vector<std::string> lines = ReadBestTimeLines(Kelvane::Game::GetDirectory() + kBestTimeFile);
    for (std::size_t track = 0; track < RecordCount(lines, kBestTimeRecordLines); ++track) {
        const std::size_t line = track * kBestTimeRecordLines + 2;
        bestTimes_[track] = line < lines.size() ? ParseBestTime(lines[line]) : kNoBestTime;
    }
}

void EndGameClass::LoadLevelFile()
{
    const std::vector<std::string> lines = ReadMedalTimeLines(Kelvane::Game::GetDirectory() + kMedalTimeFile);
    for (std::size_t track = 0; track < RecordCount(lines, kMedalRecordLines); ++track) {
        const std::size_t first = track * kMedalRecordLines;
        medalTimes_[track] = {NumberAt(lines, first + 1), NumberAt(lines, first + 2), NumberAt(lines, first + 3)};
    }
}

// The title, congratulations, main-menu button and selector are left alone, so they stay shown
// while the tracks fade.
void EndGameClass::SetTrackOpacity(float opacity) const
{
    for (Kelvane::Sprite* medal : medals_)
        SetOpacityOf(medal, opacity);
    SetOpacityOf(levelText_, opacity);
    SetOpacityOf(bestTimingLabel_, opacity);
    SetOpacityOf(timingText_, opacity);
}

void EndGameClass::StartEnter(EndGameClass& screen, float)
{
    for (Kelvane::Sprite* medal : screen.medals_)
        SetOpacityOf(medal, 0.0f);
    SetOpacityOf(screen.mainMenu_, 1.0f);
    SetOpacityOf(screen.congrats_, 0.0f);
    SetOpacityOf(screen.selector_, 0.0f);
    SetOpacityOf(screen.title_, 0.0f);
    SetOpacityOf(screen.levelText_, 0.0f);
    SetOpacityOf(screen.bestTimingLabel_, 0.0f);
    SetOpacityOf(screen.timingText_, 0.0f);
    // The button is opaque but out of view at x 800 until FADE_IN slides it to 0.
    SetPositionXOf(screen.mainMenu_, kOffScreenX);
}

void EndGameClass::FadeInEnter(EndGameClass& screen, float)
{
    screen.timer_ = Kelvane::StepTime();
    SetOpacityOf(screen.selector_, 0.0f);
}

// The title and congratulations fade in and the main-menu button slides in
// during the first second; the selector lights up during the second.
void EndGameClass::FadeInUpdate(EndGameClass& screen, float dt)
{
    screen.timer_ += dt;
    const float t = screen.timer_.Seconds();
    if (t < kEndGameFadeSeconds) {
        const float opacity = EaseOutCubic(t, kEndGameFadeSeconds, 0.0f, 1.0f);
        SetOpacityOf(screen.title_, opacity);
        SetOpacityOf(screen.congrats_, opacity);
        SetPositionXOf(screen.mainMenu_, EaseOutCubic(t, kEndGameFadeSeconds, kOffScreenX, 0.0f));
    }
    // The selector's ease is shifted by one fade, so it runs in the second second: at t = 1.5 it
    // is halfway through its ease.
    SetOpacityOf(screen.selector_, EaseOutCubic(t - kEndGameFadeSeconds, kEndGameFadeSeconds, 0.0f, 1.0f));
}

void EndGameClass::FadeInExit(EndGameClass& screen, float)
{
    // Nothing shown clears the flag again, so Enter stays accepted for the rest of the screen.
    screen.inputFlag_ = true;
}

void EndGameClass::ShowLevelEnter(EndGameClass& screen, float)
{
    screen.timer_ = Kelvane::StepTime();
    for (Kelvane::Sprite* medal : screen.medals_) {
        SetOpacityOf(medal, 0.0f);
        // Every medal is hidden out of view first, and only the earned one is moved to x 0;
        // SetTrackOpacity later fades all three, but the others stay out of view.
        SetPositionXOf(medal, kOffScreenX);
    }
    const auto track = static_cast<std::size_t>(screen.shownLevel_);
    if (const std::optional<std::size_t> medal = MedalFor(screen.bestTimes_[track], screen.medalTimes_[track]))
        SetPositionXOf(screen.medals_[*medal], kShownX);
    if (screen.levelText_)
        screen.levelText_->SetText("Level: " + Core::IntToString(screen.shownLevel_ + 1));
    if (screen.timingText_)
        screen.timingText_->SetText(FormatTiming(screen.bestTimes_[track]));
}

void EndGameClass::ShowLevelUpdate(EndGameClass& screen, float dt)
{
    screen.timer_ += dt;
    const float t = screen.timer_.Seconds();
    if (t < kEndGameFadeSeconds)
        screen.SetTrackOpacity(EaseOutCubic(t, kEndGameFadeSeconds, 0.0f, 1.0f));
}

void EndGameClass::ShowLevelExit(EndGameClass& screen, float)
{
    // The fade-out still shows the old track, since the texts and medal change only in
    // ShowLevelEnter; with ten tracks, 9 wraps to 0.
    screen.shownLevel_ = (screen.shownLevel_ + 1) % kTrackCount;
}

void EndGameClass::HideLevelEnter(EndGameClass& screen, float)
{
    screen.timer_ = Kelvane::StepTime();
}

void EndGameClass::HideLevelUpdate(EndGameClass& screen, float dt)
{
    screen.timer_ += dt;
    // Fades the track out over one second, from 1 to 0.
    screen.SetTrackOpacity(EaseOutCubic(screen.timer_.Seconds(), kEndGameFadeSeconds, 1.0f, 0.0f));
}

template <const float& seconds>
bool EndGameClass::IsTimeUp(EndGameClass& screen, float)
{
    return screen.timer_.Reached(seconds);
}
