#pragma once

#include "core/SmartPointer.h"
#include "framework/Level.h"
#include "framework/StateMachine.h"
#include "framework/StepTime.h"
#include "game/common/SaveFiles.h"

#include <array>
#include <string>

namespace Kelvane {
class Sprite;
class Text;
}

class EndGameClass;

// "HIDE_LEVEL", "FADE_IN", "SHOW_LEVEL" and "START", starting in "START".
Core::SmartPointer<Kelvane::StateMachine<EndGameClass>> BuildEndgameSM(EndGameClass* owner);

// The level "endgame", reached only by its name: after the opening fade it
// shows each track's best time and medal in turn, "Level: 1" to "Level: 10"
// and round again, until Enter takes the player to the menu. Objects the
// content lacks are skipped.
class EndGameClass : public Kelvane::Level
{
    KEL_CREATABLE_CLASS(EndGameClass, "EndGameClass")

    EndGameClass();

    // The level, then the machine.
    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

    // Neither runs the level's script hooks.
    void OnStart() override;
    void Update(float dt) override;

    // Positional records, at most ten; a best time that is no valid time is
    // none. A missing best-time file is written with the defaults; one that
    // cannot be read is left as it is and shows no times.
    void LoadUserFile();
    // Positional records, at most ten; a missing file is left missing.
    void LoadLevelFile();

    const Kelvane::StateMachine<EndGameClass>& GetMachine() const { return *endgameSM_; }
    int GetShownLevel() const { return shownLevel_; }
    bool IsInputAccepted() const { return inputFlag_; }

private:
    friend Core::SmartPointer<Kelvane::StateMachine<EndGameClass>> BuildEndgameSM(EndGameClass* owner);

    // The objects that show a track, for the fades.
    void SetTrackOpacity(float opacity) const;

    static void StartEnter(EndGameClass& screen, float dt);
    static void FadeInEnter(EndGameClass& screen, float dt);
    static void FadeInUpdate(EndGameClass& screen, float dt);
    static void FadeInExit(EndGameClass& screen, float dt);
    static void ShowLevelEnter(EndGameClass& screen, float dt);
    static void ShowLevelUpdate(EndGameClass& screen, float dt);
    static void ShowLevelExit(EndGameClass& screen, float dt);
    static void HideLevelEnter(EndGameClass& screen, float dt);
    static void HideLevelUpdate(EndGameClass& screen, float dt);
    // A phase of that many seconds lasts that many updates' worth.
    template <const float& seconds>
    static bool IsTimeUp(EndGameClass& screen, float dt);

    Core::SmartPointer<Kelvane::StateMachine<EndGameClass>> endgameSM_;
    // Not owned: the level's layers hold them. Gold, silver, bronze.
    std::array<Kelvane::Sprite*, 3> medals_{};
    Kelvane::Text* title_ = nullptr;
    Kelvane::Sprite* congrats_ = nullptr;
    Kelvane::Sprite* mainMenu_ = nullptr;
    Kelvane::Sprite* selector_ = nullptr;
    Kelvane::Text* levelText_ = nullptr;
    Kelvane::Text* bestTimingLabel_ = nullptr;
    Kelvane::Text* timingText_ = nullptr;
    int shownLevel_ = 0;
    Kelvane::StepTime timer_;
    bool inputFlag_ = false;
    // Per track in milliseconds; tracks the files do not fill have no best
    // time and medal times of 0.
    std::array<MedalTimes, kTrackCount> medalTimes_{};
    std::array<int, kTrackCount> bestTimes_{};
};
